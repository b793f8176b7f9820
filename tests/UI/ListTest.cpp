/*
 * Drives a list control with pushed clicks, keys and wheel turns, and checks its selection,
 * scrolling, item events and drawn pixels. Items mostly carry a single character counted up from
 * '!', so a glyph's number equals the item's index and the drawn rows can be read back as text
 * such as "0 1 H2* 3 4 .". A test builds a list from INI text, lets game->update() handle input
 * and draw, then compares fields, rows and the event trace. The trace keeps growing until it is
 * cleared, so tests clear it after any setup that selects an item.
 */
#include "UI/List.h"

#include "ListFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using testing_support::ColourBox;
using testing_support::EventTrace;
using testing_support::ItemTrace;
using testing_support::ListFixture;
using testing_support::logText;

namespace {

const char* const kListSection = "Position = 100, 50, 200, 60\n"
                                 "Id = 7\n"
                                 "Font = fnt_List\n"
                                 "HighlightFont = fnt_Highlight\n";

// The list of kListSection: five rows of 10 pixels below a margin of 5, and
// the bar at x 290 to 299.
const int kBarX = 295;
// The bar spans y 50 to 109, with a button of 10 pixels at each end. 52 lies in the upper button
// (50 to 59), 105 in the lower one (100 to 109) and 80 on the track between them.
const int kUpButtonY = 52;
const int kDownButtonY = 105;
const int kTrackY = 80;

/// The screen y of a click on row k of the list of kListSection.
int rowY(int row)
{
    // The 4 picks the fifth pixel line of the row, well inside it: row 2 covers y 75 to 84 and
    // gives 79.
    return 50 + 5 + 10 * row + 4;
}

class ListTest : public ListFixture {
protected:
    // Item index gets the id 100 + index and the character '!' + index. The fonts have 30 glyphs,
    // so an itemCount above 30 would add items that cannot be read back. The listener is attached
    // after the items are added, and TearDown deletes the list while the trace still exists.
    List& buildList(const std::string& sectionText = kListSection, int itemCount = 0)
    {
        List& list = build<List>(&List::createFromSection, "lst_Test", sectionText);
        for (int index = 0; index < itemCount; ++index)
            list.addItem(100 + index, std::string(1, static_cast<char>('!' + index)));
        list.addItemListener(&items);
        return list;
    }

    /// What each row of the list shows, one more than fit: the item index
    /// in the list font ("3"), in the highlight font ("H3"), the highlight
    /// skin ("S") or nothing ("."); "*" marks the white band.
    std::string rows(const List& list) const
    {
        const Rect area = list.getAbsoluteRect();
        const int textX = area.x + list.margin + list.leftMargin;
        // 15 pixels from the right edge is left of the bar, which takes the last 10, and inside
        // the band, which stops 12 before the edge. For the usual list this is x 285, far from the
        // short texts.
        const int bandProbeX = area.x + area.w - 15;
        std::ostringstream shown;
        const int height = kFontHeight;
        const int count = (list.rect.h - 2 * list.margin) / height;
        // The loop runs one row past those that fit, to prove that no partial row is drawn. In a
        // list 60 pixels high, row 5 is probed at y 109, the list's last pixel line.
        for (int row = 0; row <= count; ++row) {
            const int y = area.y + list.margin + row * height;
            const bool banded = isBand(bufferAt(bandProbeX, y + 4));
            const std::string text = textAt(textX, y, banded);
            if (row > 0)
                shown << " ";
            // The skin's colour matches no glyph of either font, so textAt returns "" for it;
            // without this test first, a skin with no text over it would be shown as ".".
            if (bufferAt(textX + 1, y + 4) == kHighlightColour)
                shown << "S";
            else if (text.empty())
                shown << ".";
            else if (text[0] == 'H')
                shown << "H" << text[1] - '!';
            else
                shown << text[0] - '!';
            if (banded)
                shown << "*";
        }
        return shown.str();
    }

