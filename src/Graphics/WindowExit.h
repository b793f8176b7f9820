#pragma once

namespace zel {

/// Takes the game's window off the screen in one step. Left to SDL's
/// shut-down, the window is torn down piece by piece (the inner window that
/// shows the frames goes first), and for a moment the screen shows the bare,
/// black outer window instead of the last frame. Does nothing without an X11
/// window.
void hideWindowWhole();

/// Has hideWindowWhole run at exit, before SDL shuts its video down; once
/// per process. SDL's own exit handler must have been registered before.
void hideWindowWholeAtExit();

} // namespace zel
