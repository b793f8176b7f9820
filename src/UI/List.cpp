/*
 * Shows rows of text from the item at first onwards and tracks one selected index, -1 meaning
 * none. Selection changes from setSelected, clicks and arrow keys end in notifyItemListeners.
 * Scrolling runs both ways: the list moves first and copies it to the bar with syncBar, while the
 * bar reports its own moves through adjustmentValueChanged, which sets first. Row arithmetic rests
 * on rowHeight and visibleRows, which are both 0 without a font, so callers check for that before
 * dividing or scrolling.
 */
#include "UI/List.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/Font.h"
#include "UI/FontText.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kTypeName = "List";
const char* const kMarginKey = "Margin";
const char* const kLeftMarginKey = "LeftMargin";
const char* const kHighlightFontKey = "HighlightFont";
const char* const kHighlightKey = "Highlight";
const char* const kNoFontMessage = " has no font";
const char* const kNoItemMessage = " has no item ";

/// The text area leaves this much room for the bar on the right.
const int kBarRoom = 12;
/// The band over the selected row without a highlight skin: white, half
/// transparent.
const int kBandShade = 255;
const int kBandAlpha = 127;
const char* const kEllipsis = "...";
const int kWheelUp = 4;
const int kWheelDown = 5;

} // namespace

List::List(const UIContext& context) : bar(context)
{
    setContext(context);
    itemEvent.source = this;
    addChild(&bar);
    bar.addAdjustmentListener(this);
}

List::List(IniSection& section, const UIContext& context) : List(context)
{
    const std::string marginText = section.value(kMarginKey);
    // An absent margin keeps the member's default, whereas an absent left margin below becomes 0.
    if (!marginText.empty())
        margin = std::atoi(marginText.c_str());
    leftMargin = std::atoi(section.value(kLeftMarginKey).c_str());

    AssetManager* assets = context.assets;
    const std::string fontName = section.value(kHighlightFontKey);
    if (!fontName.empty() && assets)
        highlightFont = assets->getFont(fontName);
    const std::string skinName = section.value(kHighlightKey);
    if (!skinName.empty() && assets)
        highlightSkin = assets->getSkin(skinName);
}

UIThing* List::createFromSection(IniSection& section, const UIContext& context)
{
    return new List(section, context);
}

void List::addItem(int data, const std::string& itemText)
{
    items.push_back(Item{data, itemText});
    setDirty(true);
}

void List::setSelected(int index)
{
    const int rows = visibleRows();
    // An index past the end is logged and changes nothing: the old selection stays and no listener
    // is told.
    if (index >= itemCount()) {
        maintLog(Error, name + kNoItemMessage + intToString(index));
        return;
    }
    if (index < 0) {
        // Any negative index is stored as -1, the one value that hasSelection treats as none. The
        // scroll position stays.
        selected = -1;
    } else {
        selected = index;
        if (index < first)
            first = index;
        // Scrolls just far enough to make the row the last visible one: with 5 rows, first 0 and
        // index 7, first becomes 3 and rows 3 to 7 show.
        if (rows > 0 && first + rows - 1 < index)
            first = index - rows + 1;
        syncBar();
    }
    // Listeners are told here even when the index is the one already selected, unlike after a
    // click.
    notifyItemListeners();
    setDirty(true);
}

bool List::hasSelection() const
{
    return !items.empty() && selected != -1;
}

std::string List::getSelectedText() const
{
    if (selected < 0)
        return std::string();
    if (selected >= itemCount()) {
        maintLog(Error, name + kNoItemMessage + intToString(selected));
        return std::string();
    }
    return items[selected].text;
}

void List::addItemListener(ItemListener* listener)
{
    if (listener)
        itemListeners.add(listener);
}

void List::setDeselectOnEmptyClick(bool deselect)
{
    deselectOnEmptyClick = deselect;
}

int List::rowHeight() const
{
    const Font* font = getFont().get();
    if (!font)
        return 0;
    return std::max(0, font->getHeight());
}

int List::visibleRows() const
{
    const int height = rowHeight();
    if (height == 0) {
        // This runs on every draw, so the flag keeps a missing font from filling the log.
        if (!noFontLogged_)
            maintLog(Error, name + kNoFontMessage);
        noFontLogged_ = true;
        return 0;
    }
    // Only whole rows count: a height of 100 with margins of 5 and rows of 20 leaves 90, which is
    // 4 rows.
    return std::max(0, (rect.h - 2 * margin) / height);
}

std::string List::getTypeName() const
{
    return kTypeName;
}

bool List::hasFocus() const
{
    return UIThing::hasFocus();
}

bool List::isGrouping() const
{
    return false;
}

bool List::takesArrowKeys() const
{
    return true;
}

