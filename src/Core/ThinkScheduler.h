#pragma once

#include "Core/Noncopyable.h"

#include <map>
#include <set>

class ThinkDelegate;

/// Runs think delegates a number of ticks ahead. The game object runs one
/// tick per think timer (about every 33 ms).
class ThinkScheduler : private zel::Noncopyable {
public:
    static ThinkScheduler& instance();

    /// Runs delegate in the tick ticksAhead (at least 1) from now. Scheduling a
    /// delegate twice for one tick runs it once.
    void schedule(ThinkDelegate* delegate, int ticksAhead);
    /// Takes delegate out of every tick it is scheduled for.
    void unschedule(ThinkDelegate* delegate);

    /// Advances the tick counter and runs every delegate scheduled for the new
    /// tick, in pointer order.
    void tick();

    /// The delegate that is thinking now, so that it can schedule itself again.
    ThinkDelegate* currentDelegate() const { return current_; }
    int tickCount() const { return tickCount_; }
    bool isScheduled(const ThinkDelegate* delegate) const;

private:
    ThinkScheduler() = default;

    int tickCount_ = 0;
    std::map<int, std::set<ThinkDelegate*>> ticks_;
    ThinkDelegate* current_ = nullptr;
};
