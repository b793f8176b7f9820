/*
 * Tests how the UI root paints its screens and modal dialogs and hands input to them. Input is
 * queued as events or pointer moves, game->update() runs a frame, and the results are read from
 * three places: the event trace, the draw counters of the coloured boxes, and the pixels of the
 * buffer or the presented frame. The fixture builds the widgets but puts none of them on view, so
 * a test adds the screen or pushes the dialogs itself, and the order in which it does so decides
 * what lies on top.
 */
#include "UI/UISystem.h"

#include "UI/DialogBox.h"

#include "GameFixture.h"

#include <gtest/gtest.h>

using testing_support::ColourBox;
using testing_support::EventTrace;
using testing_support::GameFixture;
using testing_support::place;

namespace {

const std::uint32_t kRed = 0xff0000;
const std::uint32_t kGreen = 0x00ff00;
const std::uint32_t kBlue = 0x0000ff;
const std::uint32_t kYellow = 0xffff00;
const std::uint32_t kBlack = 0x000000;

// Gives one colour to each button, so that a single pixel tells which widget was painted last at
// that point. Places where no box draws stay black.
class UISystemTest : public GameFixture {
protected:
    /// A screen covering the window with one button, and two dialogs that
    /// overlap it: lower at (100, 100), upper at (200, 150).
    void SetUp() override
    {
        GameFixture::SetUp();
        place(screen, "screen", Rect{0, 0, 640, 480});
        screen.addChild(&screenButton);
        // The dialogs get their context here because they are default-constructed as members,
        // before SetUp has run the base fixture.
        lower.setContext(uiContext());
        upper.setContext(uiContext());
        place(lower, "dlg_Lower", Rect{100, 100, 300, 200});
        lower.addChild(&lowerButton);
        place(upper, "dlg_Upper", Rect{200, 150, 200, 100});
        upper.addChild(&upperButton);
        // The root is listened to as well, so a key shows up first under "UISystem" and then under
        // the widget that receives it.
        for (UIThing* widget : std::initializer_list<UIThing*>{
                 &ui(), &screen, &screenButton, &lower, &lowerButton, &upper, &upperButton})
            trace.listenTo(*widget);
    }

