/*
 * Drives a horizontal slider through definition keys, direct calls, real key events and real
 * pointer events, then checks its value, its drawn knob and what its listeners hear. Steps by key
 * or by call report at once, while changes by pointer start a timer and report when it fires.
 * Input is only queued by the push helpers, so a frame must run before its effect can be checked.
 * The recorded adjustments build up over a test, so each expected string holds the whole history
 * since the start or the last clear.
 */
#include "UI/HSlider.h"

#include "Core/Loop/Timer.h"
#include "ControlsFixture.h"

#include <gtest/gtest.h>

using testing_support::AdjustmentTrace;
using testing_support::ControlsFixture;
using testing_support::EventTrace;
using testing_support::kBlackPixel;
using testing_support::kRedPixel;

namespace {

// Shares one recorder and the screen coordinates of the slider's box. With 200 pixels over
// 0...100, two pixels of pointer travel are one unit.
class HSliderTest : public ControlsFixture {
protected:
    /// A slider of 200 x 10 pixels at (140, 130) on the screen over 0...100
    /// with the red knob, heard by trace.
    HSlider* volumeSlider()
    {
        auto* slider = build<HSlider>("hs_Volume", "LowBound = 0\nHighBound = 100\n"
                                                   "SliderSkin = skn_Knob\n"
                                                   "Position = 100, 100, 200, 10\n");
        slider->addAdjustmentListener(&adjustments);
        return slider;
    }

    // Definition positions are relative to the dialog, pixels and pointer events to the screen.
    // The row 105 lies inside the ten rows from 100 to 109.
    static constexpr int kLeft = kScreenX + 100;
    static constexpr int kMiddleY = kScreenY + 105;
    AdjustmentTrace adjustments;
};

TEST_F(HSliderTest, KeysOfTheDefinitionSetBoundsStepAndKnob)
{
    struct Case {
        const char* section;
        int low, high, unitsPerTick;
        bool knob;
    };
    // A definition without bounds gives 0...0, unlike a slider made in code, which ends at 255. A
    // step below 1 becomes 1, and a skin that can't be found leaves the knob unset.
    const Case cases[] = {
        {"", 0, 0, 1, false},
        {"LowBound = 10\nHighBound = 90\nUnitsPerTick = 5\nSliderSkin = skn_Knob\n", 10, 90, 5, true},
        {"UnitsPerTick = 0\n", 0, 0, 1, false},
        {"UnitsPerTick = -3\nHighBound = 255\n", 0, 255, 1, false},
        {"SliderSkin = skn_Missing\n", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        auto* slider = build<HSlider>("hs_Keys", c.section);
        EXPECT_EQ(slider->low, c.low);
        EXPECT_EQ(slider->high, c.high);
        EXPECT_EQ(slider->unitsPerTick, c.unitsPerTick);
        EXPECT_EQ(slider->knobSkin.isSet(), c.knob);
        EXPECT_EQ(slider->getValue(), 0);
        EXPECT_FALSE(slider->mouseEnabled);
        clearScreen();
    }

    HSlider inCode;
    EXPECT_EQ(inCode.low, 0);
    EXPECT_EQ(inCode.high, 255);
    EXPECT_EQ(inCode.unitsPerTick, 1);
    // The event points back at its own slider, so listeners can tell who sent it.
    EXPECT_EQ(inCode.adjustmentEvent.source, &inCode);
    EXPECT_EQ(inCode.adjustmentEvent.type, 2);
}

TEST_F(HSliderTest, StepsStopAtTheBoundsAndOnlyAChangeIsReported)
{
    auto* slider = build<HSlider>("hs_Volume", "HighBound = 255\nUnitsPerTick = 10\n");
    slider->addAdjustmentListener(&adjustments);
    AdjustmentTrace second;
    slider->addAdjustmentListener(&second);
    slider->addAdjustmentListener(&second);
    slider->setValue(250);
    // This frame clears the dirty flag, so the check after the step sees only what the step itself
    // set.
    game->update();
    EXPECT_FALSE(slider->isDirty());
    EXPECT_EQ(adjustments.str(), "") << "setValue tells nobody";

    // 250 + 10 would be 260, so the step is cut to the upper bound and still reported, because the
    // value changed.
    slider->increment();
    EXPECT_EQ(slider->getValue(), 255);
    EXPECT_TRUE(slider->isDirty());
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=255\n");
    EXPECT_EQ(second.str(), adjustments.str()) << "told once however often it was added";
    game->update();

    slider->increment();
    EXPECT_EQ(slider->getValue(), 255);
    EXPECT_FALSE(slider->isDirty());
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=255\n") << "nothing at the top";

    // 255 steps to 245, then 4 is set silently, the next step would reach -6 and stops at 0, and
    // the last one changes nothing. That makes two new reports.
    slider->decrement();
    slider->setValue(4);
    slider->decrement();
    slider->decrement();
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=255\n"
                                 "hs_Volume type=2 value=245\n"
                                 "hs_Volume type=2 value=0\n")
        << "nothing at the bottom";

    // One removal is enough although the listener was added twice: the step from 0 to 10 that
    // follows doesn't reach it.
    slider->removeAdjustmentListener(&second);
    slider->increment();
    EXPECT_EQ(second.str(), "hs_Volume type=2 value=255\nhs_Volume type=2 value=245\n"
                            "hs_Volume type=2 value=0\n");
}

TEST_F(HSliderTest, TheArrowsStepAFocusedSliderThroughRealKeys)
{
    auto* slider = build<HSlider>("hs_Volume", "HighBound = 100\nUnitsPerTick = 10\n");
    slider->addAdjustmentListener(&adjustments);
    slider->setValue(50);
    // Tab gives the slider the focus, which the arrow keys depend on.
    pushKey(true, SDLK_TAB);
    game->update();
    ASSERT_TRUE(slider->hasFocus());
    // Right and Up add a step, Left and Down take one off: 50, 60, 70, 60, 50, 40. All five are
    // handled in one frame, each with its own report.
    for (SDLKey key : {SDLK_RIGHT, SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_DOWN})
        pushKey(true, key);
    game->update();
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=60\nhs_Volume type=2 value=70\n"
                                 "hs_Volume type=2 value=60\nhs_Volume type=2 value=50\n"
                                 "hs_Volume type=2 value=40\n");
}

