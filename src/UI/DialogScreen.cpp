#include "UI/DialogScreen.h"

#include "UI/DialogBox.h"
#include "UI/ModalFrameListener.h"
#include "UI/ScreenStack.h"

#include <utility>

DialogScreen::DialogScreen(DialogBox& dialog, Completion done, ModalFrameListener* frames)
    : dialog_(dialog), done_(std::move(done)), frames_(frames)
{
}

DialogScreen::DialogScreen(std::unique_ptr<DialogBox> dialog, Completion done, ModalFrameListener* frames)
    : owned_(std::move(dialog)), dialog_(*owned_), done_(std::move(done)), frames_(frames)
{
}

DialogScreen::~DialogScreen() = default;

void DialogScreen::enter(ScreenStack& stack)
{
    dialog_.show();
    dialog_.beginModal();
    if (!dialog_.running)
        stack.pop(this);
}

void DialogScreen::frame(ScreenStack& stack)
{
    if (frames_)
        frames_->modalFrame(0);
    if (dialog_.modalRunEnded())
        stack.pop(this);
}

void DialogScreen::leave(ScreenStack&)
{
    // Hidden first, so that the hover it leaves behind sees it gone from view.
    dialog_.hide();
    dialog_.finishModal();
    afterHide();
    if (done_) {
        // Called once, even should the completion close the stack.
        const Completion done = std::move(done_);
        done(dialog_.result);
    }
}
