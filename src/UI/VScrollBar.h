#pragma once

#include "Core/ListenerSet.h"
#include "UI/AdjustmentListener.h"
#include "UI/UIThing.h"

class IniSection;

/// A small vertical scroll bar: an up button in its top 10 pixels, a down
/// button in its bottom 10 pixels and a slider on the track between them
/// that shows the value. Clicking a button steps the value by one within
/// [low, high] and tells the adjustment listeners, also when the value is
/// already at its bound. The bar never takes the focus.
class VScrollBar : public UIThing {
public:
    /// The adjustment kind the bar reports.
    static constexpr int kAdjustmentType = 2;

    /// Loads the three button and slider images from the registry of the
    /// context's display; without a display the bar has no images.
    explicit VScrollBar(const UIContext& context = UIContext());
    /// Releases the images it loaded, on the display it loaded them from.
    ~VScrollBar() override;

    /// A bar with the range "LowBound" to "HighBound" of section (0 when
    /// absent).
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    void setRange(int newLow, int newHigh);
    /// Listeners are not owned; a listener added twice is told once.
    void addAdjustmentListener(AdjustmentListener* listener);

    /// The up and down images at the top and bottom, and the slider on the
    /// track when the bar is at least 30 pixels high. An image that did not
    /// load is left out.
    void draw(Display& display) override;
    bool canFocus() const override;
    /// Button 1 on a button steps the value and notifies; on the track it
    /// does nothing at all. Other buttons are handled as by any widget.
    void mouseClicked(const MouseEvent& event) override;

    int low = 0;
    int high = 255;
    int value = 0;
    int upTexture = 0;
    int downTexture = 0;
    int sliderTexture = 0;
    AdjustmentEvent adjustmentEvent;
    zel::ListenerSet<AdjustmentListener> adjustmentListeners;

private:
    void notifyAdjustmentListeners();

    /// The display the images were loaded from; not owned.
    Display* imagesOn = nullptr;
};
