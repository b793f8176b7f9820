#include "UI/PointerLayer.h"

#include "Graphics/DamageList.h"
#include "Graphics/Display.h"
#include "UI/ScreenCopy.h"

bool PointerLayer::Image::operator==(const Image& other) const
{
    return texture == other.texture && area.x == other.area.x && area.y == other.area.y &&
           area.w == other.area.w && area.h == other.area.h && shiftX == other.shiftX &&
           shiftY == other.shiftY;
}

Rect PointerLayer::Image::covered() const
{
    return Rect{area.x, area.y, area.w + (shiftX != 0 ? 1 : 0), area.h + (shiftY != 0 ? 1 : 0)};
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
    const Rect covered = image.covered();
    if (image.texture != 0 && (moved || damage.intersects(covered))) {
        if (display.keepsFrame())
            saved_ = copyScreenAreaInto(display, covered, background_);
        display.drawShifted(image.texture, image.area.x, image.area.y, image.shiftX, image.shiftY);
        damage.add(covered);
    }
    if (moved)
        damage.add(shown_.covered());
}

void PointerLayer::takeOut(Display& display, const Image& image)
{
    if (saved_)
        restoreScreenArea(display, background_, image.covered());
    saved_ = false;
    shown_ = image;
}