    Container screen;
    DialogBox lower, upper;
    ColourBox screenButton{"btn_Screen", Rect{10, 10, 50, 50}, kRed};
    // Button positions count from their parent, and this one fills its dialog: on the window it
    // covers x 100 to 399 and y 100 to 299. The upper button covers x 200 to 399 and y 150 to 249,
    // so (250, 200) lies in both and (120, 120) in the lower one alone.
    ColourBox lowerButton{"btn_Lower", Rect{0, 0, 300, 200}, kGreen};
    ColourBox upperButton{"btn_Upper", Rect{0, 0, 200, 100}, kBlue};
    EventTrace trace;
};

TEST_F(UISystemTest, EveryScreenIsPaintedBottomToTopOnlyWhereTheFrameIsDamaged)
{
    // The older screen goes in first and so lies below. Its box covers 300 to 349 both ways, well
    // away from the screen's button at 10 to 59.
    Container older;
    place(older, "older", Rect{0, 0, 640, 480});
    ColourBox olderBox("olderBox", Rect{300, 300, 50, 50}, kYellow);
    older.addChild(&olderBox);
    ui().addChild(&older);
    ui().addChild(&screen);
    game->update();
    EXPECT_EQ(screenButton.draws, 1);
    EXPECT_EQ(olderBox.draws, 1) << "the first frame repaints the whole screen";
    EXPECT_EQ(bufferAt(320, 320), kYellow) << "the screen below shows where the one above draws nothing";
    EXPECT_EQ(bufferAt(20, 20), kRed);

    // Damages just the button's own 50 x 50 pixels, which do not touch the yellow box; its counter
    // therefore stays at 1.
    screenButton.setDirty(true);
    game->update();
    EXPECT_EQ(screenButton.draws, 2);
    EXPECT_EQ(olderBox.draws, 1) << "a box outside the damage is not painted again";
    EXPECT_EQ(bufferAt(320, 320), kYellow);
}

TEST_F(UISystemTest, AModalDialogTakesAllInputAndTheScreenBehindGetsNone)
{
    ui().addChild(&screen);
    // The screen has a focused button, so a key slipping past the dialog would appear in the
    // trace.
    screen.setFocus(&screenButton);
    ui().pushModal(&lower);
    ASSERT_EQ(ui().topModal(), &lower);

    pushClick(20, 20);
    pushMotion(30, 30);
    // Queued before the click on the dialog, when no control there has the focus yet, so this key
    // stops at the root. The click at (150, 150) then focuses the lower button, which is why the
    // second key below reaches it.
    pushKey(true, SDLK_a);
    pushClick(150, 150);
    game->update();
    EXPECT_EQ(trace.str(),
              "keyPressed:UISystem key=97 raw=97\n"
              "pressed:btn_Lower@150,150\n"
              "released:btn_Lower@150,150\n"
              "clicked:btn_Lower@150,150\n");
    // The last motion went to (30, 30). The later click inside the dialog does not set the hover;
    // that takes a motion.
    EXPECT_EQ(UIThing::hoveredWidget, nullptr) << "the pointer outside the dialog hovers nothing";

    trace.clear();
    pushKey(true, SDLK_b);
    game->update();
    EXPECT_EQ(trace.str(), "keyPressed:UISystem key=98 raw=98\nkeyPressed:btn_Lower key=98 raw=98\n")
        << "keys reach the dialog's focused control, not the screen's";
}

TEST_F(UISystemTest, WithTwoNestedModalDialogsOnlyTheUpperOneReceivesInputBothArePainted)
{
    ui().addChild(&screen);
    ui().pushModal(&lower);
    ui().pushModal(&upper);
    game->update();
    EXPECT_EQ(bufferAt(120, 120), kGreen);
    EXPECT_EQ(bufferAt(250, 200), kBlue) << "the upper dialog is painted last";
    EXPECT_EQ(bufferAt(20, 20), kRed);

    // The click and the motion at (120, 120) hit the lower dialog but not the upper one, and they
    // leave nothing in the trace.
    pushClick(120, 120);
    pushMotion(120, 120);
    pushClick(250, 200);
    pushMotion(260, 210);
    game->update();
    EXPECT_EQ(trace.str(),
              "pressed:btn_Upper@250,200\n"
              "released:btn_Upper@250,200\n"
              "clicked:btn_Upper@250,200\n"
              "entered:btn_Upper\n"
              "moved:btn_Upper@260,210\n");

    trace.clear();
    // Popping without hiding the dialog first sends the exit at once, with no update in between. A
    // hidden dialog behaves differently, as the test of screens taken off view shows.
    ui().popModal();
    EXPECT_EQ(ui().topModal(), &lower);
    EXPECT_TRUE(lowerButton.isDirty()) << "the new top is repainted";
    EXPECT_EQ(trace.str(), "exited:btn_Upper\n") << "the closed dialog's button loses the hover";
    trace.clear();
    pushClick(120, 120);
    game->update();
    EXPECT_EQ(trace.str(),
              "pressed:btn_Lower@120,120\nreleased:btn_Lower@120,120\nclicked:btn_Lower@120,120\n");
}

TEST_F(UISystemTest, PoppingTheLastModalDialogMarksNothingDirty)
{
    ui().addChild(&screen);
    game->update();
    ASSERT_FALSE(screen.isDirty());
    // Cleared beforehand, so that the dirty flag seen after the push can come from nothing but the
    // push.
    lower.setDirty(false);
    ui().pushModal(&lower);
    EXPECT_TRUE(lowerButton.isDirty()) << "pushing marks the dialog dirty";
    game->update();
    ui().popModal();
    EXPECT_EQ(ui().topModal(), nullptr);
    // The screen is repainted through the damaged area and not through its dirty flag, so the flag
    // stays clear while the pixels at (120, 120) still go back to black.
    EXPECT_FALSE(screen.isDirty());
    EXPECT_FALSE(lower.isDirty());
    game->update();
    EXPECT_EQ(bufferAt(120, 120), kBlack) << "the area it covered is repainted from the screen under it";
    EXPECT_EQ(bufferAt(20, 20), kRed);
    // Popping with no dialog left is allowed and changes nothing.
    ui().popModal();
    EXPECT_EQ(ui().topModal(), nullptr);
}

// When a dialog is hidden before it is popped, its hovered button gets no exit event but is
// remembered as taken off view. The matter is settled when the dialog is pushed again: the exit is
// sent then if the pointer has left the button, and nothing is sent if it is still there.
TEST_F(UISystemTest, AScreenTakenOffViewKeepsItsHoverUntilItIsShownAgain)
{
    struct Case {
        const char* name;
        int pointerX, pointerY;
        const char* whenShownAgain;
        bool stillHovered;
    };
    const Case cases[] = {
        {"the pointer went elsewhere", 20, 20, "exited:btn_Lower\n", false},
        {"the pointer stayed on the button", 150, 150, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lower.show();
        ui().pushModal(&lower);
        // This point lies on the lower button but left of the upper dialog, which starts at x 200,
        // so pushing the upper one later brings no hover of its own.
        warpPointer(150, 150);
        game->update();
        ASSERT_EQ(UIThing::hoveredWidget, &lowerButton);

        // Hidden first and then closed, as a screen of the stack leaves.
        trace.clear();
        lower.hide();
        ui().popModal();
        ui().pushModal(&upper);
        EXPECT_EQ(trace.str(), "") << "covering the screen is no exit";
        EXPECT_NE(UIThing::hoveredWidget, &lowerButton);
        EXPECT_TRUE(ui().takenOffView(&lowerButton));
        ui().popModal();
        warpPointer(c.pointerX, c.pointerY);
        game->update();
        EXPECT_EQ(trace.str().find("btn_Lower"), std::string::npos)
            << "moves elsewhere do not reach the covered button";

        trace.clear();
        lower.show();
        // Showing the dialog already ends the taken-off state; the late exit comes with the push
        // that follows.
        EXPECT_FALSE(ui().takenOffView(&lowerButton));
        ui().pushModal(&lower);
        EXPECT_EQ(trace.str(), c.whenShownAgain);
        EXPECT_EQ(UIThing::hoveredWidget == &lowerButton, c.stillHovered);
        // Takes the dialog off view again, so that the next case starts with nothing on the modal
        // stack.
        lower.hide();
        ui().popModal();
        trace.clear();
    }
}

TEST_F(UISystemTest, WithoutChildrenOrModalDialogsAKeyReachesOnlyTheRoot)
{
    // Press and release are both handled within the one update, in the order they were queued.
    // SDLK_RETURN has the value 13.
    pushKey(true, SDLK_RETURN);
    pushKey(false, SDLK_RETURN);
    game->update();
    EXPECT_EQ(trace.str(), "keyPressed:UISystem key=13 raw=13\nkeyReleased:UISystem key=13 raw=13\n");
}

TEST_F(UISystemTest, KeysGoToTheScreenShownLast)
{
    ui().addChild(&lower);
    ui().addChild(&screen);
    // Both candidates have a focused button, so the order in which they were added is what
    // decides.
    lower.setFocus(&lowerButton);
    screen.setFocus(&screenButton);
    pushKey(true, SDLK_z);
    game->update();
    EXPECT_EQ(trace.str(), "keyPressed:UISystem key=122 raw=122\nkeyPressed:btn_Screen key=122 raw=122\n");
}

TEST_F(UISystemTest, TheCarriedImageIsCentredOnThePointerAndItsOldPlaceIsRepaintedFromBelow)
{
    SDL_Surface* image = display->createSurface(50, 50);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 0xff, 0xff, 0));
    // The texture is used after the surface has been freed, and it is given back by releaseTexture
    // at the end. An id of 0 stands for no texture.
    const int texture = display->prepareTexture(image, "carried");
    SDL_FreeSurface(image);
    ASSERT_NE(texture, 0);

