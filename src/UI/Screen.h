#pragma once

class ScreenStack;
class UIThing;

/// One screen of the program on the screen stack, which owns it. A screen is
/// a step the player walks through: it may show a dialog, or only lead the
/// way to the screens it pushes above itself. Every hook is called between
/// two frames, never inside one.
class Screen {
public:
    virtual ~Screen() = default;

    /// Called once when the screen is put on the stack, before its first
    /// frame. May push or pop screens.
    virtual void enter(ScreenStack& /*stack*/) {}
    /// Called once all requests are applied, whenever this screen has become
    /// the top one (after enter, or when the screens above it were taken
    /// off). May push or pop screens.
    virtual void activated(ScreenStack& /*stack*/) {}
    /// Called after every frame while this screen is the top one. Must not
    /// block; may push or pop screens.
    virtual void frame(ScreenStack& /*stack*/) {}
    /// Called once when the screen is taken off the stack, right before it is
    /// destroyed; the screens below are still there. May push screens, which
    /// are dropped when the whole stack is being closed.
    virtual void leave(ScreenStack& /*stack*/) {}
    /// What this screen leaves on view under the screens above it while its
    /// own dialog is not shown (a menu behind the dialogs it opened); every
    /// frame paints it below them. Null here: nothing.
    virtual UIThing* backdrop() const { return nullptr; }
};
