// What a frame presents: only the rectangles it painted and the pointer's
// old and new place, on real dialogs built from definitions and shown
// through real SDL events. The recording display keeps the screen as the
// presents left it, so a rectangle left out shows as a stale pixel.

#include "DialogFixture.h"

#include "Graphics/DamageList.h"
#include "UI/Button.h"
#include "UI/IniBasedDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {
namespace {

/// Two buttons far apart, with an over skin, on a screen-sized dialog.
const char* const kScreen =
    "[dlg_Frame]\nPosition = 0, 0, 640, 480\nControls = btn_A btn_B\n"
    "[btn_A]\nType = Button\nUpTexture = skn_Up\nOverTexture = skn_Over\nPosition = 100, 100, 20, 10\n"
    "[btn_B]\nType = Button\nUpTexture = skn_Up\nOverTexture = skn_Over\nPosition = 400, 300, 20, 10\n";

/// The cursor of "mouse_Dialog": 16 x 16 with its hot spot at the top-left.
const int kCursorSize = 16;

bool sameRect(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string describe(const std::vector<Rect>& rects)
{
    std::string text;
    for (const Rect& r : rects)
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) +
                "x" + std::to_string(r.h) + ") ";
    return text;
}

class FrameDamageTest : public DialogFixture {
protected:
    IniBasedDialog& shownScreen(bool withCursor)
    {
        if (withCursor)
            ui().setMouseCursor("mouse_Dialog");
        IniBasedDialog& screen = dialogFrom(kScreen, "dlg_Frame");
        screen.show();
        frames();
        return screen;
    }

