/*
 * Drives progress bars built from definition text through simulated time and checks how long they
 * have grown and which pixels they fill. Setting the progress or the bound moves a target; a
 * repeating timer then lengthens the bar towards it by a pixel per tick. The tests therefore set
 * values, let time pass, run a frame and read the buffer. Positions in the definitions are
 * relative to the screen, so the pixel checks add its origin.
 */
#include "UI/ProgressBar.h"

#include "Core/Loop/Timer.h"
#include "ControlsFixture.h"
#include "UI/DialogBox.h"
#include "UI/Label.h"

#include <gtest/gtest.h>

using testing_support::ControlsFixture;
using testing_support::kBlackPixel;
using testing_support::kOrangePixel;
using testing_support::place;

namespace {

class ProgressBarTest : public ControlsFixture {
protected:
    static constexpr int kTick = ProgressBar::kCreepIntervalMs;

    /// Lets the creep timer fire ticks times, one frame per tick.
    void creep(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            advance(kTick);
    }
};

TEST_F(ProgressBarTest, KeysOfTheDefinitionSetDirectionColourBoundMarginAndLabel)
{
    struct Case {
        const char* section;
        bool vertical;
        RGBAColor colour;
        int highBound, margin;
        const char* labelName;
    };
    // Numbers of a colour may be separated by commas or blanks. Missing channels become 0 and a
    // missing alpha 255, so "7" gives 7, 0, 0, 255. A Vertical of 7 counts as true just as 1 does.
    const Case cases[] = {
        {"", false, RGBAColor{0, 0, 0, 255}, 0, 0, ""},
        {"Vertical = 1\nColor = 10, 20 30\nHighBound = 100\nMargin = 4\nLabel = lbl_Pct\n", true,
         RGBAColor{10, 20, 30, 255}, 100, 4, "lbl_Pct"},
        {"Vertical = 0\nColor = 1,2,3,4\n", false, RGBAColor{1, 2, 3, 4}, 0, 0, ""},
        {"Vertical = 7\nColor = 7\n", true, RGBAColor{7, 0, 0, 255}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        auto* bar = build<ProgressBar>("pb_Keys", c.section);
        EXPECT_EQ(bar->vertical, c.vertical);
        EXPECT_EQ(bar->colour.r, c.colour.r);
        EXPECT_EQ(bar->colour.g, c.colour.g);
        EXPECT_EQ(bar->colour.b, c.colour.b);
        EXPECT_EQ(bar->colour.a, c.colour.a);
        EXPECT_EQ(bar->highBound, c.highBound);
        EXPECT_EQ(bar->margin, c.margin);
        EXPECT_EQ(bar->labelName, c.labelName);
        EXPECT_EQ(bar->progress, 0);
        EXPECT_EQ(bar->length, 0);
        // Asserted rather than expected, because the lines below dereference the timer.
        ASSERT_NE(bar->creepTimer, nullptr);
        EXPECT_EQ(bar->creepTimer->name, "ProgressBarCreaper");
        EXPECT_EQ(bar->creepTimer->id, -1);
        EXPECT_EQ(bar->creepTimer->interval, 25);
        EXPECT_TRUE(bar->creepTimer->repeat);
        clearScreen();
    }
}

TEST_F(ProgressBarTest, AHorizontalBarCreepsLeftwardsOnePixelPerTickAndNeverShrinks)
{
    auto* bar = build<ProgressBar>("pb_Load", "Color = 255, 128, 0\nHighBound = 100\n"
                                              "Position = 100, 50, 200, 10\n");
    // The right edge is 100 + 200 = 300 and lies outside the bar, so the first column to fill is
    // right - 1.
    const int right = kScreenX + 300;
    const int top = kScreenY + 50;
    creep(4);
    EXPECT_EQ(bar->length, 0) << "no progress, no growth";
    EXPECT_EQ(bufferAt(right - 1, top), kBlackPixel);

    // 50 of 100 is half, which makes the target 100 of the bar's 200 pixels.
    bar->setProgress(50);
    creep(1);
    EXPECT_EQ(bar->length, 1);
    creep(9);
    EXPECT_EQ(bar->length, 10);
    // Paints the length just reached before the buffer is read.
    game->update();
    // A length of 10 covers the columns right - 10 to right - 1 and the rows top to top + 9. The
    // three black pixels lie one step outside: to the left, to the right and below.
    EXPECT_EQ(bufferAt(right - 10, top), kOrangePixel);
    EXPECT_EQ(bufferAt(right - 1, top + 9), kOrangePixel);
    EXPECT_EQ(bufferAt(right - 11, top), kBlackPixel);
    EXPECT_EQ(bufferAt(right, top), kBlackPixel);
    EXPECT_EQ(bufferAt(right - 1, top + 10), kBlackPixel);

    // 2.5 s in all: the target of 100 pixels is reached and held. Ticks that
    // fall behind are caught up within one frame.
    advance(90 * kTick);
    EXPECT_EQ(bar->length, 100);
    advance(20 * kTick);
    EXPECT_EQ(bar->length, 100);
    game->update();
    EXPECT_EQ(bufferAt(right - 100, top + 5), kOrangePixel);
    EXPECT_EQ(bufferAt(right - 101, top + 5), kBlackPixel);
    EXPECT_FALSE(bar->isDirty()) << "a bar that has arrived is not repainted";

    // The new target, a tenth of 200, is 20 and lies below the current length, so ten more ticks
    // change nothing.
    bar->setProgress(10);
    creep(10);
    EXPECT_EQ(bar->length, 100);
    EXPECT_EQ(bufferAt(right - 100, top + 5), kOrangePixel);

    // Destroyed with its timer pending: later ticks reach nobody.
    discard(bar);
    creep(3);
}

TEST_F(ProgressBarTest, AVerticalBarGrowsUpwardsInsideItsMargin)
{
    auto* bar = build<ProgressBar>("pb_Level", "Vertical = 1\nMargin = 5\nHighBound = 10\n"
                                               "Color = 255, 128, 0\nPosition = 100, 50, 30, 50\n");
    // Progress equal to the bound asks for the full inner length: 50 pixels of height less two
    // margins of 5 make 40, one tick for each.
    bar->setProgress(10);
    advance(40 * kTick);
    EXPECT_EQ(bar->length, 40);
    advance(10 * kTick);
    EXPECT_EQ(bar->length, 40);
    game->update();
    // The margin leaves the columns x + 5 to x + 24 and the rows y + 5 to y + 44. The orange
    // pixels are two opposite corners of that area, the black ones lie just beyond its four sides.
    const int x = kScreenX + 100;
    const int y = kScreenY + 50;
    EXPECT_EQ(bufferAt(x + 5, y + 5), kOrangePixel);
    EXPECT_EQ(bufferAt(x + 24, y + 44), kOrangePixel);
    EXPECT_EQ(bufferAt(x + 4, y + 20), kBlackPixel);
    EXPECT_EQ(bufferAt(x + 25, y + 20), kBlackPixel);
    EXPECT_EQ(bufferAt(x + 10, y + 4), kBlackPixel);
    EXPECT_EQ(bufferAt(x + 10, y + 45), kBlackPixel);

    // Zero is a special case: a bar with a lower but positive progress stays visible at its old
    // length, while this one disappears in the next frame.
    bar->setProgress(0);
    game->update();
    EXPECT_EQ(bufferAt(x + 10, y + 20), kBlackPixel) << "nothing is drawn while progress is 0";
}

TEST_F(ProgressBarTest, TheBarStopsAtItsInnerLengthWhateverTheTarget)
{
    struct Case {
        int highBound, progress;
        int length;
    };
    const Case cases[] = {
        {0, 5, 50},     // no bound: the target is endless, the bar fills
        {0, 0, 0},      // no bound and no progress: nothing grows
        {100, 300, 50}, // beyond the bound: full, never past the bar's end
        {100, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.progress << " of " << c.highBound);
        auto* bar = build<ProgressBar>("pb_Cap", "Color = 255, 128, 0\nMargin = 5\n"
                                                 "Position = 100, 50, 60, 10\n");
        bar->setHighBound(c.highBound);
        bar->setProgress(c.progress);
        // The inner length is 60 - 2 * 5 = 50, so 80 ticks are more than enough to fill the bar,
        // and a length of 50 shows the limit rather than a lack of time.
        advance(80 * kTick);
        EXPECT_EQ(bar->length, c.length);
        game->update();
        EXPECT_EQ(bufferAt(kScreenX + 99, kScreenY + 55), kBlackPixel);
        clearScreen();
    }
}

TEST_F(ProgressBarTest, TheLabelIsFoundInTheDialogAtTheFirstDraw)
{
    DialogBox dialog;
    place(dialog, "dlg_Loading", Rect{0, 0, 400, 300});
    Container plain;
    place(plain, "plain", Rect{0, 0, 400, 300});
    Label percent, other;
    percent.name = "lbl_Percent";
    other.name = "lbl_Other";
    auto* inDialog = build<ProgressBar>("pb_Dialog", "Label = lbl_Percent\nPosition = 0, 0, 50, 10\n");
    auto* wrongKind = build<ProgressBar>("pb_Wrong", "Label = pb_Dialog\nPosition = 0, 20, 50, 10\n");
    // Its label is a sibling in the same container, so the missing dialog above them is what makes
    // the search fail.
    auto* inPlain = build<ProgressBar>("pb_Plain", "Label = lbl_Other\nPosition = 0, 0, 50, 10\n");
    // The bars were put on the screen when built; they are taken off here to get their new
    // parents.
    screen.children.clear();
    // The casts give the braced list a single element type, without which the loop does not
    // compile.
    for (UIThing* child : {static_cast<UIThing*>(&percent), static_cast<UIThing*>(inDialog),
                           static_cast<UIThing*>(wrongKind)})
        dialog.addChild(child);
    plain.addChild(&other);
    plain.addChild(inPlain);
    screen.addChild(&dialog);
    screen.addChild(&plain);

    EXPECT_EQ(inDialog->label, nullptr);
    game->update();
    EXPECT_EQ(inDialog->label, &percent);
    EXPECT_EQ(wrongKind->label, nullptr) << "a control of that name that is not a label";
    EXPECT_EQ(inPlain->label, nullptr) << "outside a dialog";
    // The containers and labels are locals, so the screen must let go of them before they are
    // destroyed.
    screen.children.clear();
}

} // namespace
