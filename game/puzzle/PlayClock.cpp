/*
 * Counts play time as banked seconds plus the current running stretch, which holds end and the
 * last release restarts.
 */
#include "game/puzzle/PlayClock.h"

#include "Core/Loop/Clock.h"

void PlayClock::start(int played)
{
    banked_ = played < 0 ? 0 : played;
    since_ = zel::calendarSeconds();
    holds_ = 0;
}

void PlayClock::hold(Hold cause)
{
    // Banked before the bit is set, because seconds() ignores the running stretch once held. A
    // second hold banks nothing more.
    if (isRunning())
        banked_ = seconds();
    holds_ |= cause;
}

void PlayClock::release(Hold cause)
{
    if (!isHeld(cause))
        return;
    holds_ &= ~static_cast<unsigned>(cause);
    if (isRunning())
        since_ = zel::calendarSeconds();
}

int PlayClock::seconds() const
{
    if (!isRunning())
        return static_cast<int>(banked_);
    const std::int64_t running = zel::calendarSeconds() - since_;
    // A calendar clock set back counts as no time, never as time taken away.
    return static_cast<int>(banked_ + (running > 0 ? running : 0));
}
