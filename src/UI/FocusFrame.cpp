/*
 * Draws the two nested rings that mark the focused widget, after checking that the handler, the
 * widget and its size allow them.
 */
#include "UI/FocusFrame.h"

#include "Graphics/Display.h"
#include "UI/FocusHandler.h"
#include "UI/UIThing.h"

namespace {

void drawRing(Display& display, const Rect& at, int inset, unsigned colour)
{
    // Each step of inset moves all four sides in by one pixel: a 20 x 10 widget gets an 18 x 8
    // inner ring.
    const int x = at.x + inset;
    const int y = at.y + inset;
    const int w = at.w - 2 * inset;
    const int h = at.h - 2 * inset;
    const int r = (colour >> 16) & 0xff;
    const int g = (colour >> 8) & 0xff;
    const int b = colour & 0xff;
    display.drawHLine(x, y, w, r, g, b, 255);
    display.drawHLine(x, y + h - 1, w, r, g, b, 255);
    display.drawVLine(x, y, h, r, g, b, 255);
    display.drawVLine(x + w - 1, y, h, r, g, b, 255);
}

} // namespace

void FocusFrame::drawFor(Display& display, const UIThing& widget)
{
    const FocusHandler* handler = FocusHandler::of(&widget);
    if (!handler || !handler->keysSteer() || !widget.hasFocus() || !widget.showsFocusFrame())
        return;
    const Rect at = widget.getAbsoluteRect();
    // The inner ring loses 2 pixels each way, so the smallest widget allowed leaves it 2 x 2.
    if (at.w < 4 || at.h < 4)
        return;
    drawRing(display, at, 0, kGold);
    drawRing(display, at, 1, kShade);
}
