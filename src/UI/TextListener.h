#pragma once

class UIThing;

/// What a text area or text box tells its text listeners: itself and its id.
struct TextEvent {
    UIThing* source = nullptr;
    int id = 0;
};

/// Told when the text of a text area or text box changes.
class TextListener {
public:
    virtual ~TextListener() = default;
    virtual void textValueChanged(const TextEvent& /*event*/) {}
};
