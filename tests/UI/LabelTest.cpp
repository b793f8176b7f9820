/*
 * Checks where a label draws its text by reading pixels back from the frame buffer. Each test
 * builds a label from INI text, runs game->update() to draw it and then probes single pixels. The
 * text mixes a white glyph with a green one, so a pixel's colour tells which part of the text lies
 * there. Logged errors and the depth of the display's clip stack are checked the same way, after
 * an update.
 */
#include "UI/Label.h"

#include "ControlsFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using testing_support::ColourBox;
using testing_support::ControlsFixture;
using testing_support::kBlackPixel;
using testing_support::kGreenPixel;
using testing_support::kWhitePixel;
using testing_support::logText;

namespace {

// "!\"" in fnt_Label: 4 white columns, then 6 green ones.
const char* const kText = "Text = !\"\n";
const int kTextWidth = 10;

class LabelTest : public ControlsFixture {
protected:
    /// The text's top-left ink pixel is at (x, y) and nothing of it lies
    /// above or left of it.
    void expectTextAt(int x, int y)
    {
        // With x = 10, white is expected in column 10 and green in column 19, the last of the ten,
        // while columns 9 and 20 must be black. A shift by one pixel in any direction therefore
        // fails.
        EXPECT_EQ(bufferAt(x, y), kWhitePixel);
        EXPECT_EQ(bufferAt(x - 1, y), kBlackPixel);
        EXPECT_EQ(bufferAt(x, y - 1), kBlackPixel);
        EXPECT_EQ(bufferAt(x + kTextWidth - 1, y + kInkRows - 1), kGreenPixel);
        EXPECT_EQ(bufferAt(x + kTextWidth, y), kBlackPixel);
        EXPECT_EQ(bufferAt(x, y + kInkRows), kBlackPixel);
    }
};

TEST_F(LabelTest, JustificationPlacesTheTextInsideTheRectangle)
{
    // The label covers (140, 80) to (199, 99) on the screen: 60 x 20.
    const int left = kScreenX + 100;
    const int top = kScreenY + 50;
    struct Case {
        const char* keys;
        int hJust, vJust;
        int x, y;
    };
    // Keywords are matched with their exact case: "center" and "bottom" leave the value at 0,
    // which is left or top. Centring gives 60 / 2 - 10 / 2 = 25 pixels from the left edge, right
    // alignment 60 - 10 = 50.
    const Case cases[] = {
        {"", 0, 0, left, top},
        {"HJust = Center\nVJust = Middle\n", 1, 1, left + 30 - 5, top + 4},
        {"HJust = Right\nVJust = Bottom\n", 2, 2, left + 60 - kTextWidth, top + 20 - kFontHeight},
        {"HJust = center\nVJust = middle\n", 0, 0, left, top},
        {"HJust = Left\nVJust = Top\n", 0, 0, left, top},
        {"HJust = Right\nVJust = bottom\n", 2, 0, left + 60 - kTextWidth, top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Label* label = build<Label>("lbl_Title", std::string(c.keys) + kText +
                                                     "Font = fnt_Label\n"
                                                     "Position = 100, 50, 60, 20\n");
        EXPECT_EQ(label->hJust, c.hJust);
        EXPECT_EQ(label->vJust, c.vJust);
        game->update();
        expectTextAt(c.x, c.y);
        clearScreen();
    }
}

TEST_F(LabelTest, TextWiderThanARightAlignedLabelIsCutAtItsLeftEdge)
{
    // 6 pixels wide: the text starts 4 pixels left of the label, so only
    // the green glyph shows.
    build<Label>("lbl_Narrow", std::string(kText) +
                                   "Font = fnt_Label\nHJust = Right\nPosition = 100, 50, 6, 20\n");
    // Drawn after the label, outside it: the label's clipping is undone.
    ColourBox after("after", Rect{0, 0, 10, 10}, kWhitePixel);
    // The box lives on the stack, so it has to be taken off the screen again before the test
    // returns.
    screen.addChild(&after);
    game->update();
    const int left = kScreenX + 100;
    const int top = kScreenY + 50;
    EXPECT_EQ(bufferAt(left - 1, top), kBlackPixel);
    // The white glyph would cover left - 4 to left - 1, so black here shows that it was clipped.
    EXPECT_EQ(bufferAt(left - 4, top), kBlackPixel);
    EXPECT_EQ(bufferAt(left, top), kGreenPixel);
    EXPECT_EQ(bufferAt(left + 5, top + kInkRows - 1), kGreenPixel);
    EXPECT_EQ(bufferAt(left + 6, top), kBlackPixel);
    EXPECT_EQ(bufferAt(kScreenX, kScreenY), kWhitePixel);
    EXPECT_EQ(display->clipStack.size(), 1u);
    screen.removeChild(&after);
}

TEST_F(LabelTest, ALabelWithoutAFontLogsItsNameAtEveryRepaintAndDrawsNothing)
{
    Label* label = build<Label>("lbl_Orphan", std::string(kText) + "Position = 100, 50, 60, 20\n");
    game->update();
    const std::string line = " - *Error: lbl_Orphan has no font\n";
    // The whole log is kept, so the comparison after the second update also catches any other line
    // that a clean label might add.
    const std::string once = logText();
    EXPECT_NE(once.find(line), std::string::npos);
    for (int x = kScreenX + 100; x < kScreenX + 160; x += 3)
        EXPECT_EQ(bufferAt(x, kScreenY + 55), kBlackPixel);

    game->update();
    EXPECT_EQ(logText(), once) << "a clean label is not repainted";
    label->setText("again");
    game->update();
    const std::string twice = logText();
    // The search starts one character past the first match and so succeeds only if the line was
    // logged a second time.
    EXPECT_NE(twice.find(line, once.find(line) + 1), std::string::npos);
    EXPECT_EQ(display->clipStack.size(), 1u);
}

// "!!" covers columns 0 to 7 and the new text only columns 0 to 5. Column 7 can turn black only if
// the background is restored before the new text is drawn.
TEST_F(LabelTest, ANewTextIsDrawnOverTheSavedBackground)
{
    Label* label =
        build<Label>("lbl_Moves", "Text = !!\nFont = fnt_Label\nPosition = 100, 50, 60, 20\n");
    game->update();
    const int left = kScreenX + 100;
    const int top = kScreenY + 50;
    EXPECT_EQ(bufferAt(left + 7, top), kWhitePixel);
    label->setText("\"");
    game->update();
    EXPECT_EQ(bufferAt(left + 5, top), kGreenPixel);
    EXPECT_EQ(bufferAt(left + 7, top), kBlackPixel) << "the old text is gone";
}

} // namespace