TEST_F(HSliderTest, TheKnobSitsInProportionToTheValueCountedFromZero)
{
    struct Case {
        int low, high, value, width;
        int offset;
    };
    // The offset is value * (width - knob width) / (high - low), rounded down, with a 20 pixel
    // knob: 2 * 180 / 7 gives 51. The low bound isn't subtracted from the value, so 100 in
    // 50...150 sits at 180, not 90. An empty range puts the knob at 0 instead of dividing by zero.
    const Case cases[] = {
        {0, 100, 50, 200, 90},   {0, 100, 0, 200, 0},   {0, 100, 100, 200, 180},
        {50, 150, 100, 200, 180}, {0, 7, 2, 200, 51},    {0, 0, 7, 200, 0},
        {5, 5, 5, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << ".." << c.high << " at " << c.value);
        auto* slider = build<HSlider>(
            "hs_Knob", "LowBound = " + std::to_string(c.low) + "\nHighBound = " +
                           std::to_string(c.high) + "\nSliderSkin = skn_Knob\nPosition = 100, 100, " +
                           std::to_string(c.width) + ", 10\n");
        slider->setValue(c.value);
        game->update();
        const int knob = kLeft + c.offset;
        // Red at both ends and black just beyond them pins the knob's place and width to the
        // pixel.
        EXPECT_EQ(bufferAt(knob, kScreenY + 100), kRedPixel);
        EXPECT_EQ(bufferAt(knob + kKnobWidth - 1, kScreenY + 109), kRedPixel);
        EXPECT_EQ(bufferAt(knob - 1, kScreenY + 100), kBlackPixel);
        EXPECT_EQ(bufferAt(knob + kKnobWidth, kScreenY + 100), kBlackPixel);
        clearScreen();
    }

    build<HSlider>("hs_NoKnob", "HighBound = 100\nPosition = 100, 100, 200, 10\n");
    game->update();
    // Steps of 5 are narrower than the knob, so one drawn anywhere would be hit.
    for (int x = kLeft; x < kLeft + 200; x += 5)
        EXPECT_EQ(bufferAt(x, kMiddleY), kBlackPixel);
}

