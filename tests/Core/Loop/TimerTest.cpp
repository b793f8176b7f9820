/*
 * Drives the timer functions on a hand-moved millisecond clock and checks which callbacks run, in
 * what order and at what time. Each test creates timers against fakeNow, moves fakeNow forward and
 * calls runTimers, while RecordingListener appends name@time to the trace that the test compares.
 * Timers outlive the statement that creates them, so the clock has to be installed before the
 * first one, and TearDown runs the leftovers as cancelled before the clock is taken away.
 */
#include "Core/Loop/Timer.h"

#include "Core/Loop/Clock.h"
#include "Core/MaintLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

std::uint32_t fakeNow = 0;
std::uint32_t fakeClock() { return fakeNow; }

class RecordingListener : public TimerListener {
public:
    RecordingListener(std::ostringstream& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    void onTimer(Timer* timer) override
    {
        // The time written is that of the run, not the due time, so a late timer shows how late it
        // was served.
        trace_ << name_ << "@" << fakeNow << " ";
        if (onFire)
            onFire(timer);
    }
    std::function<void(Timer*)> onFire;

private:
    std::ostringstream& trace_;
    std::string name_;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
        zel::setMillisecondSource(fakeClock);
        fakeNow = 1000;
    }
    void TearDown() override
    {
        // Leave no live record behind for the next test in this process.
        for (Timer* timer : pending)
            timer->cancelled = true;
        // The jump puts the due times used in these tests in the past, so this run reaches the
        // timers just cancelled.
        fakeNow += 1000000;
        runTimers();
        zel::setMillisecondSource(nullptr);
    }
    Timer* keep(Timer* timer)
    {
        // TearDown writes through these pointers, so keep only timers still alive when the test
        // ends, such as repeating ones.
        pending.push_back(timer);
        return timer;
    }

    std::ostringstream trace;
    std::vector<Timer*> pending;
};

TEST_F(TimerTest, NullListenerIsRefused)
{
    EXPECT_EQ(createTimer("T", -1, 10, nullptr, 0, false), nullptr);
    EXPECT_NE(testing_support::logText().find("*Error: Timer - NULL TimerListener (T)\n"), std::string::npos);
}

TEST_F(TimerTest, NonPositiveIntervalIsLoggedAndFiresAtTheNextRun)
{
    RecordingListener listener(trace, "zero");
    Timer* timer = createTimer("Zero", -1, 0, &listener, 0, false);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->self, timer);
    EXPECT_NE(testing_support::logText().find("*Error: Timer - Millis invalid (0)\n"), std::string::npos);
    runTimers();
    EXPECT_EQ(trace.str(), "zero@1000 ");
}

TEST_F(TimerTest, RepeatingTimerCatchesUpOnceForEveryMissedInterval)
{
    RecordingListener listener(trace, "r");
    Timer* timer = keep(createTimer("Repeat", -1, 100, &listener, 0, true));
    fakeNow = 1350;
    runTimers();
    // Due times 1100, 1200 and 1300 have passed by 1350, which gives three calls and leaves 1400
    // as the next.
    EXPECT_EQ(trace.str(), "r@1350 r@1350 r@1350 ");
    EXPECT_EQ(timer->due, 1400u);
}

TEST_F(TimerTest, EqualDueTimesFireInAddressOrderAndEarlierDueFirst)
{
    RecordingListener a(trace, "a"), b(trace, "b"), late(trace, "late");
    createTimer("Late", -1, 20, &late, 0, false);
    Timer* first = createTimer("A", -1, 10, &a, 0, false);
    Timer* second = createTimer("B", -1, 10, &b, 0, false);
    // Both are due at 1010, so the lower address goes first; Late was created before them but is
    // due at 1020.
    const std::string expected = first < second ? "a@1020 b@1020 late@1020 " : "b@1020 a@1020 late@1020 ";
    fakeNow = 1020;
    runTimers();
    EXPECT_EQ(trace.str(), expected);
}

TEST_F(TimerTest, CancelledTimersNeverFire)
{
    RecordingListener cancelledBefore(trace, "before"), cancelsItself(trace, "self");
    createTimer("Before", -1, 10, &cancelledBefore, 0, false)->cancelled = true;
    cancelsItself.onFire = [](Timer* timer) { timer->cancelled = true; };
    createTimer("Self", -1, 10, &cancelsItself, 0, true);
    fakeNow = 2000;
    runTimers();
    fakeNow = 3000;
    runTimers();
    // By 2000 the repeating timer has missed 100 intervals of 10, yet cancelling inside the first
    // callback stops the catching up at once.
    EXPECT_EQ(trace.str(), "self@2000 ");
}

TEST_F(TimerTest, TimerCreatedByACallbackWaitsUnlessAlreadyDue)
{
    RecordingListener later(trace, "later"), now(trace, "now"), parent(trace, "parent");
    parent.onFire = [&](Timer*) {
        createTimer("Later", -1, 5, &later, 0, false);
        // A negative interval makes the timer due immediately, so the run in progress picks it up,
        // while Later waits for 1015.
        createTimer("Now", -1, -1, &now, 0, false);
    };
    createTimer("Parent", -1, 10, &parent, 0, false);
    fakeNow = 1010;
    runTimers();
    EXPECT_EQ(trace.str(), "parent@1010 now@1010 ");
    fakeNow = 1015;
    runTimers();
    EXPECT_EQ(trace.str(), "parent@1010 now@1010 later@1015 ");
}

TEST_F(TimerTest, RepeatingTimerWithoutIntervalFiresOncePerRun)
{
    RecordingListener listener(trace, "z");
    // Adding an interval of 0 never moves the due time past the clock, so catching up by intervals
    // would not end; one call per run is expected.
    keep(createTimer("Stuck", -1, 0, &listener, 0, true));
    runTimers();
    runTimers();
    fakeNow = 1001;
    runTimers();
    EXPECT_EQ(trace.str(), "z@1000 z@1000 z@1001 ");
}

} // namespace
