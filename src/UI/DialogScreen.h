#pragma once

#include "UI/Screen.h"

#include <functional>
#include <memory>

class DialogBox;
class ModalFrameListener;

/// A screen that runs a dialog modally: entering it shows the dialog and
/// begins its modal run, and once the run has ended (see
/// DialogBox::modalRunEnded) the screen takes itself off the stack, finishes
/// the run, hides the dialog and hands the result to its completion. The
/// completion also runs when the stack is closed under the screen (a stop
/// request); it then sees QuitRequest::stopRequested.
class DialogScreen : public Screen {
public:
    /// Called with the dialog's result while the screen leaves; may push
    /// screens.
    using Completion = std::function<void(int result)>;

    /// Runs dialog, which is not owned and must outlive the screen. frames,
    /// when given, is called after every frame of the run; not owned.
    explicit DialogScreen(DialogBox& dialog, Completion done = {}, ModalFrameListener* frames = nullptr);
    /// Runs dialog and destroys it with the screen.
    explicit DialogScreen(std::unique_ptr<DialogBox> dialog, Completion done = {},
                          ModalFrameListener* frames = nullptr);
    ~DialogScreen() override;

    DialogBox& dialog() const { return dialog_; }
    /// Replaces the completion.
    void setCompletion(Completion done) { done_ = std::move(done); }

    // Screen
    void enter(ScreenStack& stack) override;
    void frame(ScreenStack& stack) override;
    void leave(ScreenStack& stack) override;

protected:
    /// Called while the screen leaves, after the dialog is hidden and before
    /// the completion.
    virtual void afterHide() {}

private:
    std::unique_ptr<DialogBox> owned_;
    DialogBox& dialog_;
    Completion done_;
    ModalFrameListener* frames_ = nullptr;
};
