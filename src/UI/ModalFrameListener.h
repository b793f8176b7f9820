#pragma once

/// Called by a dialog's modal loop once per frame, after the frame has run
/// and before the loop asks whether to go on. May end the loop with
/// DialogBox::endModal, or run another dialog's modal loop.
class ModalFrameListener {
public:
    virtual ~ModalFrameListener() = default;
    /// value is always 0.
    virtual void modalFrame(int /*value*/) {}
};
