/*
 * Draws a one-line list and steps its selection by one on a click or an arrow key. Both input
 * handlers work alike: the selection moves only if there is an item to move to, then the list is
 * marked dirty and the listeners are told; otherwise they return at once. Drawing and clicking
 * both take the arrow column from arrowWidth, so they agree on it.
 */
#include "UI/DropDownList.h"

#include "Graphics/Display.h"
#include "UI/Font.h"

#include <algorithm>

namespace {

const char* const kPreviousArrow = "<";
const char* const kNextArrow = ">";
const int kFieldGrey = 127;
const int kOpaque = 255;

} // namespace

UIThing* DropDownList::createFromSection(IniSection&, const UIContext& context)
{
    return new DropDownList(context);
}

int DropDownList::arrowWidth() const
{
    // textWidth gives -1 for a font that failed to load; the clamp turns that into 0.
    const Font* font = getFont().get();
    return font ? std::max(0, font->textWidth(kPreviousArrow)) : 0;
}

void DropDownList::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    const int arrow = arrowWidth();
    // The display fills both corners inclusive; the field covers exactly
    // the list's rectangle.
    display.fillRect(area.x, area.y, area.w - 1, area.h - 1, kFieldGrey, kFieldGrey, kFieldGrey,
                     kOpaque);
    if (selected == -1 && !items.empty())
        selected = 0;
    const Font* font = getFont().get();
    if (!font)
        return;
    if (selected >= 0 && selected < itemCount())
        font->drawText(&display, items[selected].text, area.x + arrow, area.y, false);
    if (itemCount() >= 2) {
        if (selected < itemCount() - 1)
            font->drawText(&display, kNextArrow, area.x + area.w - arrow, area.y, false);
        // Cannot be -1 here: with two or more items the step above has set it to 0.
        if (selected != 0)
            font->drawText(&display, kPreviousArrow, area.x, area.y, false);
    }
}

void DropDownList::mouseClicked(const MouseEvent& event)
{
    // With x 10, width 100 and an 8 pixel arrow, a click below 18 steps back and one above 102
    // steps on.
    const Rect area = getAbsoluteRect();
    const int arrow = arrowWidth();
    if (event.x < area.x + arrow && selected > 0) {
        --selected;
    } else if (event.x > area.x + area.w - arrow && selected < itemCount() - 1) {
        ++selected;
    } else {
        return;
    }
    setDirty(true);
    notifyItemListeners();
}

void DropDownList::keyPressed(const KeyEvent& event)
{
    if (event.key == SDLK_LEFT && selected > 0) {
        --selected;
    } else if (event.key == SDLK_RIGHT && selected < itemCount() - 1) {
        ++selected;
    } else {
        return;
    }
    setDirty(true);
    notifyItemListeners();
}
