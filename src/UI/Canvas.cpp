/*
 * Draws one texture at the widget's corner and works out how far it reaches past the widget's own
 * area. setTexture needs that extent to have the old image's surroundings repainted.
 */
#include "UI/Canvas.h"

#include "Graphics/Display.h"
#include "UI/UISystem.h"

#include <algorithm>

namespace {

const char* const kTypeName = "Canvas";

} // namespace

UIThing* Canvas::createFromSection(IniSection& /*section*/, const UIContext& context)
{
    auto* canvas = new Canvas;
    canvas->setContext(context);
    return canvas;
}

void Canvas::setTexture(int textureId)
{
    // paintedArea measures the current texture, so the damage must be reported before the new id
    // is stored.
    if (textureId != texture && texture != 0)
        if (UISystem* ui = root())
            ui->damageArea(paintedArea());
    setDirty(true);
    texture = textureId;
}

std::string Canvas::getTypeName() const
{
    return kTypeName;
}

bool Canvas::canFocus() const
{
    return false;
}

void Canvas::draw(Display& display)
{
    if (texture == 0)
        return;
    const Rect area = getAbsoluteRect();
    display.draw(texture, area.x, area.y);
}

Rect Canvas::paintedArea() const
{
    return withTexture(texture);
}

Rect Canvas::withTexture(int textureId) const
{
    const Rect area = UIThing::paintedArea();
    Display* display = context().display;
    if (textureId == 0 || !display || !display->hasTexture(textureId))
        return area;
    const TextureSize size = display->textureSize(textureId);
    const Rect corner = getAbsoluteRect();
    // Sizes count from the area's corner, not the canvas's: with area.x 8, area.w 50, corner.x 10
    // and a texture 80 wide, the width is max(50, 82) = 82.
    return Rect{area.x, area.y, std::max(area.w, corner.x + size.width - area.x),
                std::max(area.h, corner.y + size.height - area.y)};
}
