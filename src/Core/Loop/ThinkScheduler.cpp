/*
 * Files think delegates under the number of the tick they are due in and runs a tick's set when
 * tick() reaches it. From outside a tick, schedule first brings the count up to the pacer's clock,
 * then tells the pacer which tick it filled. A delegate's destructor unschedules it, so the map
 * does not keep its pointer.
 */
#include "Core/Loop/ThinkScheduler.h"

#include "Core/Loop/ThinkDelegate.h"

#include <algorithm>

ThinkDelegate::~ThinkDelegate()
{
    ThinkScheduler::instance().unschedule(this);
}

ThinkScheduler& ThinkScheduler::instance()
{
    // Leaked on purpose: delegates may be destroyed during static destruction.
    static auto* scheduler = new ThinkScheduler;
    return *scheduler;
}

void ThinkScheduler::schedule(ThinkDelegate* delegate, int ticksAhead)
{
    if (!delegate)
        return;
    const bool fromOutside = !ticking_ && pacer_;
    if (fromOutside)
        tickCount_ = tickCount();
    const int due = tickCount_ + std::max(ticksAhead, 1);
    ticks_[due].insert(delegate);
    if (fromOutside)
        pacer_->scheduledFor(due);
}

int ThinkScheduler::tickCount() const
{
    if (ticking_ || !pacer_)
        return tickCount_;
    return std::max(tickCount_, pacer_->currentTick(tickCount_));
}

int ThinkScheduler::nextBusyTick() const
{
    // Ticks ascend in the map, so the first hit is the earliest; unschedule can leave empty sets
    // behind, which are skipped.
    for (const auto& [tick, delegates] : ticks_)
        if (tick > tickCount_ && !delegates.empty())
            return tick;
    return -1;
}

void ThinkScheduler::passTo(int tick)
{
    const int busy = nextBusyTick();
    // Stops one short because tick() counts up before it runs: with tick 20 busy, passTo(25) ends
    // at 19.
    if (busy >= 0)
        tick = std::min(tick, busy - 1);
    tickCount_ = std::max(tickCount_, tick);
}

void ThinkScheduler::unschedule(ThinkDelegate* delegate)
{
    for (auto& [tick, delegates] : ticks_)
        delegates.erase(delegate);
    if (current_ == delegate)
        current_ = nullptr;
}

void ThinkScheduler::tick()
{
    const bool nested = ticking_;
    ticking_ = true;
    ++tickCount_;
    const int thisTick = tickCount_;
    // A think schedules at least one tick ahead, so this set only shrinks, and the reference
    // survives insertions into the map.
    std::set<ThinkDelegate*>& due = ticks_[thisTick];
    // Taken one at a time, so a delegate destroyed by another's think (which
    // unschedules it) is never reached.
    while (!due.empty()) {
        ThinkDelegate* delegate = *due.begin();
        due.erase(due.begin());
        ThinkDelegate* previous = current_;
        current_ = delegate;
        delegate->think();
        current_ = previous;
    }
    ticks_.erase(thisTick);
    ticking_ = nested;
}

bool ThinkScheduler::isScheduled(const ThinkDelegate* delegate) const
{
    for (const auto& [tick, delegates] : ticks_)
        if (delegates.count(const_cast<ThinkDelegate*>(delegate)))
            return true;
    return false;
}
