/*
 * Calls tick() directly, with no game, timer or clock, so each call is exactly one tick and a
 * delay of n means the nth call from now. The scheduler is one object for the whole process and
 * its count goes on from test to test, so expected ticks are given relative to the count at the
 * start. The last test leaves the scheduler aside and checks the log lines that a FunctionTrace
 * writes.
 */
#include "Core/FunctionTrace.h"
#include "Core/MaintLog.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Core/Loop/ThinkScheduler.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

class Thinker {
public:
    // Keeps a reference to the stream, so the stream must outlive the thinker.
    Thinker(std::ostringstream& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    void think()
    {
        trace_ << name_ << "@" << ThinkScheduler::instance().tickCount() << " ";
        if (onThink)
            onThink();
    }
    std::function<void()> onThink;

private:
    std::ostringstream& trace_;
    std::string name_;
};

using ThinkerDelegate = TypeThinkDelegate<Thinker>;

TEST(ThinkScheduler, RunsDelegatesInTheirTickOnceEach)
{
    ThinkScheduler& scheduler = ThinkScheduler::instance();
    std::ostringstream trace;
    Thinker a(trace, "a"), b(trace, "b");
    ThinkerDelegate thinkA(&a, &Thinker::think), thinkB(&b, &Thinker::think);
    const int start = scheduler.tickCount();

    scheduler.schedule(&thinkA, 2);
    scheduler.schedule(&thinkA, 2);
    // Scheduled last but due first: the delay decides the order, not the order of the calls. The
    // third tick shows that nothing runs again.
    scheduler.schedule(&thinkB, 1);
    scheduler.tick();
    scheduler.tick();
    scheduler.tick();
    std::ostringstream expected;
    expected << "b@" << start + 1 << " a@" << start + 2 << " ";
    EXPECT_EQ(trace.str(), expected.str());
    EXPECT_FALSE(scheduler.isScheduled(&thinkA));
}

TEST(ThinkScheduler, ThinkingDelegateReschedulesItselfThroughTheCurrentDelegate)
{
    ThinkScheduler& scheduler = ThinkScheduler::instance();
    std::ostringstream trace;
    Thinker repeater(trace, "r");
    ThinkerDelegate delegate(&repeater, &Thinker::think);
    int runs = 0;
    repeater.onThink = [&] {
        EXPECT_EQ(scheduler.currentDelegate(), &delegate);
        // Runs fall in ticks 1, 3 and 5. Eight ticks leave room for a run in tick 7, so a delegate
        // that went on without being rescheduled would be noticed.
        if (++runs < 3)
            scheduler.schedule(scheduler.currentDelegate(), 2);
    };
    scheduler.schedule(&delegate, 1);
    for (int i = 0; i < 8; ++i)
        scheduler.tick();
    EXPECT_EQ(runs, 3);
    // The current delegate is set only while one is thinking.
    EXPECT_EQ(scheduler.currentDelegate(), nullptr);
}

TEST(ThinkScheduler, DestroyedDelegatesNeverRun)
{
    ThinkScheduler& scheduler = ThinkScheduler::instance();
    std::ostringstream trace;
    Thinker killer(trace, "killer"), victim(trace, "victim"), later(trace, "later");
    auto victimDelegate = std::make_unique<ThinkerDelegate>(&victim, &Thinker::think);
    auto laterDelegate = std::make_unique<ThinkerDelegate>(&later, &Thinker::think);
    ThinkerDelegate killerDelegate(&killer, &Thinker::think);
    killer.onThink = [&] { victimDelegate.reset(); };

    scheduler.schedule(laterDelegate.get(), 3);
    laterDelegate.reset();
    // Both in one tick: whichever runs first, the victim must not run after
    // the killer destroyed it.
    scheduler.schedule(&killerDelegate, 1);
    scheduler.schedule(victimDelegate.get(), 1);
    // Delegates of one tick run in pointer order, so the addresses tell whether the victim runs
    // before it is destroyed. This is worked out before the ticks, as the killer sets the pointer
    // to null.
    const bool victimFirst = victimDelegate.get() < &killerDelegate;
    for (int i = 0; i < 4; ++i)
        scheduler.tick();
    const std::string result = trace.str();
    EXPECT_EQ(result.find("later"), std::string::npos);
    EXPECT_NE(result.find("killer"), std::string::npos);
    EXPECT_EQ(result.find("victim") != std::string::npos, victimFirst);
}

TEST(FunctionTrace, WritesEnteringAndLeavingAtDebug)
{
    // Without the Debug bit the entering and leaving lines would not be written.
    MaintLog::get(kMaintenanceLogName).mask = Inform | Debug;
    {
        // The inner block ends the trace's life, and its destructor writes the leaving line after
        // "inside".
        FunctionTrace trace("ZK_Game::initialize");
        maintLog(Inform, "inside");
    }
    const std::string log = testing_support::logText();
    const std::size_t entering = log.find("++ DEBUG ++: Entering: ZK_Game::initialize\n");
    const std::size_t inside = log.find("Inform: inside\n");
    const std::size_t leaving = log.find("++ DEBUG ++: Leaving: ZK_Game::initialize\n");
    ASSERT_NE(entering, std::string::npos);
    EXPECT_LT(entering, inside);
    EXPECT_LT(inside, leaving);
    // A missing line gives npos, the largest value, which would pass the comparison above, so it
    // is checked separately.
    EXPECT_NE(leaving, std::string::npos);
}

} // namespace
