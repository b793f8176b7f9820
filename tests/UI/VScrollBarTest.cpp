/*
 * Tests the vertical scroll bar: its bounds, its stepping buttons, the place of its slider and the
 * sharing of its images. Most tests build a bar from section text, click it at given heights, and
 * compare its value, the recorded adjustment events and the pixels of its three differently
 * coloured parts. The last test runs the same bar without image files.
 */
#include "UI/VScrollBar.h"

#include "ListFixture.h"
#include "TestSupport.h"
#include "UI/List.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using testing_support::EventTrace;
using testing_support::ListFixture;
using testing_support::logText;

namespace {

// In the compiled strings these are single backslashes. The display counts the users of a texture
// under these names.
const char* const kUpImage = "images\\UI\\ScrollUp.png";
const char* const kDownImage = "images\\UI\\ScrollDown.png";
const char* const kSliderImage = "images\\UI\\ScrollSlider.png";

/// Records every adjustment event: "vs_Test type=2 value=3".
class AdjustmentTrace : public AdjustmentListener {
public:
    // An event without a source is written as "?", so it shows up in a comparison and does not
    // crash the test.
    void adjustmentValueChanged(const AdjustmentEvent& event) override
    {
        out << (event.source ? event.source->name : "?") << " type=" << event.type
            << " value=" << event.value << "\n";
    }
    std::ostringstream out;
};

class VScrollBarTest : public ListFixture {
protected:
    // A bar of 10 x 50 at (400, 100): the up button down to y 110, the down
    // button from y 140, the slider moving 20 pixels between.
    VScrollBar& buildBar(const std::string& bounds)
    {
        // The bounds are appended as further lines of the section, each ending in a newline. The
        // listener is added after the bar is built, so the trace holds what happens from then on.
        VScrollBar& bar = build<VScrollBar>(&VScrollBar::createFromSection, "vs_Test",
                                            "Position = 400, 100, 10, 50\n" + bounds);
        bar.addAdjustmentListener(&adjustments);
        return bar;
    }

    void clickAt(int y, int button = SDL_BUTTON_LEFT)
    {
        // x 405 is the middle of the bar's width, so y alone chooses between up button, track and
        // down button.
        pushButton(true, 405, y, button);
        pushButton(false, 405, y, button);
        game->update();
        game->update();
    }

    int sliderTop() const
    {
        // Walks down the middle of the bar to the first pixel in the slider's colour. The result
        // counts from the bar's top, so 10 means right below the up button; -1 means no slider was
        // painted.
        for (int y = 100; y < 150; ++y)
            if (bufferAt(405, y) == kSliderColour)
                return y - 100;
        return -1;
    }

