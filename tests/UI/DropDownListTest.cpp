/*
 * Drives a drop-down list through the game loop: synthetic mouse and key events go in, and the
 * drawn text, pixels, selected index and listener trace are read back. buildDrop makes a control
 * with one-character items and attaches the shared items trace, clickAt and press feed input
 * followed by two updates, and field condenses the drawing into one string. The first test sets
 * the selection directly and checks the drawing; the second steps it by clicks and keys.
 */
#include "UI/DropDownList.h"

#include "ListFixture.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::ColourBox;
using testing_support::EventTrace;
using testing_support::ItemTrace;
using testing_support::ListFixture;

namespace {

const std::uint32_t kGrey = 0x7f7f7f;

// A field of 120 x 10 at (100, 200); "<" is 4 pixels wide, so the text
// starts at x 104 and ">" at x 216.
const char* const kDropSection = "Position = 100, 200, 120, 10\nId = 3\nFont = fnt_List\n";

class DropDownListTest : public ListFixture {
protected:
    // Item texts count up from '!', so three items read !, " and #. The listener is attached after
    // filling, so items records only what happens from then on.
    DropDownList& buildDrop(int itemCount)
    {
        DropDownList& drop =
            build<DropDownList>(&DropDownList::createFromSection, "lst_Drop", kDropSection);
        for (int index = 0; index < itemCount; ++index)
            drop.addItem(index, std::string(1, static_cast<char>('!' + index)));
        drop.addItemListener(&items);
        return drop;
    }

    /// The left arrow, the text and the right arrow as drawn: "<|#|>".
    std::string field() const
    {
        return textAt(100, 200, false) + "|" + textAt(104, 200, false) + "|" +
               textAt(216, 200, false);
    }

    void clickAt(int x, int button = SDL_BUTTON_LEFT)
    {
        pushButton(true, x, 205, button);
        pushButton(false, x, 205, button);
        game->update();
        game->update();
    }

    void press(SDLKey key)
    {
        pushKey(true, key);
        game->update();
        game->update();
    }

    ItemTrace items;
};

TEST_F(DropDownListTest, ShowsTheSelectedItemBetweenTheArrowsThatLeadSomewhere)
{
    struct Case {
        int itemCount;
        int selected;
        const char* shown;
    };
    // An arrow is drawn only towards a side that still has an item: with 3 items, index 0 gives
    // "|!|>", 1 shows both arrows and 2 gives "<|#|". An index of -1 shows the first item.
    const Case cases[] = {
        {0, -1, "||"},       {1, 0, "|!|"},       {3, 0, "|!|>"},
        {3, 1, "<|\"|>"},    {3, 2, "<|#|"},      {3, -1, "|!|>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.itemCount << " items, selected " << c.selected);
        removeControls();
        DropDownList& drop = buildDrop(c.itemCount);
        drop.selected = c.selected;
        game->update();
        EXPECT_EQ(field(), c.shown);
        // Drawing turns -1 into 0 when there are items and leaves it at -1 for an empty list.
        EXPECT_EQ(drop.selected, c.itemCount > 0 && c.selected < 0 ? 0 : c.selected);
        EXPECT_EQ(items.str(), "") << "drawing tells nobody";
        EXPECT_EQ(bufferAt(100, 209), kGrey);
        EXPECT_EQ(bufferAt(219, 200), kGrey);
        EXPECT_EQ(bufferAt(210, 205), kGrey) << "no scroll bar";
        // The field covers x 100 to 219 and y 200 to 209, so x 220 and y 210 are the first pixels
        // outside it.
        EXPECT_EQ(bufferAt(220, 205), ListFixture::kBlack);
        EXPECT_EQ(bufferAt(150, 210), ListFixture::kBlack);
    }
}

TEST_F(DropDownListTest, ClicksOnTheArrowsAndTheArrowKeysStepTheChoice)
{
    DropDownList& drop = buildDrop(3);
    ColourBox next("btn_Next", Rect{400, 300, 20, 20});
    screen.addChild(&next);
    EventTrace mouse;
    mouse.listenTo(drop);
    game->update();
    ASSERT_EQ(drop.selected, 0);

    clickAt(210);
    EXPECT_EQ(drop.selected, 0) << "the text is no arrow";
    EXPECT_EQ(focusedChild(), &drop);
    clickAt(217);
    EXPECT_EQ(field(), "<|\"|>");
    clickAt(219, SDL_BUTTON_RIGHT);
    EXPECT_EQ(drop.selected, 2) << "any button steps";
    clickAt(219);
    EXPECT_EQ(drop.selected, 2) << "nothing after the last item";
    clickAt(101);
    EXPECT_EQ(field(), "<|\"|>");
    EXPECT_EQ(items.str(), "lst_Drop id=3 index=1\nlst_Drop id=3 index=2\nlst_Drop id=3 index=1\n");
    EXPECT_EQ(clicks(mouse.str()), "") << "clicks go nowhere else";

    items.clear();
    // From index 1 the first Left reaches 0 and the second has nowhere to go, so it adds no line
    // to items.
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    EXPECT_EQ(drop.selected, 0);
    EXPECT_EQ(field(), "|!|>");
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    EXPECT_EQ(drop.selected, 1) << "up and down are not the drop-down's keys";
    EXPECT_EQ(items.str(), "lst_Drop id=3 index=0\nlst_Drop id=3 index=1\n");

    // A dialog takes Tab itself; the drop-down keeps one it gets.
    KeyEvent tab;
    tab.key = SDLK_TAB;
    drop.keyPressed(tab);
    EXPECT_EQ(focusedChild(), &drop);
}

} // namespace
