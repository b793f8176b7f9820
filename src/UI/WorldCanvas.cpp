/*
 * Connects a widget to a world view that it does not own: each draw passes the widget's place on
 * to the view and then lets it paint.
 */
#include "UI/WorldCanvas.h"

#include "UI/WorldView.h"

namespace {

const char* const kTypeName = "WorldCanvas";

} // namespace

UIThing* WorldCanvas::createFromSection(IniSection& /*section*/, const UIContext& context)
{
    auto* canvas = new WorldCanvas;
    canvas->setContext(context);
    return canvas;
}

void WorldCanvas::setWorld(WorldView* view)
{
    world = view;
}

std::string WorldCanvas::getTypeName() const
{
    return kTypeName;
}

bool WorldCanvas::canFocus() const
{
    return false;
}

void WorldCanvas::draw(Display& display)
{
    if (!world)
        return;
    // Refreshed on each draw, since the absolute position changes whenever this widget or a parent
    // moves.
    world->screenRect = getAbsoluteRect();
    world->draw(display);
}