    AdjustmentTrace adjustments;
};

TEST_F(VScrollBarTest, TheBoundsComeFromTheSectionOrDefaultTo0And255InCode)
{
    VScrollBar& fromKeys = buildBar("LowBound = 2\nHighBound = 4\n");
    EXPECT_EQ(fromKeys.low, 2);
    EXPECT_EQ(fromKeys.high, 4);
    // The value starts at 0 even though the low bound is 2; reading the bounds does not pull it
    // into the range.
    EXPECT_EQ(fromKeys.value, 0);
    VScrollBar& absent = build<VScrollBar>(&VScrollBar::createFromSection, "vs_Absent", "");
    EXPECT_EQ(absent.low, 0);
    // A section without the keys gives 0 for both bounds, unlike a bar constructed in code, which
    // has 0 to 255.
    EXPECT_EQ(absent.high, 0);
    VScrollBar inCode;
    EXPECT_EQ(inCode.low, 0);
    EXPECT_EQ(inCode.high, 255);
    EXPECT_EQ(inCode.getTypeName(), "UITHing");
    EXPECT_FALSE(inCode.canFocus());
    EXPECT_EQ(inCode.adjustmentEvent.source, &inCode);
    EXPECT_EQ(inCode.adjustmentEvent.type, 2);
}

TEST_F(VScrollBarTest, TheButtonsStepWithinTheBoundsAndAlwaysNotify)
{
    VScrollBar& bar = buildBar("HighBound = 4\n");
    EventTrace mouse;
    mouse.listenTo(bar);
    game->update();
    EXPECT_EQ(bufferAt(400, 100), kUpColour);
    EXPECT_EQ(bufferAt(409, 149), kDownColour);
    EXPECT_EQ(sliderTop(), 10);

    // y 110 still counts as the up button. The value is already at the low bound and stays 0, but
    // the listener is told all the same: this is the first "value=0" in the trace.
    clickAt(110);
    EXPECT_EQ(bar.value, 0);
    clickAt(140);
    clickAt(149);
    EXPECT_EQ(bar.value, 2);
    // The slider has 20 pixels to move over a range of 4, so value 2 puts it at 10 + 20 * 2 / 4 =
    // 20, and value 4 at 30.
    EXPECT_EQ(sliderTop(), 20) << "a bar on its own repaints its slider";
    clickAt(125);
    EXPECT_EQ(bar.value, 2) << "the track does nothing";
    clickAt(145);
    clickAt(145);
    // The third of these clicks finds the value at 4 already, which gives the second "value=4" in
    // the trace.
    clickAt(145);
    EXPECT_EQ(bar.value, 4);
    EXPECT_EQ(sliderTop(), 30);
    EXPECT_EQ(adjustments.out.str(), "vs_Test type=2 value=0\nvs_Test type=2 value=1\n"
                                     "vs_Test type=2 value=2\nvs_Test type=2 value=3\n"
                                     "vs_Test type=2 value=4\nvs_Test type=2 value=4\n");
    EXPECT_EQ(clicks(mouse.str()), "") << "the left button's click is the bar's own";

    clickAt(102, SDL_BUTTON_RIGHT);
    EXPECT_EQ(bar.value, 4);
    EXPECT_EQ(clicks(mouse.str()), "clicked:vs_Test@405,102\n")
        << "other buttons as for any widget";
}

// With equal bounds there is no range to place the slider in, so it rests at the top. The short
// bar is 29 high; two buttons of 10 leave 9 pixels, one less than the slider needs, so it is left
// out.
TEST_F(VScrollBarTest, AnEmptyRangeKeepsTheSliderAtTheTopAndAShortBarHasNone)
{
    VScrollBar& empty = buildBar("LowBound = 3\nHighBound = 3\n");
    VScrollBar& shortBar = build<VScrollBar>(&VScrollBar::createFromSection, "vs_Short",
                                             "Position = 450, 100, 10, 29\nHighBound = 4\n");
    empty.value = 3;
    game->update();
    EXPECT_EQ(sliderTop(), 10);
    // The down button sits at the bottom end: 100 + 29 - 10 = 119 is its first row.
    EXPECT_EQ(bufferAt(455, 119), kDownColour);
    for (int y = 100; y < 129; ++y)
        EXPECT_NE(bufferAt(455, y), kSliderColour);
    EXPECT_EQ(shortBar.high, 4);
}

TEST_F(VScrollBarTest, BarsShareTheirImagesAndReleaseThem)
{
    const auto users = [this](const char* name) { return display->textureUsers(name); };
    auto first = std::make_unique<VScrollBar>(uiContext());
    {
        // The list brings a bar of its own, which makes two users of the same images. Leaving the
        // block destroys it and the counts fall back to 1.
        List list(uiContext());
        EXPECT_EQ(users(kUpImage), 2);
        EXPECT_EQ(list.bar.upTexture, first->upTexture);
        EXPECT_NE(first->upTexture, 0);
        EXPECT_NE(first->downTexture, first->upTexture);
        EXPECT_NE(first->sliderTexture, 0);
    }
    EXPECT_EQ(users(kUpImage), 1);
    EXPECT_EQ(users(kDownImage), 1);
    EXPECT_EQ(users(kSliderImage), 1);
    // The last user gives the images back when it is destroyed, so the counts reach 0.
    first.reset();
    EXPECT_EQ(display->textureUsers(kUpImage), 0);
    EXPECT_EQ(display->textureUsers(kDownImage), 0);
    EXPECT_EQ(display->textureUsers(kSliderImage), 0);
}

class VScrollBarWithoutImagesTest : public VScrollBarTest {
protected:
    // Leaves out the image files that the other scroll bar tests rely on.
    bool withBarImages() const override { return false; }
};

TEST_F(VScrollBarWithoutImagesTest, ImagesThatCannotBeLoadedAreLeftOut)
{
    VScrollBar& bar = buildBar("HighBound = 4\n");
    // A failed load leaves the texture id at 0 and a line in the log; building the bar still
    // succeeds.
    EXPECT_EQ(bar.upTexture, 0);
    EXPECT_EQ(bar.downTexture, 0);
    EXPECT_EQ(bar.sliderTexture, 0);
    EXPECT_NE(logText().find("Failed to load \"images\\UI\\ScrollUp.png\""), std::string::npos);
    game->update();
    // Steps of 5 rows are enough to meet both buttons and the track between them.
    for (int y = 100; y < 150; y += 5)
        EXPECT_EQ(bufferAt(405, y), ListFixture::kBlack);
    clickAt(145);
    EXPECT_EQ(bar.value, 1) << "the buttons work without their images";
}

} // namespace
