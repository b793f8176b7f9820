#pragma once

#include "Core/ListenerSet.h"
#include "Core/Loop/TimerListener.h"
#include "Graphics/SharedSkinHandle.h"
#include "Graphics/SkinListener.h"
#include "UI/AdjustmentListener.h"
#include "UI/UIThing.h"

#include <string>

class IniSection;
struct Timer;

/// A horizontal value control: a knob image placed along the slider's width
/// in proportion to an integer value between two bounds. The value changes
/// through increment and decrement, which tell the adjustment listeners at
/// once, by the arrow keys while the slider has the focus, and, when
/// mouseEnabled is set, by pressing, clicking or dragging with the left
/// button, which tells them 100 ms after the last change. A slider with a
/// value label shows its value there as a percentage of its range.
class HSlider : public UIThing, public TimerListener, public SkinListener {
public:
    HSlider();
    /// Cancels a pending notification and stops listening to the knob skin.
    ~HSlider() override;

    /// A slider with "LowBound" and "HighBound" (0 when absent), the knob
    /// skin "SliderSkin" (none when empty), "UnitsPerTick" (1 when absent
    /// or below 1), the track skin "TrackSkin" (none when empty), mouse
    /// control when "MouseEnabled" is 1 and the value label "ValueLabel"
    /// (none when empty).
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// Takes the asset manager's skin for the name, listening to it while it
    /// is set, and marks the slider dirty. An unknown name leaves no knob.
    void setKnobSkin(const std::string& assetName);
    /// The image drawn under the knob at the slider's top-left corner, set
    /// like the knob; an unknown name leaves no track.
    void setTrackSkin(const std::string& assetName);
    void setRange(int low, int high);
    /// Stores the value as given and shows it on the value label; the slider
    /// is not repainted and nobody is told.
    void setValue(int value);
    int getValue() const;
    /// The step of increment and decrement; values below 1 become 1.
    void setUnitsPerTick(int units);
    /// Listeners are not owned; a listener added twice is told once.
    void addAdjustmentListener(AdjustmentListener* listener);
    void removeAdjustmentListener(AdjustmentListener* listener);

    /// One step up, at most to high: repaints and tells the listeners. At
    /// high nothing happens.
    void increment();
    /// One step down, at least to low: repaints and tells the listeners. At
    /// low nothing happens.
    void decrement();

    /// The track, then the knob with its top-left corner at value / (high -
    /// low) of the slider's width less the knob's, counted from value 0.
    void draw(Display& display) override;
    /// With mouseEnabled, a left press sets the value under the pointer and
    /// holds the pointer until the release, so that a drag past either end
    /// reaches the bound.
    void mousePressed(const MouseEvent& event) override;
    /// With mouseEnabled, a left click sets the value under the pointer and
    /// other buttons are handled as by any widget; without it the slider
    /// ignores clicks.
    void mouseClicked(const MouseEvent& event) override;
    /// With mouseEnabled, tracks the hovered widget as any widget does and,
    /// while the left button is held, sets the value under the pointer;
    /// without it the slider ignores the pointer.
    void mouseMoved(const MouseEvent& event) override;
    /// While focused: left and down decrement, right and up increment; then
    /// as any widget.
    void keyPressed(const KeyEvent& event) override;
    /// The arrows move the value.
    bool takesArrowKeys() const override;

    /// The name of a label beside the slider, a sibling in the same parent,
    /// that shows the value as "50%"; empty for none.
    void setValueLabel(const std::string& labelName);
    /// The value as a whole percentage of the range, "0%" for an empty range.
    std::string percentText() const;

    // TimerListener
    /// The delayed notification of a mouse-driven change.
    void onTimer(Timer* timer) override;

    // SkinListener
    void frameChanged() override;

    /// Lets the slider follow the mouse; off unless code turns it on.
    bool mouseEnabled = false;
    int low = 0;
    int high = 255;
    int value = 0;
    int unitsPerTick = 1;
    SharedSkinHandle knobSkin;
    SharedSkinHandle trackSkin;
    /// The pending notification of a mouse-driven change, null when none.
    Timer* adjustTimer = nullptr;
    AdjustmentEvent adjustmentEvent;
    zel::ListenerSet<AdjustmentListener> adjustmentListeners;
    std::string valueLabelName;

    /// How long after a mouse-driven change the listeners are told.
    static constexpr int kAdjustDelayMs = 100;
    /// The type every slider event carries.
    static constexpr int kAdjustmentType = 2;

private:
    /// Tells every listener the value, over a copy of the set.
    void notifyListeners();
    /// Moves the value to the one under the pointer and restarts the
    /// notification timer when it differs.
    void followPointer(const MouseEvent& event);
    /// Moves this slider's listener registration from skin to the asset's
    /// skin and repaints.
    void setSkin(SharedSkinHandle& skin, const std::string& assetName);
    /// Writes percentText on the value label when there is one.
    void showValue();
};
