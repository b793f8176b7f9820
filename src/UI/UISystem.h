#pragma once

#include "Core/Loop/FrameClient.h"
#include "UI/Container.h"
#include "UI/FocusHandler.h"
#include "UI/FramePresenter.h"
#include "UI/ModalStack.h"
#include "UI/ScreenStack.h"

#include <SDL.h>

#include <vector>

class DialogBox;
class ZK_Game;

/// The root of the widget tree and the game object's frame client. Besides
/// being a container it owns the screen stack, keeps the stack of modal
/// dialogs, which take all input and are painted on top, draws the software
/// cursor (or the image the pointer carries) and presents what every frame
/// changed. Whoever builds it (start-up, a test fixture) makes it the game
/// object's frame client and hands it down to the screens, dialogs and
/// controls through their UIContext.
///
/// The dialogs on the modal stack are not owned.
class UISystem : public Container, public FrameClient {
public:
    /// Reads the pointer and modifier state from game (none: the pointer
    /// stays at (0, 0) inside the window, with no modifiers), covers the
    /// whole of display (none: an empty area) and is its own context's UI
    /// system; start-up later gives it the whole context (with the asset
    /// manager) through setContext.
    UISystem(ZK_Game* game, Display* display);
    /// Stops being the game object's frame client.
    ~UISystem() override;

    /// One frame: collects the damage (the rectangles of the dirty widgets
    /// of the screen shown last and the modal dialogs, the areas left by
    /// dialogs and widgets taken away, the pointer's old and new place; then
    /// also those of the screens below), repaints each damaged rectangle
    /// from every screen bottom first, the modal dialogs bottom first and
    /// the pointer on top, clipped to it, and presents exactly those
    /// rectangles (see FramePresenter). A frame without damage draws and
    /// presents nothing. On a display that does not keep its frame, a frame
    /// with anything to show is drawn whole.
    void render(Display& display) override;
    /// True when the next render would draw something: a widget of the
    /// screen shown last or of a modal dialog is dirty, an area waits for
    /// its repaint, or the pointer image or its place changed.
    bool needsFrame(Display& display) override;
    /// The screen no longer shows the frame presented last (it was cleared):
    /// the next render draws and presents the pointer again.
    void forgetPresented();

    /// Called when a dialog's modal run begins and ends. All three find the
    /// widget under the pointer again, since what takes the input changed:
    /// the widget that loses the hover is told it was left (and repaints).
    void pushModal(DialogBox* dialog);
    void popModal();
    /// Takes dialog off the modal stack wherever it is; nothing when it is
    /// not there.
    void removeModal(DialogBox* dialog);
    /// Makes the widget under the pointer the hovered one, telling the one
    /// before that it was left and the new one that it was entered.
    void refreshHover();
    /// After a change of video mode: every screen and dialog on the stack is
    /// repainted whole in the next frame.
    void repaintAll();
    /// The dialog that takes the input now, or null.
    DialogBox* topModal() const;
    /// The dialogs running modally, bottom first.
    const ModalStack& modals() const { return modals_; }
    /// Exchanges the modal dialogs with those of aside: a question asked
    /// over everything sets the dialogs running now aside and brings them
    /// back when it is answered. The hover is not looked at again.
    void swapModals(ModalStack& aside);

    /// The next frame repaints area (logical coordinates) from the widgets
    /// that cover it: what a widget or dialog taken away left behind.
    void damageArea(const Rect& area);

    /// From now until no mouse button is held, every motion and release goes
    /// to widget, wherever the pointer is (over another widget, outside a
    /// modal dialog, outside the window); a click after the release still
    /// reaches only the widget under the pointer that took the press. After
    /// the capture ends, the widget under the pointer is hovered again. Null
    /// ends a capture.
    void capturePointer(UIThing* widget);
    /// True when widget lies in a screen or dialog that was shown here and
    /// is hidden now.
    bool takenOffView(const UIThing* widget) const;
    /// The widget holding the pointer, or null.
    UIThing* pointerCapture() const { return captured_; }
    /// A widget being destroyed gives up the capture it holds.
    static void widgetDestroyed(UIThing* widget);

    /// A texture the pointer carries in place of the cursor, centred on it;
    /// 0 for none. Repaints nothing by itself.
    void setCarriedImage(int textureId);

