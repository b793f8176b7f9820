#pragma once

#include "Core/Noncopyable.h"

#include <map>
#include <set>

class ThinkDelegate;

/// Keeps the tick count in step with the clock while no tick runs. The game
/// object runs a tick only when a delegate is due in it; the ticks in
/// between pass without running anything, and the pacer says how many have
/// passed by the clock.
class ThinkPacer {
public:
    virtual ~ThinkPacer() = default;
    /// The number of the tick that time has reached: counted, the last tick
    /// that ran, plus the ticks passed since by the clock, never past the
    /// tick before the next one that will run.
    virtual int currentTick(int counted) const = 0;
    /// A delegate was scheduled for tick from outside a tick; the pacer makes
    /// sure that tick runs in time.
    virtual void scheduledFor(int tick) = 0;
};

/// Runs think delegates a number of ticks ahead. The game object runs one
/// tick per think timer (about every 33 ms).
class ThinkScheduler : private zel::Noncopyable {
public:
    static ThinkScheduler& instance();

    /// Runs delegate in the tick ticksAhead (at least 1) from now. Scheduling a
    /// delegate twice for one tick runs it once. From outside a tick, now is
    /// the tick the pacer says time has reached.
    void schedule(ThinkDelegate* delegate, int ticksAhead);
    /// Takes delegate out of every tick it is scheduled for.
    void unschedule(ThinkDelegate* delegate);

    /// Advances the tick counter and runs every delegate scheduled for the new
    /// tick, in pointer order.
    void tick();

    /// The delegate that is thinking now, so that it can schedule itself again.
    ThinkDelegate* currentDelegate() const { return current_; }
    /// The tick count, with the ticks passed by the clock while none ran.
    int tickCount() const;
    bool isScheduled(const ThinkDelegate* delegate) const;

    /// The first tick after the counted one with a delegate due, or -1.
    int nextBusyTick() const;
    /// Counts the ticks up to tick as passed (never backwards, never past a
    /// tick with a delegate due): nothing was due in them.
    void passTo(int tick);
    /// Not owned; null counts only the ticks that run.
    void setPacer(ThinkPacer* pacer) { pacer_ = pacer; }

private:
    ThinkScheduler() = default;

    int tickCount_ = 0;
    bool ticking_ = false;
    ThinkPacer* pacer_ = nullptr;
    std::map<int, std::set<ThinkDelegate*>> ticks_;
    ThinkDelegate* current_ = nullptr;
};
