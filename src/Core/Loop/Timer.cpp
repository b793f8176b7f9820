/*
 * Holds heap-allocated timers in a set ordered by due time and fires them when runTimers is
 * polled. Cancelling only sets a flag on the record, which stays queued until its due time and is
 * then freed without a callback. millisecondsToNextTimer tells a caller how long it may sleep
 * between polls.
 */
#include "Core/Loop/Timer.h"

#include "Core/Loop/Clock.h"
#include "Core/MaintLog.h"

#include <climits>
#include <set>
#include <vector>

namespace {

struct DueOrder {
    bool operator()(const Timer* a, const Timer* b) const
    {
        // Equal due times are told apart by address, or the set would refuse the second timer. A
        // record's due must not change while it is queued.
        if (a->due != b->due)
            return a->due < b->due;
        return a < b;
    }
};

using TimerQueue = std::set<Timer*, DueOrder>;

TimerQueue& timerQueue()
{
    // Leaked on purpose: timers may be created by objects that outlive statics.
    static auto* queue = new TimerQueue;
    return *queue;
}

} // namespace

Timer* createTimer(const std::string& name, int id, int interval, TimerListener* listener,
                   int userValue, bool repeat)
{
    if (!listener) {
        maintLog(Error, "Timer - NULL TimerListener (%s)", name.c_str());
        return nullptr;
    }
    if (interval <= 0)
        maintLog(Error, "Timer - Millis invalid (%d)", interval);

    auto* timer = new Timer{nullptr, id, userValue, interval, 0, repeat, listener, name, false};
    timer->self = timer;
    timer->due = zel::milliseconds() + static_cast<std::uint32_t>(interval);
    timerQueue().insert(timer);
    return timer;
}

void runTimers()
{
    TimerQueue& queue = timerQueue();
    if (queue.empty())
        return;

    // Read once, so a timer created in a callback with a positive interval waits for a later call.
    const std::uint32_t now = zel::milliseconds();
    // Repeating timers whose interval cannot advance them wait for the next call.
    std::vector<Timer*> stalled;
    while (!queue.empty() && (*queue.begin())->due <= now) {
        Timer* timer = *queue.begin();
        queue.erase(queue.begin());
        if (timer->cancelled) {
            delete timer;
            continue;
        }
        timer->listener->onTimer(timer);
        // Checked again because the callback may have cancelled its own timer.
        if (!timer->repeat || timer->cancelled) {
            delete timer;
        } else if (timer->interval <= 0) {
            timer->due = now;
            stalled.push_back(timer);
        } else {
            // Counts from the old due time, not from now: interval 10, due 100 and now 125 fire
            // three times and leave 130.
            timer->due += static_cast<std::uint32_t>(timer->interval);
            queue.insert(timer);
        }
    }
    queue.insert(stalled.begin(), stalled.end());
}

int millisecondsToNextTimer()
{
    const TimerQueue& queue = timerQueue();
    if (queue.empty())
        return -1;
    const std::uint32_t now = zel::milliseconds();
    const std::uint32_t due = (*queue.begin())->due;
    // Due times compare unsigned, as runTimers does.
    if (due <= now)
        return 0;
    const std::uint32_t left = due - now;
    return left > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
}