    /// Always the root's own cursor, set or not.
    MouseCursor& getMouseCursor() override;
    /// With a modal dialog open, an event inside the top dialog goes to it and
    /// any other is dropped; otherwise the container's routing applies. A
    /// click reaches nobody unless the press of its button went to the same
    /// widget: moving off a control before releasing cancels the click.
    void mousePressed(const MouseEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;
    void mouseClicked(const MouseEvent& event) override;
    void mouseDoubleClicked(const MouseEvent& event) override;
    void mouseMoved(const MouseEvent& event) override;
    /// The root is never entered or left.
    void mouseEntered(const MouseEvent& event) override;
    void mouseExited(const MouseEvent& event) override;
    /// The root's own key sound and key listeners first. Tab and Shift-Tab
    /// then move the focus across the whole of the key target (the top modal
    /// dialog, or without one the screen shown last) through focusHandler,
    /// and so do the arrows (up and left back, down and right on) while the
    /// focused control does not take them (a button) or nothing has the
    /// focus; a target without a focus stop gets the key itself. Any other
    /// key goes to the key target, whose containers pass it down to the
    /// focused control.
    void keyPressed(const KeyEvent& event) override;
    void keyReleased(const KeyEvent& event) override;

    // FrameClient (render and needsFrame above)
    /// Turns the SDL event into the UI's key or mouse event and routes it
    /// (see the mouse and key operations below); a marked release is also
    /// routed as a click. In SdlInput.cpp.
    void inputEvent(const SDL_Event& event, std::uint16_t key, std::uint16_t modifiers, bool clicked) override;
    /// Applies the screen requests made before the loop.
    void loopStarting() override;
    /// See ScreenStack::frameEnded.
    void frameEnded() override;
    /// There are screens.
    bool hasWork() const override;

    /// The program's screens; a frame ends with screens.frameEnded.
    ScreenStack screens;
    /// A texture id, not owned; 0 for none.
    int carriedImage = 0;
    /// Which control has the keyboard focus; the one store of it.
    FocusHandler focusHandler;

private:
    /// The carried image centred on the pointer, else the cursor of the
    /// hovered widget (the root's when none is hovered) at its hot spot;
    /// no texture when neither is set, the pointer is outside the window or
    /// the display does not know the texture's size.
    PointerLayer::Image pointerImage(Display& display);
    /// The screen shown last or a modal dialog is dirty.
    bool anyPaintedDirty() const;
    /// With a modal dialog open, hands the event to the top dialog when it
    /// lies inside it and drops it otherwise; true then. False without one.
    bool routeToModal(const MouseEvent& event, void (UIThing::*operation)(const MouseEvent&));
    /// Where keys go after the root itself has had them.
    UIThing* keyTarget() const;

    /// Adds the damage of the screen shown last, the modal dialogs and the
    /// waiting areas, and when there is any (with the pointer's), that of the
    /// screens below; then marks them all clean.
    void collectDamage(DamageList& damage);
    /// Paints every screen bottom first, then the modal dialogs bottom
    /// first, into the display's current clip.
    void paintLayers(Display& display);
    /// The innermost widget that the routing of a button event at (x, y)
    /// would reach, or null when a modal dialog drops it.
    UIThing* widgetAt(int x, int y) const;

    /// The widget each button's last press went to, kept until its click.
    UIThing* pressTargets_[8] = {};
    /// One bit per mouse button whose press was seen and not its release.
    unsigned heldButtons_ = 0;
    /// Areas to repaint in the next frame.
    std::vector<Rect> pendingDamage_;
    /// The widget holding the pointer; one for the whole program, like the
    /// hovered widget.
    static UIThing* captured_;
    /// Widgets that were hovered when their screen left the view (see
    /// takenOffView):
    /// they keep their hover look while covered and hear the exit when they
    /// are on view again without the pointer over them.
    static std::vector<UIThing*> coveredHover_;
    /// The screen or dialog widget lies in: its ancestor just below the UI
    /// system, or its topmost ancestor when it is not in the tree.
    const UIThing* layerOf(const UIThing* widget) const;
    /// widget lies in a screen or modal dialog that is shown.
    bool onView(const UIThing* widget) const;
    /// Not owned; may be null.
    ZK_Game* game_ = nullptr;
    ModalStack modals_;
    FramePresenter presenter_;
};
