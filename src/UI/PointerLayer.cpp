/*
 * Compares the pointer image of the coming frame with the one last presented, and turns a
 * difference into damage and drawing.
 */
#include "UI/PointerLayer.h"

#include "Graphics/DamageList.h"
#include "Graphics/Display.h"

bool PointerLayer::Image::operator==(const Image& other) const
{
    return texture == other.texture && area.x == other.area.x && area.y == other.area.y &&
           area.w == other.area.w && area.h == other.area.h && shiftX == other.shiftX &&
           shiftY == other.shiftY;
}

// A shift spills into one more column or row: 32 wide with shiftX 3 covers 33.
Rect PointerLayer::Image::covered() const
{
    return Rect{area.x, area.y, area.w + (shiftX != 0 ? 1 : 0), area.h + (shiftY != 0 ? 1 : 0)};
}

void PointerLayer::forget()
{
    // Texture -1 differs from 0, so even an empty image then counts as changed.
    shown_ = Image();
    shown_.texture = -1;
}

// Must run before presented(image), after which nothing differs.
void PointerLayer::addDamage(const Image& image, DamageList& damage) const
{
    if (!changed(image))
        return;
    if (shown_.texture != 0)
        damage.add(shown_.covered());
    if (image.texture != 0)
        damage.add(image.covered());
}

void PointerLayer::drawWithin(Display& display, const Image& image, const Rect& area)
{
    if (image.texture == 0)
        return;
    const Rect at = image.covered();
    if (at.x < area.x + area.w && area.x < at.x + at.w && at.y < area.y + area.h && area.y < at.y + at.h)
        display.drawShifted(image.texture, image.area.x, image.area.y, image.shiftX, image.shiftY);
}
