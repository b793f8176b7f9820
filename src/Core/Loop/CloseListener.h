#pragma once

/// Told when the window system asks to close the game's window (its close
/// button, a window manager's WM_DELETE_WINDOW). ZK_Game::update calls it
/// once per request, after the frame's timers; it may push a screen.
class CloseListener {
public:
    virtual ~CloseListener() = default;
    virtual void closeRequested() {}
};
