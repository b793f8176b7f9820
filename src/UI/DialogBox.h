#pragma once

#include "Core/ListenerSet.h"
#include "Graphics/SharedSkinHandle.h"
#include "UI/ActionListener.h"
#include "UI/Container.h"
#include "UI/DialogListener.h"

class Button;
class ModalFrameListener;

/// A screen of the game: a container with an optional background image, a
/// default and a cancel button, and a modal loop. While doModal runs, the
/// dialog takes all input; its default button (or Enter) accepts it and its
/// cancel button (or Escape) cancels it, which ends the loop with that
/// button's id. The dialog does not own its children.
///
/// The virtual operations it adds come after the container's, in their fixed
/// slot order.
class DialogBox : public Container, public DialogListener, public ActionListener {
public:
    DialogBox();

    /// Runs frames of the game's frame loop (each followed by the callback,
    /// when given, then continueModal), waiting between frames for input or
    /// a timer, until endModal or continueModal stops it, or a stop is
    /// requested (QuitRequest: the result is then kNoResult unless endModal
    /// gave one); returns the result given to endModal. Neither
    /// shows nor hides the dialog. Loops nest: a listener called inside may
    /// run another dialog's modal loop, which then takes the input until it
    /// ends. Returns -1 at once when there is no game object to run frames.
    virtual int doModal(ModalFrameListener* callback = nullptr);
    /// Stops the modal loop after the current frame with result.
    virtual void endModal(int value);
    /// Tells every dialog listener that the dialog was accepted.
    virtual void fireAccepted();
    /// Tells every dialog listener that the dialog was cancelled.
    virtual void fireCancelled();
    /// Asked after every frame of the modal loop; false ends it.
    virtual bool continueModal();

    /// "DialogBox".
    std::string getTypeName() const override;
    /// The background, when the dialog itself was made dirty, then the
    /// children as a container paints them.
    void draw(Display& display) override;
    /// Enter and Space click the focused button of this dialog and go no
    /// further. Otherwise, with keyShortcuts on, Escape clicks the cancel
    /// button and Enter the default button; then the key goes on as in any
    /// container.
    void keyPressed(const KeyEvent& event) override;

    // DialogListener
    /// Ends the modal loop with the default button's id.
    void dialogAccepted(const DialogEvent& event) override;
    /// Ends the modal loop with the cancel button's id.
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
    /// The result while the loop runs.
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
