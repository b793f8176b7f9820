#pragma once

class RadioButtonGroup;

struct RadioButtonGroupEvent {
    /// The id of the selected button, or -1 when none is checked.
    int id = -1;
    RadioButtonGroup* group = nullptr;
};

/// Told every time a button of the group is selected, also when it was
/// already the selected one.
class RadioButtonGroupListener {
public:
    virtual ~RadioButtonGroupListener() = default;
    virtual void selectionChanged(const RadioButtonGroupEvent& /*event*/) {}
};
