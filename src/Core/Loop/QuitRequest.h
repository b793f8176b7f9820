#pragma once

/// Requests to end the program that come from outside the game's screens.
/// A termination signal (SIGINT, SIGTERM, SIGHUP) asks to stop at once; the window
/// system's close request (the window's close button) asks the player
/// first, through the game object's CloseListener. Every loop that waits
/// for the player ends when a stop is requested, so the program leaves
/// through its normal shut-down.
///
/// The requests are plain sig_atomic_t flags: setting them is safe in a
/// signal handler.
namespace QuitRequest {

/// Handles SIGINT, SIGTERM and SIGHUP by requesting a stop; a second signal
/// of the same kind then ends the process as it would without the handler.
/// SIGPIPE is ignored (caught by a handler that does nothing, so a write to
/// a closed pipe fails with EPIPE and started programs get the default
/// back), and SIGQUIT is given back its default action (a core
/// dump), which SDL_Init's parachute would otherwise take over. The
/// handlers are installed without SA_RESTART, so a wait in a system call
/// returns at once and the loop around it sees the request.
/// ZK_Game::initialize installs them after SDL_Init, whose own handlers
/// (which only post SDL_QUIT) they replace.
void installSignalHandlers();

/// Asks every loop to end; signalNumber is the signal that asked, 0 when the
/// player confirmed quitting. Async-signal-safe.
void requestStop(int signalNumber);
bool stopRequested();
/// The signal that asked to stop; 0 when none did.
int stopSignal();

/// The window system asked to close the window. Async-signal-safe.
void requestClose();
/// True once for each close request, which it takes away.
bool takeCloseRequest();

/// Forgets every request (a program that runs its screens again, tests).
void clear();

} // namespace QuitRequest
