#pragma once

#include "Core/Loop/TimerListener.h"
#include "UI/Canvas.h"

#include <string>

class IniSection;
class Label;
struct Timer;

/// A bar of one colour that creeps towards progress / highBound of its inner
/// length, one pixel every 25 ms from construction to destruction, and never
/// shrinks. A horizontal bar grows leftwards from the right edge; a vertical
/// one upwards from the bottom margin. The inherited texture is not drawn.
class ProgressBar : public Canvas, public TimerListener {
public:
    /// Starts the repeating "ProgressBarCreaper" timer.
    ProgressBar(bool vertical, int r, int g, int b, int a);
    /// Cancels the creep timer.
    ~ProgressBar() override;

    /// A bar from "Vertical" (a number other than 0: vertical), "Color"
    /// (r, g, b and optionally a; missing r, g, b are 0 and a missing a is
    /// 255), "HighBound", "Margin" and "Label".
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// Each stores its value and marks the bar dirty.
    void setProgress(int value);
    void setHighBound(int value);
    void setMargin(int value);
    /// The name of a Label in the same dialog, looked up at the first draw.
    void setLabelName(const std::string& labelName);

    /// Finds the label on the first draw inside a dialog, then fills the
    /// bar's current length (nothing while progress is 0).
    void draw(Display& display) override;

    // TimerListener
    /// One pixel longer while the length is below the target, which is
    /// capped at the inner length.
    void onTimer(Timer* timer) override;

    RGBAColor colour;
    /// Inset of a vertical bar from every edge; also shortens the inner
    /// length of a horizontal one.
    int margin = 0;
    /// The repeating creep timer, cancelled by the destructor.
    Timer* creepTimer = nullptr;
    /// Target, in units of highBound.
    int progress = 0;
    /// Current length in pixels.
    int length = 0;
    /// The progress that fills the bar.
    int highBound = 0;
    bool vertical = false;
    std::string labelName;
    /// The label named labelName, not owned; null until found.
    Label* label = nullptr;

    static constexpr int kCreepIntervalMs = 25;

private:
    /// The pixels the bar may fill: its height (vertical) or width less the
    /// margin on both sides.
    int innerLength() const;

    bool labelSearched_ = false;
};
