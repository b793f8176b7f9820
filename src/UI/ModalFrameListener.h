#pragma once

/// Called by a dialog screen once per frame while its dialog runs modally,
/// after the frame has run and before the screen asks whether the run goes
/// on. May end the run with DialogBox::endModal, or push another screen.
class ModalFrameListener {
public:
    virtual ~ModalFrameListener() = default;
    /// value is always 0.
    virtual void modalFrame(int /*value*/) {}
};
