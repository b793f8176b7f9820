#pragma once

class UIThing;

/// What a list reports when its selection changes: the list, its id and the
/// selected index (-1 for none).
struct ItemEvent {
    UIThing* source = nullptr;
    int id = 0;
    int index = -1;
};

/// Told when a list's selection changes.
class ItemListener {
public:
    virtual ~ItemListener() = default;
    virtual void itemStateChanged(const ItemEvent& /*event*/) {}
};