    /// Runs frames until one presents or ten have not; the presents made.
    int framesUntilPresent()
    {
        const int before = display->flips;
        for (int i = 0; i < 10 && display->flips == before; ++i)
            game->update();
        return display->flips - before;
    }
};

TEST_F(FrameDamageTest, AFrameWithNothingDirtyDrawsAndPresentsNothing)
{
    shownScreen(true);
    warpPointer(300, 200);
    frames(3);
    const int presents = display->flips;
    SDL_FillRect(display->surface(), nullptr, SDL_MapRGB(display->surface()->format, 1, 2, 3));
    frames(5);
    EXPECT_EQ(display->flips, presents);
    EXPECT_EQ(bufferAt(110, 105), 0x010203u) << "nothing was drawn, not even the cursor";
    EXPECT_FALSE(ui().needsFrame(*display));
}

TEST_F(FrameDamageTest, ADirtyButtonPresentsItsRectangleOnly)
{
    IniBasedDialog& screen = shownScreen(true);
    warpPointer(300, 200);
    frames(3);
    control<Button>(screen, "btn_B")->setDirty(true);
    ASSERT_TRUE(ui().needsFrame(*display));
    ASSERT_EQ(framesUntilPresent(), 1);
    ASSERT_EQ(display->presented.size(), 1u) << describe(display->presented);
    EXPECT_TRUE(sameRect(display->presented[0], Rect{400, 300, 21, 11}))
        << "with the pixel past the edges that inclusive boxes reach: " << describe(display->presented);
    EXPECT_EQ(frameAt(405, 305), kRed);
}

TEST_F(FrameDamageTest, ACursorMovePresentsItsOldAndNewRectangles)
{
    shownScreen(true);
    warpPointer(300, 200);
    frames(3);
    EXPECT_EQ(frameAt(300, 200), kCyan) << "the cursor is on the screen";
    warpPointer(340, 230);
    ASSERT_EQ(framesUntilPresent(), 1);
    EXPECT_EQ(display->presentedArea, 2 * kCursorSize * kCursorSize) << describe(display->presented);
    bool oldPlace = false;
    bool newPlace = false;
    for (const Rect& r : display->presented) {
        oldPlace = oldPlace || sameRect(r, Rect{300, 200, kCursorSize, kCursorSize});
        newPlace = newPlace || sameRect(r, Rect{340, 230, kCursorSize, kCursorSize});
    }
    EXPECT_TRUE(oldPlace && newPlace) << describe(display->presented);
    EXPECT_EQ(frameAt(340, 230), kCyan);
    EXPECT_NE(frameAt(300, 200), kCyan) << "no trail where the pointer was";
    EXPECT_EQ(bufferAt(340, 230), kCyan) << "the buffer holds the frame as presented";
    EXPECT_NE(bufferAt(300, 200), kCyan);
}

TEST_F(FrameDamageTest, PointingAtAButtonPresentsTheCursorAndTheButtonNeverTheScreen)
{
    shownScreen(true);
    warpPointer(300, 200);
    frames(3);
    const long long pixelsBefore = display->presentedPixels;
    warpPointer(105, 103);
    const int presents = framesUntilPresent() + framesUntilPresent();
    ASSERT_GE(presents, 1);
    EXPECT_EQ(frameAt(101, 101), kYellow) << "the button shows its over skin";
    EXPECT_EQ(frameAt(105, 103), kCyan) << "under the cursor";
    EXPECT_NE(frameAt(300, 200), kCyan);
    DamageList expected(640, 480);
    for (const Rect& r : {Rect{300, 200, kCursorSize, kCursorSize}, Rect{105, 103, kCursorSize, kCursorSize},
                          Rect{100, 100, 21, 11}})
        expected.add(r);
    EXPECT_LE(display->presentedPixels - pixelsBefore, expected.pixels() * presents);
    EXPECT_LT(display->presentedPixels - pixelsBefore, 640 * 480 / 100);
}

TEST_F(FrameDamageTest, AFocusedControlUnderASiblingStaysUnderIt)
{
    // The lower box turns blue with the focus; the upper one, added last,
    // overlaps its right half and must stay drawn over it.
    IniBasedDialog& screen = dialogFrom(
        "[dlg_Overlap]\nPosition = 0, 0, 640, 480\nControls = btn_Lower btn_Upper\n"
        "[btn_Lower]\nType = Button\nUpTexture = skn_Up\nFocusTexture = skn_Focus\nPosition = 100, 100, 20, 10\n"
        "[btn_Upper]\nType = Button\nUpTexture = skn_Over\nPosition = 110, 105, 20, 10\n",
        "dlg_Overlap");
    screen.show();
    frames();
    ASSERT_EQ(frameAt(115, 107), kYellow);
    ASSERT_EQ(frameAt(102, 102), kRed);

    pushClick(102, 102);
    frames();
    ASSERT_EQ(ui().focusHandler.focusedWidget(), control<Button>(screen, "btn_Lower"));
    for (const auto& [x, y] : {std::pair{102, 102}, {109, 109}, {115, 104}})
        EXPECT_EQ(frameAt(x, y), kBlue) << "the lower box shows its focus at " << x << "," << y;
    for (const auto& [x, y] : {std::pair{110, 105}, {119, 109}, {129, 114}})
        EXPECT_EQ(frameAt(x, y), kYellow) << "the upper box stays on top at " << x << "," << y;
    EXPECT_EQ(bufferAt(115, 107), kYellow);
}

TEST_F(FrameDamageTest, AnAnimatedSkinPresentsAtItsFrameRateAndNoFaster)
{
    IniBasedDialog& screen =
        dialogFrom("[dlg_Blink]\nPosition = 0, 0, 640, 480\nControls = btn_Blink\n"
                   "[btn_Blink]\nType = Button\nUpTexture = skn_Blink\nPosition = 50, 50, 20, 10\n",
                   "dlg_Blink");
    screen.show();
    frames();
    const int presents = display->flips;
    std::vector<std::uint32_t> shown;
    // One second in frames of 5 ms: skn_Blink turns at 10 frames a second.
    for (int frame = 0; frame < 200; ++frame) {
        now += 5;
        game->update();
        if (shown.empty() || shown.back() != frameAt(55, 55))
            shown.push_back(frameAt(55, 55));
    }
    // The frame that the last turn asked for.
    game->update();
    if (shown.back() != frameAt(55, 55))
        shown.push_back(frameAt(55, 55));
    EXPECT_EQ(display->flips - presents, 10);
    EXPECT_EQ(shown.size(), 11u) << "every present shows the next frame of the skin";
}

} // namespace
} // namespace testing_support