    /// The slider's top relative to the bar, -1 when it is not drawn.
    int sliderTop(const List& list) const
    {
        // Scans a middle column of the bar downwards, so the first green pixel is the slider's top
        // edge. The expected tops follow 10 + 30 * value / high in whole numbers, 30 being the
        // travel left in a bar of 60 after two buttons and the slider: value 6 of 7 gives 10 + 25
        // = 35.
        const Rect area = list.bar.getAbsoluteRect();
        for (int y = area.y; y < area.y + area.h; ++y)
            if (bufferAt(area.x + 5, y) == kSliderColour)
                return y - area.y;
        return -1;
    }

    void clickAt(int x, int y)
    {
        // Two updates run before this returns, and callers compare both the list's fields and the
        // drawn pixels straight afterwards.
        pushClick(x, y);
        game->update();
        game->update();
    }

    void press(SDLKey key)
    {
        pushKey(true, key);
        pushKey(false, key);
        game->update();
        game->update();
    }

    ItemTrace items;
};

TEST_F(ListTest, BuildsFromItsSectionWithTheBarAsItsOnlyChild)
{
    struct Case {
        const char* keys;
        int margin, leftMargin;
        bool highlightFont, highlightSkin;
    };
    // A key with an empty value keeps the default margin of 5, whereas an explicit 0 is taken as
    // 0. In the last case an unknown font name and a font given where a skin is expected both
    // leave their handle unset.
    const Case cases[] = {
        {"", 5, 0, false, false},
        {"Margin =\nLeftMargin =\n", 5, 0, false, false},
        {"Margin = 0\nLeftMargin = 7\n", 0, 7, false, false},
        {"Margin = 12\nHighlightFont = fnt_Highlight\nHighlight = skn_Highlight\n", 12, 0, true,
         true},
        {"HighlightFont = fnt_Unknown\nHighlight = fnt_List\n", 5, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        List& list = build<List>(&List::createFromSection, "lst_Keys",
                                 std::string("Position = 10, 20, 200, 60\n") + c.keys);
        EXPECT_EQ(list.margin, c.margin);
        EXPECT_EQ(list.leftMargin, c.leftMargin);
        EXPECT_EQ(list.highlightFont.isSet(), c.highlightFont);
        EXPECT_EQ(list.highlightSkin.isSet(), c.highlightSkin);
        EXPECT_EQ(list.getTypeName(), "List");
        EXPECT_TRUE(list.canFocus());
        EXPECT_EQ(list.selected, -1);
        EXPECT_TRUE(list.deselectOnEmptyClick);
        ASSERT_EQ(list.children.size(), 1u);
        // The bar is a member of the list and not a separate object; children holds its address.
        // The list also registers itself as the bar's listener, which is how the bar's buttons
        // reach it.
        EXPECT_EQ(list.children[0], &list.bar);
        EXPECT_EQ(list.bar.parent, &list);
        EXPECT_EQ(list.bar.getTypeName(), "UITHing");
        EXPECT_FALSE(list.bar.canFocus());
        EXPECT_EQ(list.bar.adjustmentListeners.count(&list), 1u);
        const Rect bar = list.bar.rect;
        // The bar sits flush with the right edge, at 200 - 10 = 190, and takes the full height,
        // regardless of the margin.
        EXPECT_EQ(bar.x, 190);
        EXPECT_EQ(bar.y, 0);
        EXPECT_EQ(bar.w, 10);
        EXPECT_EQ(bar.h, 60);
    }
}

TEST_F(ListTest, RowsFollowTheFontHeightAndTheMargins)
{
    struct Case {
        int height;
        const char* margin;
        int rows;
    };
    // Rows are (height - 2 * margin) / 10, rounded down: 69 gives 59 / 10 = 5 and 70 gives 6. The
    // height of -1 gives -11 / 10 = -1 in plain integer division, yet the count must never be
    // negative, so 0 is expected.
    const Case cases[] = {
        {60, "", 5}, {69, "", 5}, {70, "", 6}, {60, "0", 6},
        {60, "12", 3}, {9, "", 0}, {-1, "", 0},
    };
    for (const Case& c : cases) {
        List& list = build<List>(&List::createFromSection, "lst_Rows",
                                 "Font = fnt_List\nMargin = " + std::string(c.margin) +
                                     "\nPosition = 0, 0, 100, " + std::to_string(c.height) +
                                     "\n");
        EXPECT_EQ(list.visibleRows(), c.rows) << c.height << " high, margin '" << c.margin << "'";
    }
    removeControls();

    List& plain = buildList(kListSection, 8);
    game->update();
    EXPECT_EQ(rows(plain), "0 1 2 3 4 .") << "the sixth item does not fit";

    List& indented = build<List>(&List::createFromSection, "lst_Indented",
                                 "Position = 320, 50, 200, 60\nFont = fnt_List\n"
                                 "Margin = 12\nLeftMargin = 7\n");
    for (int index = 0; index < 8; ++index)
        indented.addItem(index, std::string(1, static_cast<char>('!' + index)));
    game->update();
    EXPECT_EQ(rows(indented), "0 1 2 .");
    EXPECT_EQ(textAt(320 + 12, 50 + 12, false), "") << "no text before the left margin";
    EXPECT_EQ(textAt(320 + 12 + 7, 50 + 12, false), "!");
}

// The highest bar value is the number of items less the visible rows, and not below 0: 12 - 5 = 7,
// while 3 - 5 becomes 0. A range of 0 must still place the slider directly under the upper button.
TEST_F(ListTest, TheBarsRangeCoversTheItemsThatDoNotFit)
{
    List& list = buildList(kListSection, 3);
    game->update();
    EXPECT_EQ(list.bar.low, 0);
    EXPECT_EQ(list.bar.high, 0) << "three items in five rows";
    EXPECT_EQ(sliderTop(list), 10) << "the slider stays at the top";
    EXPECT_EQ(bufferAt(290, 50), kUpColour);
    EXPECT_EQ(bufferAt(299, 59), kUpColour);
    EXPECT_EQ(bufferAt(290, 100), kDownColour);
    EXPECT_EQ(bufferAt(299, 109), kDownColour);
    EXPECT_EQ(bufferAt(289, 55), kBlack);

    for (int index = 3; index < 12; ++index)
        list.addItem(index, std::string(1, static_cast<char>('!' + index)));
    game->update();
    EXPECT_EQ(list.bar.high, 7);
    EXPECT_EQ(sliderTop(list), 10);
}

TEST_F(ListTest, ClickingARowSelectsItsItemAndTellsTheListeners)
{
    List& list = buildList(kListSection, 8);
    clickAt(150, rowY(2));
    EXPECT_EQ(list.selected, 2);
    EXPECT_TRUE(list.hasSelection());
    EXPECT_EQ(list.getSelectedText(), "#");
    EXPECT_EQ(items.str(), "lst_Test id=7 index=2\n");
    EXPECT_EQ(rows(list), "0 1 H2* 3 4 .");

    items.clear();
    // This is y 82, still within row 2 (75 to 84), so the same item is hit at another height.
    clickAt(150, rowY(2) + 3);
    EXPECT_EQ(items.str(), "") << "the same row again changes nothing";

    pushButton(true, 150, rowY(0), SDL_BUTTON_RIGHT);
    pushButton(false, 150, rowY(0), SDL_BUTTON_RIGHT);
    game->update();
    EXPECT_EQ(list.selected, 2) << "only the left button selects";

    // Selecting item 7 scrolls the list to first = 3, which makes row 1 show item 4. setSelected
    // reports its own change, so the trace is cleared before the click.
    list.setSelected(7);
    items.clear();
    clickAt(150, rowY(1));
    EXPECT_EQ(list.selected, 4) << "rows count from the first visible item";
    EXPECT_EQ(items.str(), "lst_Test id=7 index=4\n");
}

TEST_F(ListTest, ClicksFindTheRowsWhereTheyAreDrawnWhateverTheMargin)
{
    struct Case {
        const char* margin;
        int y;  // below the list's top
        int selected;
    };
    // The expected rows agree with (y - margin) / 10 truncated towards zero. 29 with margin 15
    // gives row 1, and 12 gives -3 / 10 = 0, so a click just above the first row still selects it.
    // With margin 25, y 2 gives -2, and item 3 stays selected although clicks on empty space
    // deselect by default. Item 3 is visible in every case, so the list has not scrolled.
    const Case cases[] = {
        {"15", 19, 0}, {"15", 29, 1}, {"15", 12, 0}, {"25", 2, 3}, {"", 2, 0}, {"", 94, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin '" << c.margin << "' at " << c.y);
        removeControls();
        List& list = buildList("Position = 100, 50, 200, 100\nFont = fnt_List\nMargin = " +
                                   std::string(c.margin) + "\n",
                               10);
        list.setSelected(3);
        clickAt(150, 50 + c.y);
        EXPECT_EQ(list.selected, c.selected);
    }
}

TEST_F(ListTest, AClickBelowTheItemsClearsTheSelectionOnlyWhenAsked)
{
    struct Case {
        bool deselect;
        int itemCount;
        int y;
        int selected;
        const char* notified;
    };
    // y 107 is 52 pixels below the first row's top and falls in row 5, which is not shown. With 8
    // items an item 5 exists, but a click there must count as one on empty space and not select
    // it.
    const int bottomMargin = 50 + 57;
    const Case cases[] = {
        {true, 3, rowY(3), -1, "lst_Test id=7 index=-1\n"},
        {true, 8, bottomMargin, -1, "lst_Test id=7 index=-1\n"},
        {false, 3, rowY(3), 1, ""},
        {false, 8, bottomMargin, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deselect << " " << c.itemCount << " " << c.y);
        removeControls();
        List& list = buildList(kListSection, c.itemCount);
        list.setDeselectOnEmptyClick(c.deselect);
        list.setSelected(1);
        // The trace outlives the lists that removeControls deletes, and setSelected(1) has just
        // added a line, so both would otherwise show up in the comparison.
        items.clear();
        clickAt(150, c.y);
        EXPECT_EQ(list.selected, c.selected);
        EXPECT_EQ(list.hasSelection(), c.selected >= 0);
        EXPECT_EQ(items.str(), c.notified);
    }
}

TEST_F(ListTest, SetSelectedScrollsTheItemIntoViewAndRefusesMissingItems)
{
    List& list = buildList(kListSection, 12);
    // An item below the view becomes the last visible row: first = 10 - 5 + 1 = 6. An item above
    // the view becomes the first row, as the later jump to item 3 shows.
    list.setSelected(10);
    EXPECT_EQ(list.first, 6);
    game->update();
    EXPECT_EQ(rows(list), "6 7 8 9 H10* .") << "item 10 is the last visible row";
    EXPECT_EQ(sliderTop(list), 35) << "the slider follows: 6 of 7";

    list.setSelected(3);
    EXPECT_EQ(list.first, 3);
    list.setSelected(5);
    EXPECT_EQ(list.first, 3) << "a visible item does not scroll";
    EXPECT_EQ(items.str(),
              "lst_Test id=7 index=10\nlst_Test id=7 index=3\nlst_Test id=7 index=5\n");

    items.clear();
    // With 12 items the last index is 11. A refused index is logged, leaves the old selection in
    // place and sends no event; -1 is not an error but clears the selection, sends an event and
    // does not scroll.
    list.setSelected(12);
    EXPECT_EQ(list.selected, 5);
    EXPECT_EQ(items.str(), "");
    EXPECT_NE(logText().find("Error: lst_Test has no item 12"), std::string::npos);

    list.setSelected(-1);
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.first, 3);
    EXPECT_FALSE(list.hasSelection());
    EXPECT_EQ(items.str(), "lst_Test id=7 index=-1\n");
    game->update();
    EXPECT_EQ(rows(list), "3 4 5 6 7 .");
}

TEST_F(ListTest, TheSelectedTextIsEmptyOutsideTheItems)
{
    List& list = buildList(kListSection, 3);
    EXPECT_EQ(list.getSelectedText(), "");
    list.setSelected(1);
    EXPECT_EQ(list.getSelectedText(), "\"");
    // Writing the field directly gets past the check in setSelected, so this shows that
    // getSelectedText does its own range check and logs the bad index instead of reading past the
    // items.
    list.selected = 3;
    EXPECT_EQ(list.getSelectedText(), "");
    EXPECT_NE(logText().find("Error: lst_Test has no item 3"), std::string::npos);

    List empty;
    empty.selected = 0;
    EXPECT_FALSE(empty.hasSelection()) << "no items, no selection";
    EXPECT_EQ(empty.getSelectedText(), "");
}

TEST_F(ListTest, TheArrowKeysMoveTheSelectionAndScrollOneRowAtATime)
{
    List& list = buildList(kListSection, 8);
    ColourBox next("btn_Next", Rect{400, 300, 20, 20});
    screen.addChild(&next);
    // The click is there to give the list the keyboard focus. The selection it makes is then
    // dropped, and the focus has to survive that.
    clickAt(150, rowY(0));
    list.setSelected(-1);
    items.clear();
    ASSERT_EQ(focusedChild(), &list);

    press(SDLK_DOWN);
    EXPECT_EQ(list.selected, -1) << "no selection, nothing to move";
    list.setSelected(0);
    items.clear();
    press(SDLK_UP);
    EXPECT_EQ(list.selected, 0) << "nothing above the first item";
    EXPECT_EQ(items.str(), "");

    // Starting at item 0, five presses reach item 5. Rows 0 to 4 were visible, so only the last
    // press scrolls, to first = 1. The bar's range is 8 - 5 = 3, which puts the slider at 10 + 30
    // / 3 = 20.
    for (int step = 0; step < 5; ++step)
        press(SDLK_DOWN);
    EXPECT_EQ(list.selected, 5);
    EXPECT_EQ(list.first, 1);
    EXPECT_EQ(rows(list), "1 2 3 4 H5* .");
    EXPECT_EQ(sliderTop(list), 20) << "1 of 3";
    // The third press finds item 7 already selected and must send no event, which is why the trace
    // below ends with a single index=7.
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    EXPECT_EQ(list.selected, 7) << "nothing below the last item";
    EXPECT_EQ(list.first, 3);
    EXPECT_EQ(items.str(), "lst_Test id=7 index=1\nlst_Test id=7 index=2\nlst_Test id=7 index=3\n"
                           "lst_Test id=7 index=4\nlst_Test id=7 index=5\nlst_Test id=7 index=6\n"
                           "lst_Test id=7 index=7\n");

    // The view starts at item 3, so the selection moves up from 7 to 3 without scrolling, and only
    // the step to item 2 moves the first row.
    for (int step = 0; step < 5; ++step)
        press(SDLK_UP);
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(list.first, 2);
    EXPECT_EQ(rows(list), "H2* 3 4 5 6 .");

    // A dialog takes Tab itself; a list that gets one passes it on.
    KeyEvent tab;
    tab.key = SDLK_TAB;
    list.keyPressed(tab);
    EXPECT_EQ(focusedChild(), &next) << "Tab leaves the list for the next control";
}

TEST_F(ListTest, TheBarsButtonsScrollTheList)
{
    List& list = buildList(kListSection, 12);
    game->update();
    clickAt(kBarX, kUpButtonY);
    EXPECT_EQ(list.first, 0) << "the up button at the top tells the list the same value";
    EXPECT_EQ(list.selected, -1) << "a click on the bar selects nothing";

    clickAt(kBarX, kDownButtonY);
    clickAt(kBarX, kDownButtonY);
    EXPECT_EQ(list.first, 2);
    EXPECT_EQ(rows(list), "2 3 4 5 6 .");
    EXPECT_EQ(sliderTop(list), 18);

    clickAt(kBarX, kTrackY);
    EXPECT_EQ(list.first, 2) << "the track does nothing";
    // Eight more clicks from 2 would reach 10, but the range ends at 12 - 5 = 7, so the last three
    // change nothing.
    for (int step = 0; step < 8; ++step)
        clickAt(kBarX, kDownButtonY);
    EXPECT_EQ(list.first, 7) << "as far as the last five items";
    EXPECT_EQ(rows(list), "7 8 9 10 11 .");
    EXPECT_EQ(sliderTop(list), 40);
    EXPECT_EQ(items.str(), "");
}

TEST_F(ListTest, TheWheelScrollsOneRowAtATimeWithinTheItems)
{
    List& list = buildList(kListSection, 12);
    game->update();
    // All turns are queued before the first update, so several steps can arrive together and each
    // must still count. SDL reports a wheel turn as a press and release of a mouse button; the
    // pointer is over row 2, which must not become selected.
    const auto wheel = [&](int button, int times) {
        for (int turn = 0; turn < times; ++turn) {
            pushButton(true, 150, rowY(2), button);
            pushButton(false, 150, rowY(2), button);
        }
        game->update();
        game->update();
    };
    struct Case {
        int button, times, first;
        const char* rows;
    };
    // The cases build on each other and depend on their order: first goes 0, 1, 4, 3, then stops
    // at 7 and at 0 when there are more turns than rows left.
    const Case cases[] = {
        {SDL_BUTTON_WHEELDOWN, 1, 1, "1 2 3 4 5 ."},
        {SDL_BUTTON_WHEELDOWN, 3, 4, "4 5 6 7 8 ."},
        {SDL_BUTTON_WHEELUP, 1, 3, "3 4 5 6 7 ."},
        {SDL_BUTTON_WHEELDOWN, 9, 7, "7 8 9 10 11 ."},
        {SDL_BUTTON_WHEELUP, 12, 0, "0 1 2 3 4 ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " x" + std::to_string(c.times));
        wheel(c.button, c.times);
        EXPECT_EQ(list.first, c.first);
        EXPECT_EQ(rows(list), c.rows);
        EXPECT_EQ(list.bar.value, c.first) << "the bar follows";
    }
    EXPECT_EQ(list.selected, -1) << "the wheel selects nothing";
    EXPECT_EQ(items.str(), "");
}

TEST_F(ListTest, ATextTooWideForItsRowEndsInDotsLeftOfTheBar)
{
    List& list = buildList(kListSection, 0);
    // 60 glyphs of 4 pixels need 240 pixels, but the text area only runs from x 105 to 282, so the
    // text must be shortened.
    list.addItem(1, std::string(60, '"'));
    for (int index = 0; index < 6; ++index)
        list.addItem(2 + index, std::string(1, static_cast<char>('#' + index)));
    game->update();
    // The text area ends 12 pixels before the list's right edge, less the
    // margin; nothing of the text may show beyond it.
    const int textEnd = 100 + 200 - 12 - 5;
    // Returns the last x in the row with the list font's red of 200, or -1 if there is none. The
    // bar's colours and the highlight font have other red values, so the scan can run across the
    // bar without picking it up.
    const auto lastInk = [&](int row) {
        int last = -1;
        for (int x = 100; x < 300; ++x)
            if ((bufferAt(x, rowY(row)) >> 16) == 200)
                last = x;
        return last;
    };
    const int end = lastInk(0);
    // The cut may leave a gap of up to a few glyphs, because whole glyphs are dropped to make room
    // for the dots. The end has to lie between x 271 and 282.
    EXPECT_GT(end, textEnd - 3 * kGlyphWidth - 1);
    EXPECT_LT(end, textEnd);
    // The last three glyphs drawn are dots ('.' is glyph 13, green 104).
    for (int dot = 1; dot <= 3; ++dot)
        EXPECT_EQ((bufferAt(end - (dot - 1) * kGlyphWidth, rowY(0)) >> 8) & 0xff, 104u) << dot;

    pushButton(true, 150, rowY(1), SDL_BUTTON_WHEELDOWN);
    pushButton(false, 150, rowY(1), SDL_BUTTON_WHEELDOWN);
    game->update();
    game->update();
    EXPECT_EQ(list.first, 1);
    // Scrolling by one row puts one-character texts in all five rows, with ink in x 105 to 108.
    // Ink at 113 or beyond would be a remnant of the long text, which was drawn in row 0 before.
    for (int row = 0; row < 5; ++row)
        EXPECT_LT(lastInk(row), 100 + 5 + 2 * kGlyphWidth) << "nothing left behind in row " << row;
}

TEST_F(ListTest, TheSelectedRowShowsTheHighlightSkinOrTheBand)
{
    List& skinned = buildList(std::string(kListSection) + "Highlight = skn_Highlight\n", 4);
    skinned.setSelected(1);
    game->update();
    EXPECT_EQ(rows(skinned), "0 H1 2 3 . .") << "the selected text is drawn over its highlight";
    // Row 1 starts at 50 + 5 + 10 = 65. Glyphs have no ink in their first and last pixel lines, so
    // the highlight shows at both corners even under the text. Black at x 135 shows that the 30
    // pixel image is neither stretched nor joined by the band.
    EXPECT_EQ(bufferAt(105, 65), kHighlightColour);
    EXPECT_EQ(bufferAt(105 + kHighlightWidth - 1, 65 + kFontHeight - 1), kHighlightColour);
    EXPECT_EQ(bufferAt(105 + kHighlightWidth, 65), kBlack);

    removeControls();
    List& plain = build<List>(&List::createFromSection, "lst_Plain",
                              "Position = 100, 50, 200, 60\nFont = fnt_List\n");
    for (int index = 0; index < 4; ++index)
        plain.addItem(index, std::string(1, static_cast<char>('!' + index)));
    plain.setSelected(2);
    game->update();
    EXPECT_EQ(rows(plain), "0 1 .* 3 . .") << "without a highlight font the text is not drawn";
    // The band covers the row's text area, which leaves 12 pixels for the bar.
    EXPECT_TRUE(isBand(bufferAt(100, 75)));
    EXPECT_TRUE(isBand(bufferAt(287, 84)));
    EXPECT_EQ(bufferAt(288, 80), kBlack);
    EXPECT_EQ(bufferAt(150, 85), kBlack);
    EXPECT_EQ(bufferAt(150, 74), kBlack);
}

// A list without a usable font says so once: not on every frame, click and
// selection, which once wrote hundreds of lines a second.
TEST_F(ListTest, WithoutAUsableFontNoRowIsShownAndTheListSaysSoOnce)
{
    struct Case {
        const char* name;
        const char* keys;
    } cases[] = {
        {"lst_Test", "Position = 100, 50, 200, 60\n"},
        {"lst_Unloadable", "Position = 100, 50, 200, 60\nFont = fnt_Unloadable\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeControls();
        List& list = build<List>(&List::createFromSection, c.name, c.keys);
        for (int index = 0; index < 8; ++index)
            list.addItem(index, std::string(1, static_cast<char>('!' + index)));
        const auto complaints = [&] {
            const std::string log = logText();
            const std::string line = std::string("Error: ") + c.name + " has no font";
            int count = 0;
            for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
                ++count;
            return count;
        };
        for (int frame = 0; frame < 5; ++frame)
            game->update();
        EXPECT_EQ(complaints(), 1);
        EXPECT_EQ(rows(list), ". . . . . .");
        EXPECT_EQ(bufferAt(290, 50), kUpColour) << "the bar is still drawn";
        // Without a font height no row is visible, so the range is 8 - 0 = 8, and selecting item 1
        // must not scroll.
        EXPECT_EQ(list.bar.high, 8);

        pushClick(150, rowY(1));
        game->update();
        EXPECT_EQ(list.selected, -1);
        list.setSelected(1);
        EXPECT_EQ(list.first, 0);
        EXPECT_EQ(complaints(), 1) << "the frames, the click and the selection add nothing";
    }
    const std::string log = logText();
    const std::string unloadable = "Unable to load SFont: fonts\\missing.png";
    // Equal first and last positions mean that the message does not occur a second time.
    EXPECT_EQ(log.find(unloadable), log.rfind(unloadable)) << "the font itself logs once, at load";
}

} // namespace