    ui().addChild(&screen);
    ui().setCarriedImage(texture);
    warpPointer(300, 200);
    game->refreshInput();
    game->update();

    // An image of 50 x 50 centred on (300, 200) starts 25 pixels up and left of it and covers x
    // 275 to 324 and y 175 to 224. The pixels just outside these corners must still show the
    // screen.
    EXPECT_EQ(frameAt(275, 175), kYellow);
    EXPECT_EQ(frameAt(324, 224), kYellow);
    EXPECT_EQ(frameAt(274, 175), kBlack);
    EXPECT_EQ(frameAt(275, 174), kBlack);
    EXPECT_EQ(frameAt(325, 224), kBlack);
    EXPECT_EQ(frameAt(324, 225), kBlack);
    EXPECT_EQ(frameAt(20, 20), kRed);
    EXPECT_EQ(bufferAt(300, 200), kYellow) << "the buffer holds what was presented, the image included";
    EXPECT_EQ(bufferAt(275, 175), kYellow);

    // The pointer moves: no trail at the old place.
    warpPointer(30, 30);
    game->update();
    game->update();
    EXPECT_EQ(frameAt(300, 200), kBlack);
    EXPECT_EQ(frameAt(30, 30), kYellow);
    EXPECT_EQ(bufferAt(300, 200), kBlack) << "the old place is repainted from what lies under it";
    EXPECT_EQ(bufferAt(30, 30), kYellow);

