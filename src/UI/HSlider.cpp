/*
 * Keeps one integer value and moves it along two paths that differ in when the listeners hear of
 * it. Arrow keys go through keyPressed to increment or decrement, which clamp, update the label
 * and notify at once. Left-button mouse events all end in followPointer, which turns the pointer's
 * position into a value and starts a timer; onTimer then notifies. adjustTimer links the two
 * halves of the mouse path and is non-null only while such a notification is waiting. setValue
 * takes neither path and notifies nobody.
 */
#include "UI/HSlider.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/Timer.h"
#include "UI/Container.h"
#include "Graphics/Display.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kLowBoundKey = "LowBound";
const char* const kHighBoundKey = "HighBound";
const char* const kSliderSkinKey = "SliderSkin";
const char* const kUnitsPerTickKey = "UnitsPerTick";
const char* const kTrackSkinKey = "TrackSkin";
const char* const kMouseEnabledKey = "MouseEnabled";
const char* const kValueLabelKey = "ValueLabel";
const char* const kAdjustTimerName = "HSlider::AdjustTimer";
const int kAdjustTimerId = -1;
const int kLeftButton = 1;

} // namespace

HSlider::HSlider()
{
    // Source and type are set once here; notifyListeners reuses the same event object and changes
    // only its value.
    adjustmentEvent.source = this;
    adjustmentEvent.type = kAdjustmentType;
}

HSlider::~HSlider()
{
    // The timer was created with this slider as its listener, so a pending one is cancelled before
    // the slider is gone.
    if (adjustTimer)
        adjustTimer->cancelled = true;
    adjustTimer = nullptr;
    knobSkin.removeListener(this);
    trackSkin.removeListener(this);
    adjustmentListeners.clear();
}

UIThing* HSlider::createFromSection(IniSection& section, const UIContext& context)
{
    auto* slider = new HSlider;
    slider->setContext(context);
    // atoi gives 0 for an empty string, so a section without bounds replaces the default 0 to 255
    // with an empty range.
    slider->setRange(std::atoi(section.value(kLowBoundKey).c_str()),
                     std::atoi(section.value(kHighBoundKey).c_str()));
    const std::string skinName = section.value(kSliderSkinKey);
    if (!skinName.empty())
        slider->setKnobSkin(skinName);
    const std::string trackName = section.value(kTrackSkinKey);
    if (!trackName.empty())
        slider->setTrackSkin(trackName);
    const std::string units = section.value(kUnitsPerTickKey);
    // Text that is not a number gives 0, which setUnitsPerTick raises to 1.
    slider->setUnitsPerTick(units.empty() ? 1 : std::atoi(units.c_str()));
    slider->mouseEnabled = std::atoi(section.value(kMouseEnabledKey).c_str()) == 1;
    slider->setValueLabel(section.value(kValueLabelKey));
    return slider;
}

void HSlider::setKnobSkin(const std::string& assetName)
{
    setSkin(knobSkin, assetName);
}

void HSlider::setTrackSkin(const std::string& assetName)
{
    setSkin(trackSkin, assetName);
}

void HSlider::setSkin(SharedSkinHandle& skin, const std::string& assetName)
{
    // The registration must be withdrawn before the handle is overwritten, since the old skin can
    // no longer be reached through it afterwards.
    if (skin.isSet())
        skin.removeListener(this);
    AssetManager* assets = context().assets;
    // Without an asset manager the handle becomes empty, so the previous image disappears instead
    // of staying.
    skin = assets ? assets->getSkin(assetName) : SharedSkinHandle();
    if (skin.isSet())
        skin.addListener(this);
    setDirty(true);
}

void HSlider::setRange(int newLow, int newHigh)
{
    low = newLow;
    high = newHigh;
}

void HSlider::setValue(int newValue)
{
    value = newValue;
    showValue();
}

void HSlider::setValueLabel(const std::string& labelName)
{
    valueLabelName = labelName;
    showValue();
}

std::string HSlider::percentText() const
{
    if (high == low)
        return "0%";
    const double share = static_cast<double>(value - low) / (high - low);
    // Adding 0.5 before the truncation rounds to the nearest percent: 2 in a range of 0 to 3 gives
    // 66.67, then 67.17, and shows "67%".
    return std::to_string(static_cast<int>(share * 100 + 0.5)) + "%";
}

void HSlider::showValue()
{
    if (valueLabelName.empty() || !parent)
        return;
    UIThing* label = parent->findChildByName(valueLabelName);
    // A slider that names itself as its label is left alone, and the text is set only when it
    // differs.
    if (label && label != this && label->getText() != percentText())
        label->setText(percentText());
}

int HSlider::getValue() const
{
    return value;
}

