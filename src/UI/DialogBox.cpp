/*
 * Runs a dialog's modal life and turns button actions into its result. beginModal puts the dialog
 * on the modal stack and makes it a listener of itself; a click or key reaches a button, whose
 * action comes back through actionPerformed, fireAccepted or fireCancelled, and dialogAccepted or
 * dialogCancelled to endModal. The owner of the run polls modalRunEnded and then calls
 * finishModal, which undoes beginModal.
 */
#include "UI/DialogBox.h"

#include "Core/Loop/QuitRequest.h"
#include "UI/Button.h"
#include "UI/FocusHandler.h"
#include "UI/UISystem.h"

namespace {

const char* const kTypeName = "DialogBox";
const int kEnterKey = 13;
const int kEscapeKey = 27;
const int kSpaceKey = 32;
const int kLeftButton = 1;

} // namespace

DialogBox::DialogBox()
{
    event.source = this;
}

std::string DialogBox::getTypeName() const
{
    return kTypeName;
}

void DialogBox::beginModal()
{
    // Reset before the UI system check, so that a run that cannot start reports kNoResult and not
    // the previous result. running stays false then, which makes DialogScreen::enter pop its
    // screen.
    result = kNoResult;
    UISystem* ui = root();
    if (!ui)
        return;
    ui->pushModal(this);
    addDialogListener(this);
    running = true;
}

bool DialogBox::modalRunEnded()
{
    // continueModal is asked on every call, even after endModal, so an override that does work
    // here still gets its turn.
    if (!continueModal() || QuitRequest::stopRequested())
        running = false;
    return !running;
}

void DialogBox::finishModal()
{
    running = false;
    if (UISystem* ui = root())
        ui->removeModal(this);
    removeDialogListener(this);
}

void DialogBox::endModal(int value)
{
    running = false;
    result = value;
}

void DialogBox::fireAccepted()
{
    dialogListeners.notify(&DialogListener::dialogAccepted, event);
}

void DialogBox::fireCancelled()
{
    dialogListeners.notify(&DialogListener::dialogCancelled, event);
}

bool DialogBox::continueModal()
{
    return true;
}

void DialogBox::draw(Display& display)
{
    if (background.isSet()) {
        const Rect absolute = getAbsoluteRect();
        background.draw(display, absolute.x, absolute.y);
    }
    Container::draw(display);
}

void DialogBox::click(UIThing* button)
{
    // Half the size added to the corner: x 100 and width 40 give 120.
    const Rect absolute = button->getAbsoluteRect();
    MouseEvent left;
    left.x = absolute.x + absolute.w / 2;
    left.y = absolute.y + absolute.h / 2;
    left.button = kLeftButton;
    button->mouseClicked(left);
}

void DialogBox::keyPressed(const KeyEvent& key)
{
    // The focused button goes first, so Enter on a focused cancel button cancels instead of
    // accepting; the return keeps the key from also clicking the default button.
    if (key.key == kEnterKey || key.key == kSpaceKey) {
        FocusHandler* handler = FocusHandler::of(this);
        UIThing* focused = handler ? handler->focusedWidget() : nullptr;
        if (FocusHandler::isButton(focused) && FocusHandler::isWithin(focused, *this)) {
            click(focused);
            return;
        }
    }
    if (keyShortcuts) {
        if (key.key == kEscapeKey && cancelButton)
            click(cancelButton);
        else if (key.key == kEnterKey && defaultButton)
            click(defaultButton);
    }
    Container::keyPressed(key);
}

void DialogBox::dialogAccepted(const DialogEvent&)
{
    // The id is read now, not when the button was set, so an id changed after setDefaultButton
    // becomes the result.
    endModal(defaultButton ? defaultButton->id : kAcceptedResult);
}

void DialogBox::dialogCancelled(const DialogEvent&)
{
    endModal(cancelButton ? cancelButton->id : kCancelledResult);
}

void DialogBox::actionPerformed(const ActionEvent& action)
{
    if (!action.source)
        return;
    if (action.source == defaultButton)
        fireAccepted();
    else if (action.source == cancelButton)
        fireCancelled();
}

void DialogBox::setDefaultButton(Button* button)
{
    if (!button)
        return;
    button->addActionListener(this);
    defaultButton = button;
    button->id = kAcceptedResult;
}

void DialogBox::setCancelButton(Button* button)
{
    if (!button)
        return;
    button->addActionListener(this);
    cancelButton = button;
    button->id = kCancelledResult;
}

void DialogBox::addDialogListener(DialogListener* listener)
{
    if (listener)
        dialogListeners.add(listener);
}

void DialogBox::removeDialogListener(DialogListener* listener)
{
    dialogListeners.remove(listener);
}
