#pragma once

#include <vector>

class Container;
class UIThing;

/// Owns which control of the screen has the keyboard focus. There is one,
/// held by the UI system; containers remember the path down to the focused
/// control so that keys reach it, but only the handler moves the focus.
///
/// Focus stops are the widgets that can take the focus, are visible and
/// enabled, and are not plain groupings: a container answering "Container"
/// or "DialogBox" is walked through, any other container (a list) is one
/// control. Decorative widgets (labels, canvases, text areas) answer false
/// to canFocus and are skipped.
class FocusHandler {
public:
    FocusHandler();
    ~FocusHandler();
    FocusHandler(const FocusHandler&) = delete;
    FocusHandler& operator=(const FocusHandler&) = delete;

    /// The control with the focus, or null.
    UIThing* focusedWidget() const;

    /// Gives widget the focus: the control that had it (widget itself too)
    /// gets loseFocus, widget gets gainFocus, and both are marked dirty so that the next frame
    /// repaints them. The containers between widget and the root point at it.
    /// False, changing nothing, when widget is not a focus stop.
    bool focus(UIThing* widget);
    /// Points the containers above the focused control at it again (showing
    /// a container points it at its first child).
    void reachFocused();
    /// The focused control loses the focus; no control has it afterwards.
    void clear();

    /// Tab and Shift-Tab: the next (or previous) focus stop of scope in tree
    /// order, wrapping around; from nothing, or from a control outside scope,
    /// the first (or last). A control focused before its tree reached the
    /// root counts as the current one. False, changing nothing, when scope
    /// has no stop.
    bool focusNext(const Container& scope);
    bool focusPrevious(const Container& scope);

    /// The focus stops of scope, depth first in list order.
    static std::vector<UIThing*> focusOrder(const Container& scope);
    static bool isFocusStop(const UIThing& widget);
    /// True when widget lies in scope's subtree and every container on the
    /// way is listed by its parent.
    static bool isWithin(const UIThing* widget, const Container& scope);

    /// Told by every widget's destructor, so that no handler keeps a
    /// pointer to it.
    static void widgetDestroyed(const UIThing* widget);
    /// The handler of the tree that widget is part of: the game object's UI
    /// system's, or null for a widget outside it.
    static FocusHandler* of(const UIThing* widget);

private:
    bool step(const Container& scope, int direction);

    UIThing* focused_ = nullptr;
};
