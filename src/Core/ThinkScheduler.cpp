#include "Core/ThinkScheduler.h"

#include "Core/ThinkDelegate.h"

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
    if (delegate)
        ticks_[tickCount_ + std::max(ticksAhead, 1)].insert(delegate);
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
    ++tickCount_;
    const int thisTick = tickCount_;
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
}

bool ThinkScheduler::isScheduled(const ThinkDelegate* delegate) const
{
    for (const auto& [tick, delegates] : ticks_)
        if (delegates.count(const_cast<ThinkDelegate*>(delegate)))
            return true;
    return false;
}