    // Passing 0 takes the image away. At (30, 30) it had covered the screen's red button, so red
    // has to come back there.
    ui().setCarriedImage(0);
    game->update();
    EXPECT_EQ(frameAt(30, 30), kRed);
    EXPECT_EQ(bufferAt(30, 30), kRed) << "the screen's own pixels come back under the image";
    display->releaseTexture(texture);
}

} // namespace

namespace {

/// The window resized to 1000 x 700 (the plane at scale 700 / 480, 33
/// device pixels of margin on the left), as the window system reports it.
void pushResize(int width, int height)
{
    // Zeroed first, so the fields not set here have a known value. SDL_PushEvent copies the event,
    // so a local variable is enough.
    SDL_Event event = {};
    event.type = SDL_VIDEORESIZE;
    event.resize.w = width;
    event.resize.h = height;
    SDL_PushEvent(&event);
}

TEST_F(UISystemTest, AResizedWindowIsRepaintedAndItsDevicePixelsReachTheWidgetsDrawnThere)
{
    ui().addChild(&screen);
    game->update();
    ASSERT_EQ(screenButton.draws, 1);
    pushResize(1000, 700);
    // The frame after the one that took the event paints.
    game->update();
    ASSERT_EQ(display->surface()->w, 1000);
    game->update();
    EXPECT_EQ(screenButton.draws, 2) << "everything is painted again, once";
    // A further frame with nothing changed must not paint the button again.
    game->update();
    EXPECT_EQ(screenButton.draws, 2);

    // The edges are taken from the mapping itself, not written as numbers, so the checks hold
    // however it rounds. Logical column 60 is the first one past the button, hence deviceX(60) - 1
    // is the button's last device pixel.
    const PlaneMapping& map = display->mapping();
    // The button covers the logical columns and rows 10 to 59.
    EXPECT_EQ(bufferAt(map.deviceX(10), map.deviceY(10)), kRed);
    EXPECT_NE(bufferAt(map.deviceX(10) - 1, map.deviceY(10)), kRed);
    EXPECT_EQ(bufferAt(map.deviceX(60) - 1, map.deviceY(60) - 1), kRed);
    EXPECT_NE(bufferAt(map.deviceX(60), map.deviceY(30)), kRed);
    trace.clear();
    // The first click is on the button's last device pixel and must arrive as (59, 59). The second
    // is one pixel further right and must miss the button.
    pushClick(map.deviceX(60) - 1, map.deviceY(60) - 1);
    pushClick(map.deviceX(60), map.deviceY(30));
    pushMotion(map.deviceX(10), map.deviceY(10), map.deviceX(10) - map.deviceX(5), 0);
    game->update();
    const std::string events = trace.str();
    EXPECT_NE(events.find("pressed:btn_Screen@59,59\n"), std::string::npos) << events;
    EXPECT_NE(events.find("clicked:btn_Screen@59,59\n"), std::string::npos) << events;
    EXPECT_EQ(events.find("btn_Screen@60,30"), std::string::npos) << "the next device pixel lies outside it";
    EXPECT_NE(events.find("@10,10"), std::string::npos) << "a motion is mapped too: " << events;
    // The game's mouse position is in logical units, while mouseDeviceX keeps the device pixel.
    EXPECT_EQ(game->mousePosition().x, map.logicalX(game->mouseDeviceX));
}

} // namespace
