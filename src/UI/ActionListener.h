#pragma once

class UIThing;

/// What a button reports when it is clicked: the button and its id.
struct ActionEvent {
    UIThing* source = nullptr;
    int id = 0;
};

/// Told of a button's click, after the button's own mouse listeners.
class ActionListener {
public:
    virtual ~ActionListener() = default;
    virtual void actionPerformed(const ActionEvent& /*event*/) {}
};
