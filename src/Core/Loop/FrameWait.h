#pragma once

/// How the frame loop waits between frames when there is nothing to do: it
/// blocks on the window system's connection (where the video driver has one)
/// and on a wake-up pipe, for at most the time it is given. Input arriving
/// on the connection, a wake-up or a signal ends the wait at once.
class FrameWait {
public:
    /// Replaces the blocking wait, so that tests can drive time through it:
    /// the function gets the timeout the wait would have used. Null
    /// restores the blocking wait.
    using Replacement = void (*)(int timeoutMs);
    static void replace(Replacement replacement);

    /// Blocks until input arrives on the window system's connection, wake
    /// is called or a signal arrives, or timeoutMs milliseconds have passed
    /// (never, for a negative timeout). Without a connection (the dummy
    /// video driver) it sleeps. Does not pump SDL's events.
    static void block(int timeoutMs);

    /// Ends a wait that is blocking now, or the next one. Safe to call from
    /// a signal handler and from other threads.
    static void wake();
};