void HSlider::setUnitsPerTick(int units)
{
    unitsPerTick = std::max(units, 1);
}

void HSlider::addAdjustmentListener(AdjustmentListener* listener)
{
    if (listener)
        adjustmentListeners.add(listener);
}

void HSlider::removeAdjustmentListener(AdjustmentListener* listener)
{
    adjustmentListeners.remove(listener);
}

void HSlider::increment()
{
    // A value above high, which setValue can store, also returns here, so a step up never pulls it
    // down. Below high the step is cut: 250 with a step of 10 and high 255 becomes 255.
    if (value >= high)
        return;
    // Widened so that a step near the int limit cannot overflow.
    value = static_cast<int>(std::min<long long>(static_cast<long long>(value) + unitsPerTick, high));
    setDirty(true);
    showValue();
    notifyListeners();
}

void HSlider::decrement()
{
    if (value <= low)
        return;
    value = static_cast<int>(std::max<long long>(static_cast<long long>(value) - unitsPerTick, low));
    setDirty(true);
    showValue();
    // A mouse notification still waiting is not cancelled by a step; when it fires it reports the
    // value of that moment.
    notifyListeners();
}

void HSlider::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    if (trackSkin.isSet())
        trackSkin.draw(display, area.x, area.y, false);
    if (!knobSkin.isSet())
        return;
    int offset = 0;
    // Equal bounds leave no range to divide by: the knob stays at the left.
    if (high != low) {
        // The knob's width is taken off the travel because the offset places its left edge: a
        // slider 120 wide with a knob 20 wide has 100 pixels to move in.
        const int knobWidth = display.textureSize(knobSkin.currentTexture()).width;
        offset = static_cast<int>(static_cast<double>(value) / (high - low) * (area.w - knobWidth));
    }
    knobSkin.draw(display, area.x + offset, area.y, false);
}

void HSlider::mousePressed(const MouseEvent& event)
{
    if (!mouseEnabled)
        return;
    if (event.button == kLeftButton) {
        // The drag goes on wherever the pointer goes until the release.
        capturePointer();
        followPointer(event);
    } else {
        UIThing::mousePressed(event);
    }
}

bool HSlider::takesArrowKeys() const
{
    return true;
}

void HSlider::keyPressed(const KeyEvent& event)
{
    if (enabled) {
        if (event.key == SDLK_LEFT || event.key == SDLK_DOWN)
            decrement();
        else if (event.key == SDLK_RIGHT || event.key == SDLK_UP)
            increment();
    }
    // The base class gets every key, including the arrows already used above and those ignored
    // while disabled.
    UIThing::keyPressed(event);
}

void HSlider::mouseClicked(const MouseEvent& event)
{
    if (!mouseEnabled)
        return;
    if (event.button == kLeftButton)
        followPointer(event);
    else
        UIThing::mouseClicked(event);
}

void HSlider::mouseMoved(const MouseEvent& event)
{
    if (!mouseEnabled)
        return;
    UIThing::mouseMoved(event);
    // buttons is a bit mask, unlike the button number of a press, so SDL_BUTTON turns the number
    // into its bit.
    if (event.buttons & SDL_BUTTON(kLeftButton))
        followPointer(event);
}

void HSlider::followPointer(const MouseEvent& event)
{
    const Rect area = getAbsoluteRect();
    // The scaling below divides by the width less one, which must not be zero.
    if (area.w <= 1)
        return;
    // The last column of the slider stands for high, so that a drag can
    // reach both ends.
    const int offset = std::clamp(event.x - area.x, 0, area.w - 1);
    // With bounds 0 and 100 and a width of 201, offset 51 gives 25.5, rounded to 26, and the last
    // offset, 200, gives exactly 100.
    const int under = low + static_cast<int>(static_cast<double>(high - low) * offset / (area.w - 1) + 0.5);
    // An unchanged value leaves a running timer alone, so holding the pointer still lets the delay
    // run out.
    if (under == value)
        return;
    value = under;
    showValue();
    // Each change replaces the waiting timer, so a drag whose changes come faster than the delay
    // yields one notification, after the last of them.
    if (adjustTimer)
        adjustTimer->cancelled = true;
    adjustTimer = createTimer(kAdjustTimerName, kAdjustTimerId, kAdjustDelayMs, this, 0, false);
    setDirty(true);
}

void HSlider::onTimer(Timer* /*timer*/)
{
    if (!adjustTimer)
        return;
    // The timer service frees the one-shot record after this call.
    adjustTimer = nullptr;
    notifyListeners();
}

void HSlider::frameChanged()
{
    setDirty(true);
}

void HSlider::notifyListeners()
{
    adjustmentEvent.value = value;
    adjustmentListeners.notify(&AdjustmentListener::adjustmentValueChanged, adjustmentEvent);
}

