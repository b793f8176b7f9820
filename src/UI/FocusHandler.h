#pragma once

#include <map>
#include <vector>

class Container;
class UIThing;

/// Owns which control has the keyboard focus: the one place that knows it.
/// There is one, held by the UI system; a widget asks it through hasFocus,
/// and containers find the child on the way down to the focused control
/// when they pass keys on.
///
/// Focus stops are the widgets that can take the focus (canFocus), are
/// visible and enabled, and do not only group other controls (isGrouping):
/// plain containers and dialogs are walked through, any other container (a
/// list) is one control. Decorations (labels, canvases, text areas) cannot
/// take the focus and are skipped.
class FocusHandler {
public:
    FocusHandler();
    ~FocusHandler();
    FocusHandler(const FocusHandler&) = delete;
    FocusHandler& operator=(const FocusHandler&) = delete;

    /// The control with the focus, or null.
    UIThing* focusedWidget() const;

    /// Gives widget the focus: the control that had it (widget itself too)
    /// gets loseFocus, widget gets gainFocus, and both are marked dirty so
    /// that the next frame repaints them. False, changing nothing, when
    /// widget is not a focus stop.
    bool focus(UIThing* widget);
    /// Called as keys arrive for scope (the screen or modal dialog that takes
    /// them): a focus elsewhere (on a screen under a modal dialog) is
    /// remembered for its screen and taken away; with no focus, the one
    /// remembered for scope comes back.
    void enterScope(const Container& scope);
    /// The focused control loses the focus; no control has it afterwards.
    void clear();
    /// Whether the player steers with the keys: a key press turns it on, a
    /// mouse press off. The focus frame (FocusFrame) shows only then, so
    /// mouse play looks as it always did. The focused control is marked
    /// dirty when it changes.
    void setKeysSteer(bool on);
    bool keysSteer() const { return keysSteer_; }
    /// As clear, and forgets every remembered focus.
    void reset();

    /// Tab and Shift-Tab: the next (or previous) focus stop of scope in tree
    /// order, wrapping around; from nothing, or from a control outside scope,
    /// the first (or last). False, changing nothing, when scope has no stop.
    bool focusNext(const Container& scope);
    bool focusPrevious(const Container& scope);

    /// The focus stops of scope, depth first in list order.
    static std::vector<UIThing*> focusOrder(const Container& scope);
    static bool isFocusStop(const UIThing& widget);
    /// A container that Tab walks through rather than stops at.
    static bool isGrouping(const UIThing& widget);
    /// True when the arrow keys move the focus away from widget rather than
    /// act inside it: widget does not take the arrows (a button), or there
    /// is no widget at all.
    static bool arrowsMoveFocusFrom(const UIThing* widget);
    /// A button: Enter and Space click it. False for null.
    static bool isButton(const UIThing* widget);
    /// True when widget lies in scope's subtree and every container on the
    /// way is listed by its parent.
    static bool isWithin(const UIThing* widget, const Container& scope);

    /// Told by every widget's destructor, so that no handler keeps a
    /// pointer to it.
    static void widgetDestroyed(const UIThing* widget);
    /// The handler widget belongs to: its UI system's (UIThing::root), which
    /// serves the root's tree, the modal dialogs and the screens built but
    /// not shown yet; null for a widget without one.
    static FocusHandler* of(const UIThing* widget);

private:
    bool step(const Container& scope, int direction);

    UIThing* focused_ = nullptr;
    bool keysSteer_ = false;
    /// The control that had the focus on a screen when another took the
    /// keys, by screen; forgotten when either is destroyed.
    std::map<const UIThing*, UIThing*> remembered_;
};
