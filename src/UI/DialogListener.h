#pragma once

class DialogBox;

struct DialogEvent {
    DialogBox* source = nullptr;
};

/// Told when a dialog is accepted (its default button) or cancelled (its
/// cancel button). A dialog running modally listens to itself.
class DialogListener {
public:
    virtual ~DialogListener() = default;
    virtual void dialogAccepted(const DialogEvent& /*event*/) {}
    virtual void dialogCancelled(const DialogEvent& /*event*/) {}
};