void List::draw(Display& display)
{
    const int rows = visibleRows();
    // The bar's range is the set of possible first rows, 0 to 15 for 20 items and 5 visible rows.
    // Setting it on each draw means addItem need not touch the bar.
    bar.setRange(0, std::max(0, itemCount() - rows));

    Rect area = getAbsoluteRect();
    area.w -= kBarRoom;
    const int height = rowHeight();
    int y = area.y + margin;
    const int x = area.x + margin + leftMargin;
    // The room left between x and the right margin: a list 200 wide with margin 5 and left margin
    // 3 has 188 - 5 - 8 = 175 pixels for text.
    const int textWidth = area.x + area.w - margin - x;
    display.pushClipRect(area);
    for (int index = std::max(0, first); index < first + rows && index < itemCount(); ++index) {
        // The text is shortened with the font it is drawn in, since the two fonts may differ in
        // width.
        const Font* itemFont = index == selected ? highlightFont.get() : getFont().get();
        const std::string itemText = itemFont ? fitted(*itemFont, items[index].text, textWidth) : "";
        if (index != selected) {
            if (const Font* font = getFont().get())
                font->drawText(&display, itemText, x, y, false);
        } else {
            // The band goes under the text, so that it never veils it.
            if (highlightSkin.isSet())
                highlightSkin.draw(display, area.x + margin, y);
            else
                // The display fills both corners inclusive; the band covers
                // exactly the row.
                display.fillRect(area.x, y, area.w - 1, height - 1, kBandShade, kBandShade,
                                 kBandShade, kBandAlpha);
            if (const Font* font = highlightFont.get())
                font->drawText(&display, itemText, x, y, false);
        }
        y += height;
    }
    // The clip rectangle leaves out the strip kept for the bar, so it is removed before the bar is
    // drawn.
    display.popClipRect();
    bar.draw(display);
}

std::string List::fitted(const Font& font, const std::string& text, int width)
{
    if (font.textWidth(text) <= width)
        return text;
    std::string cut = text;
    // The ellipsis is measured together with the text, so what remains fits with it. When nothing
    // fits, the ellipsis alone is returned, even if it is wider than the space.
    while (!cut.empty() && font.textWidth(cut + kEllipsis) > width)
        cut.resize(zel::previousCharacter(cut, cut.size()));
    // Spaces at the cut are dropped, so "New York" cut after "New " becomes "New...".
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + kEllipsis;
}

void List::mousePressed(const MouseEvent& event)
{
    if (event.button == kWheelUp || event.button == kWheelDown) {
        const int last = std::max(0, itemCount() - visibleRows());
        // One wheel event moves one row, held between 0 and the first row that still fills the
        // view.
        const int scrolled = std::clamp(first + (event.button == kWheelUp ? -1 : 1), 0, last);
        if (scrolled != first) {
            first = scrolled;
            syncBar();
            setDirty(true);
        }
    }
    Container::mousePressed(event);
}

void List::setRect(const Rect& newRect)
{
    setDirty(true);
    rect = newRect;
    // The bar's rectangle is relative to the list: against the right edge, at full height.
    bar.setRect(Rect{newRect.w - kBarWidth, 0, kBarWidth, newRect.h});
}

bool List::isDirty() const
{
    return dirty || Container::isDirty();
}

void List::setDirty(bool newDirty)
{
    Container::setDirty(newDirty);
    // Clearing the flag is passed on to the bar here; marking the list dirty does not mark the
    // bar.
    if (!newDirty)
        bar.setDirty(false);
}

void List::mouseClicked(const MouseEvent& event)
{
    const int height = rowHeight();
    if (height == 0) {
        // Called only for its log entry about the missing font; the result is not needed.
        visibleRows();
    } else if (event.button == SDL_BUTTON_LEFT) {
        setDirty(true);
        const Rect barArea = bar.getAbsoluteRect();
        const bool onBar = event.x >= barArea.x && event.x < barArea.x + barArea.w &&
                           event.y >= barArea.y && event.y < barArea.y + barArea.h;
        // A click on the bar selects no row; it still reaches Container::mouseClicked at the end.
        if (!onBar) {
            const int before = selected;
            const int rows = visibleRows();
            // Rows start below the top margin, as they are drawn. The division
            // truncates, so the margin just above the first row belongs to it.
            const int row = (event.y - getAbsoluteRect().y - margin) / height;
            if (row >= 0) {
                // Below the last visible row or the last item the selection stays, unless
                // deselectOnEmptyClick is set.
                if (row > rows - 1 || first + row >= itemCount()) {
                    if (deselectOnEmptyClick)
                        selected = -1;
                } else {
                    selected = first + row;
                }
            }
            if (selected != before)
                notifyItemListeners();
        }
    }
    Container::mouseClicked(event);
}

void List::keyPressed(const KeyEvent& event)
{
    if (event.key == SDLK_UP) {
        // Neither the first item nor an empty selection can move up, so this key never produces
        // -1.
        if (selected >= 1) {
            --selected;
            setDirty(true);
            notifyItemListeners();
            if (selected < first) {
                --first;
                syncBar();
            }
        }
    } else if (event.key == SDLK_DOWN) {
        // Without a selection nothing moves.
        if (selected >= 0 && selected < itemCount() - 1) {
            ++selected;
            setDirty(true);
            notifyItemListeners();
            const int rows = visibleRows();
            const int lastRow = itemCount() <= rows - 1 ? itemCount() : rows - 1;
            // With 5 visible rows of 20 items lastRow is 4, so moving from item 4 to 5 while first
            // is 0 scrolls by one row.
            if (selected > first + lastRow) {
                ++first;
                syncBar();
            }
        }
    }
    Container::keyPressed(event);
}

void List::adjustmentValueChanged(const AdjustmentEvent& event)
{
    first = event.value;
    setDirty(true);
}

void List::notifyItemListeners()
{
    // The id is copied at each notification because it may be set after construction; the source
    // is fixed in the constructor.
    itemEvent.id = id;
    itemEvent.index = selected;
    itemListeners.notify(&ItemListener::itemStateChanged, itemEvent);
}

void List::syncBar()
{
    // The value is written straight into the bar, without calling any of its methods, so the
    // list's own scrolling does not come back through adjustmentValueChanged.
    bar.value = first;
}
