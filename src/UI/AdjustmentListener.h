#pragma once

class UIThing;

/// What a scroll bar or a slider reports when its value changes: the
/// control, the kind of adjustment (2 for both controls) and the new value.
struct AdjustmentEvent {
    UIThing* source = nullptr;
    int type = 0;
    int value = 0;
};

/// Told when a scroll bar or slider changes its value.
class AdjustmentListener {
public:
    virtual ~AdjustmentListener() = default;
    virtual void adjustmentValueChanged(const AdjustmentEvent& /*event*/) {}
};
