#pragma once

#include "Core/ListenerSet.h"
#include "Graphics/SharedSkinHandle.h"
#include "UI/ActionListener.h"
#include "UI/Container.h"
#include "UI/DialogListener.h"

class Button;

/// A screen of the game: a container with an optional background image and
/// a default and a cancel button, run modally by a DialogScreen. While it
/// runs (from beginModal to finishModal) the dialog takes all input; its
/// default button (or Enter) accepts it and its cancel button (or Escape)
/// cancels it, which ends the run with that button's id. The dialog does not
/// own its children.
///
/// The virtual operations it adds come after the container's, in their fixed
/// slot order.
class DialogBox : public Container, public DialogListener, public ActionListener {
public:
    DialogBox();

    /// Starts a modal run: the dialog goes on the UI system's modal stack and
    /// takes the input, listens to its own accept and cancel, and has no
    /// result yet. Neither shows nor hides the dialog. Nothing for a dialog
    /// without a UI system (UIThing::root). Overrides prepare their dialog,
    /// then call this.
    virtual void beginModal();
    /// Asked after every frame of the run: true once endModal or
    /// continueModal ended it or a stop is requested (QuitRequest: the result
    /// is then kNoResult unless endModal gave one).
    bool modalRunEnded();
    /// Ends the run begun by beginModal: off the modal stack, no longer
    /// listening to itself. Overrides call this, then tidy up.
    virtual void finishModal();
    /// Ends the modal run after the current frame with result.
    virtual void endModal(int value);
    /// Tells every dialog listener that the dialog was accepted.
    virtual void fireAccepted();
    /// Tells every dialog listener that the dialog was cancelled.
    virtual void fireCancelled();
    /// Asked after every frame of the modal run; false ends it.
    virtual bool continueModal();

    /// "DialogBox".
    std::string getTypeName() const override;
    /// The background, then the children as a container paints them.
    void draw(Display& display) override;
    /// Enter and Space click the focused button of this dialog and go no
    /// further. Otherwise, with keyShortcuts on, Escape clicks the cancel
    /// button and Enter the default button; then the key goes on as in any
    /// container.
    void keyPressed(const KeyEvent& event) override;

    // DialogListener
    /// Ends the modal run with the default button's id.
    void dialogAccepted(const DialogEvent& event) override;
    /// Ends the modal run with the cancel button's id.
    void dialogCancelled(const DialogEvent& event) override;

    // ActionListener
    /// The default button accepts the dialog, the cancel button cancels it;
    /// actions of other sources are ignored.
    void actionPerformed(const ActionEvent& event) override;

    /// Makes button the one that accepts (id 1) or cancels (id 0) the dialog:
    /// the dialog listens to its actions. A later call replaces the earlier
    /// button. The button is not owned.
    void setDefaultButton(Button* button);
    void setCancelButton(Button* button);

    /// A listener is held once and not owned.
    void addDialogListener(DialogListener* listener);
    void removeDialogListener(DialogListener* listener);

    /// Results of an accept or cancel while there is no such button.
    static constexpr int kAcceptedResult = 1;
    static constexpr int kCancelledResult = 0;
    /// The result while the run goes on.
    static constexpr int kNoResult = -1;

    int result = kNoResult;
    DialogEvent event;
    UIThing* defaultButton = nullptr;
    UIThing* cancelButton = nullptr;
    /// Enter and Escape act on the default and cancel buttons.
    bool keyShortcuts = true;
    zel::ListenerSet<DialogListener> dialogListeners;
    bool running = false;
    /// May be empty.
    SharedSkinHandle background;

private:
    /// Gives button a left click at its centre, as a mouse click would.
    static void click(UIThing* button);
};
