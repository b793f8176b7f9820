#include "UI/Canvas.h"

#include "Graphics/Display.h"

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
