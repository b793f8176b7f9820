/*
 * Keeps whatever a derived view draws inside its screen rectangle.
 */
#include "UI/WorldView.h"

#include "Graphics/Display.h"

void WorldView::draw(Display& display)
{
    display.pushClipRect(screenRect);
    drawContents(display);
    display.popClipRect();
}
