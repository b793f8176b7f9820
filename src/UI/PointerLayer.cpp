#include "UI/PointerLayer.h"

#include "Graphics/DamageList.h"
#include "Graphics/Display.h"
#include "UI/ScreenCopy.h"

bool PointerLayer::Image::operator==(const Image& other) const
{
    return texture == other.texture && area.x == other.area.x && area.y == other.area.y &&
           area.w == other.area.w && area.h == other.area.h;
}

PointerLayer::~PointerLayer()
{
    if (background_)
        SDL_FreeSurface(background_);
}

void PointerLayer::forget()
{
    shown_ = Image();
    shown_.texture = -1;
}

void PointerLayer::drawOver(Display& display, const Image& image, DamageList& damage)
{
    const bool moved = changed(image);
    saved_ = false;
    if (image.texture != 0 && (moved || damage.intersects(image.area))) {
        if (display.keepsFrame())
            saved_ = copyScreenAreaInto(display, image.area, background_);
        display.draw(image.texture, image.area.x, image.area.y);
        damage.add(image.area);
    }
    if (moved)
        damage.add(shown_.area);
}

void PointerLayer::takeOut(Display& display, const Image& image)
{
    if (saved_)
        restoreScreenArea(display, background_, image.area);
    saved_ = false;
    shown_ = image;
}
