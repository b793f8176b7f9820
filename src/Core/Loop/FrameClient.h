#pragma once

#include <SDL.h>

#include <cstdint>

class Display;

/// What the game object's frames are run for: it draws, takes the input and
/// hears when a frame has ended. The game object knows its client only
/// through this interface (the UI system is the one client), so the frame
/// loop knows nothing of widgets.
class FrameClient {
public:
    virtual ~FrameClient() = default;

    /// Called once per frame, first: draws what changed and presents it.
    virtual void render(Display& /*display*/) {}
    /// Asked before the loop waits: true when render would draw something.
    virtual bool needsFrame(Display& /*display*/) { return false; }
    /// Called for each key, pointer motion and button event of the frame,
    /// after the game object's own key and button state took it in. key is
    /// the translated key of a key event (see ZK_Game::translateKey);
    /// modifiers are those of the latest key event; clicked is set on a
    /// button release whose press was seen.
    virtual void inputEvent(const SDL_Event& /*event*/, std::uint16_t /*key*/, std::uint16_t /*modifiers*/,
                            bool /*clicked*/)
    {
    }
    /// Called when the frame loop starts, before its first frame.
    virtual void loopStarting() {}
    /// Called once per frame, last, after the timers and the close listener.
    virtual void frameEnded() {}
    /// Asked by the frame loop: false once there is nothing left to run.
    virtual bool hasWork() const { return false; }
};