TEST_F(HSliderTest, WithoutMouseControlTheSliderIgnoresThePointer)
{
    HSlider* slider = volumeSlider();
    EventTrace trace;
    slider->addMouseListener(&trace);
    pushMotion(kLeft + 150, kMiddleY);
    pushClick(kLeft + 150, kMiddleY);
    pushButton(true, kLeft + 50, kMiddleY);
    pushMotion(kLeft + 60, kMiddleY);
    pushButton(false, kLeft + 60, kMiddleY);
    game->update();
    // Far longer than the 100 ms wait, so a late report would show up too.
    advance(500);
    EXPECT_EQ(slider->getValue(), 0);
    EXPECT_EQ(slider->adjustTimer, nullptr);
    EXPECT_EQ(adjustments.str(), "");
    EXPECT_EQ(UIThing::hoveredWidget, nullptr) << "no hover";
    EXPECT_EQ(trace.str().find("clicked"), std::string::npos);
    EXPECT_EQ(trace.str().find("moved"), std::string::npos);
}

TEST_F(HSliderTest, WithMouseControlTheListenersHearTheLastChange100msLater)
{
    HSlider* slider = volumeSlider();
    // Off by default even for a slider built from a definition.
    slider->mouseEnabled = true;
    EventTrace trace;
    slider->addMouseListener(&trace);

    pushClick(kLeft + 100, kMiddleY);
    game->update();
    // The pointer maps over the full width, not the knob's travel: 100 * 100 / 200 is 50.
    EXPECT_EQ(slider->getValue(), 50);
    // The frame that took the click leaves the slider dirty; the knob's new place is checked after
    // more frames.
    EXPECT_TRUE(slider->isDirty());
    ASSERT_NE(slider->adjustTimer, nullptr);
    EXPECT_EQ(slider->adjustTimer->name, "HSlider::AdjustTimer");
    EXPECT_EQ(slider->adjustTimer->id, -1);
    EXPECT_EQ(slider->adjustTimer->interval, 100);
    EXPECT_FALSE(slider->adjustTimer->repeat);
    advance(99);
    EXPECT_EQ(adjustments.str(), "");
    advance(1);
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=50\n");
    // The pointer is null again once the timer has fired, so it is set only while a report waits.
    EXPECT_EQ(slider->adjustTimer, nullptr);
    EXPECT_EQ(trace.str().find("clicked"), std::string::npos) << "the left click is the slider's";
    EXPECT_EQ(bufferAt(kLeft + 90, kScreenY + 100), kRedPixel);

    // Dragging: every change restarts the wait, so only the last one is told.
    adjustments.clear();
    pushButton(true, kLeft + 20, kMiddleY);
    pushMotion(kLeft + 60, kMiddleY, 0, 0, SDL_BUTTON_LMASK);
    game->update();
    EXPECT_EQ(slider->getValue(), 30);
    pushMotion(kLeft + 160, kMiddleY, 0, 0, SDL_BUTTON_LMASK);
    // The motion is handled during this advance, which restarts the wait. At 120 ms the first wait
    // would be over, yet nothing is told until 160 ms.
    advance(60);
    EXPECT_EQ(slider->getValue(), 80);
    advance(60);
    EXPECT_EQ(adjustments.str(), "") << "the first wait was cancelled";
    advance(40);
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=80\n");
    pushButton(false, kLeft + 160, kMiddleY);
    pushMotion(kLeft + 10, kMiddleY);
    advance(200);
    EXPECT_EQ(slider->getValue(), 80) << "moving without the button held changes nothing";
    pushMotion(kLeft + 30, kMiddleY, 0, 0, SDL_BUTTON_RMASK);
    advance(200);
    EXPECT_EQ(slider->getValue(), 80) << "only the left button drags";
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=80\n");
    EXPECT_EQ(UIThing::hoveredWidget, slider);

    // A left press here would set 90.
    pushButton(true, kLeft + 180, kMiddleY, SDL_BUTTON_RIGHT);
    pushButton(false, kLeft + 180, kMiddleY, SDL_BUTTON_RIGHT);
    advance(200);
    EXPECT_EQ(slider->getValue(), 80);
    EXPECT_NE(trace.str().find("clicked:hs_Volume"), std::string::npos)
        << "other buttons are handled as by any widget";

    // A slider destroyed while a notification waits leaves no timer behind.
    pushClick(kLeft + 40, kMiddleY);
    game->update();
    ASSERT_NE(slider->adjustTimer, nullptr);
    discard(slider);
    // A timer left behind would fire in this time and add a report of 20.
    advance(200);
    EXPECT_EQ(adjustments.str(), "hs_Volume type=2 value=80\n");
}

} // namespace
