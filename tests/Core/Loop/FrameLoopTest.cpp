// The frame loop's wait on the dummy video driver: it blocks until the next
// timer falls due, and ends at once for a queued event, a wake-up from
// another thread or a signal. And the think tick keeps its rate when the
// loop waits between frames, over driven time.

#include "Core/Loop/Clock.h"
#include "Core/Loop/FrameWait.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/Timer.h"
#include "Core/Loop/ZK_Game.h"
#include "GameFixture.h"
#include "UI/ScreenStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/time.h>
#include <thread>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

struct CountingListener : TimerListener {
    void onTimer(Timer*) override { ++fired; }
    int fired = 0;
};

void onAlarm(int)
{
}

/// The real blocking wait on the system clock. The think timer, armed on
/// the fixture's clock, is taken away, so that only a test's own timers
/// are pending; it is armed again afterwards.
class FrameWaitTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        FrameWait::replace(nullptr);
        zel::setMillisecondSource(nullptr);
        if (game->thinkTimer)
            game->thinkTimer->cancelled = true;
        game->thinkTimer = nullptr;
        // Every record armed on the fixture's clock is due on the system
        // clock; runTimers takes them out.
        runTimers();
        ASSERT_EQ(millisecondsToNextTimer(), -1);
        // The first frame shows the (empty) screen; after it nothing needs one.
        game->update();
        ASSERT_FALSE(ui().needsFrame(*display));
    }

    void TearDown() override
    {
        for (Timer* timer : mine)
            timer->cancelled = true;
        zel::setMillisecondSource(&GameFixture::fakeClock);
        Timer think{nullptr, ZK_Game::kThinkTimerId, 0, 0, 0, false, game, "ThinkTimer", false};
        game->onTimer(&think);
        GameFixture::TearDown();
    }

    Timer* timerIn(int ms)
    {
        mine.push_back(createTimer("Test", -1, ms, &listener, 0, false));
        return mine.back();
    }

    CountingListener listener;
    std::vector<Timer*> mine;
};

TEST_F(FrameWaitTest, TheWaitEndsWhenTheNextTimerFallsDue)
{
    timerIn(5000);
    Timer* soon = timerIn(60);
    const Clock::time_point start = Clock::now();
    game->waitForWork();
    const long long waited = millisecondsSince(start);
    EXPECT_GE(waited, 59);
    EXPECT_LT(waited, 1000) << "the later timer is not waited for";
    EXPECT_EQ(millisecondsToNextTimer(), 0) << "the timer is due";
    runTimers();
    EXPECT_EQ(listener.fired, 1);
    // A one-shot record is freed once it has fired.
    mine.erase(std::find(mine.begin(), mine.end(), soon));
}

TEST_F(FrameWaitTest, AQueuedEventOrAWidgetToRepaintEndsTheWaitAtOnce)
{
    timerIn(5000);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    ColourBox box("box", Rect{10, 10, 20, 20});
    const Case cases[] = {
        {"an event pushed from code", [] { pushMotion(5, 5); }, [] { drainEvents(); }},
        {"a dirty widget on the screen",
         [&] {
             ui().addChild(&box);
             box.setDirty(true);
         },
         [&] { ui().removeChild(&box); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const Clock::time_point start = Clock::now();
        game->waitForWork();
        EXPECT_LT(millisecondsSince(start), 1000);
        c.undo();
    }
}

TEST_F(FrameWaitTest, AWakeFromAnotherThreadOrASignalEndsTheWait)
{
    timerIn(5000);
    struct sigaction alarm = {};
    alarm.sa_handler = onAlarm;
    sigemptyset(&alarm.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(sigaction(SIGALRM, &alarm, &previous), 0) << "without SA_RESTART";
    const struct {
        const char* what;
        std::function<void()> start;
    } wakers[] = {
        {"a wake-up from another thread",
         [] {
             std::thread([] {
                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                 FrameWait::wake();
             }).detach();
         }},
        {"a signal",
         [] {
             itimerval once = {};
             once.it_value.tv_usec = 50000;
             setitimer(ITIMER_REAL, &once, nullptr);
         }},
    };
    for (const auto& waker : wakers) {
        SCOPED_TRACE(waker.what);
        waker.start();
        const Clock::time_point start = Clock::now();
        game->waitForWork();
        const long long waited = millisecondsSince(start);
        EXPECT_GE(waited, 40);
        EXPECT_LT(waited, 2000);
    }
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_EQ(listener.fired, 0);
}

/// Think ticks over driven time: the wait moves the fixture's clock on to
/// the time it would have woken at.
class DrivenTimeTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        FrameWait::replace(&DrivenTimeTest::sleepDriven);
    }
    static void sleepDriven(int timeoutMs)
    {
        ASSERT_GE(timeoutMs, 0) << "the think timer is always pending";
        now += static_cast<std::uint32_t>(timeoutMs);
        ++waits;
    }
    static int waits;
};
int DrivenTimeTest::waits = 0;

struct TickCounter {
    void think()
    {
        ++ticks;
        ThinkScheduler::instance().schedule(ThinkScheduler::instance().currentDelegate(), 1);
    }
    int ticks = 0;
};

/// A screen that counts on done after every frame and leaves once it says so.
class FramesUntil : public Screen {
public:
    explicit FramesUntil(std::function<bool()> done) : done_(std::move(done)) {}
    void frame(ScreenStack& stack) override
    {
        if (done_())
            stack.pop(this);
    }

private:
    std::function<bool()> done_;
};

TEST_F(DrivenTimeTest, TheThinkTickKeepsItsRateOverThreeSecondsAndIdleTicksPresentNothing)
{
    TickCounter counter;
    TypeThinkDelegate<TickCounter> delegate(&counter, &TickCounter::think);
    ThinkScheduler::instance().schedule(&delegate, 1);
    const std::uint32_t start = now;
    const int presents = display->flips;
    waits = 0;
    int frames = 0;
    ui().screens.push(std::make_unique<FramesUntil>([&] {
        ++frames;
        return now - start >= 3000;
    }));
    game->run();
    EXPECT_GE(counter.ticks, 3000 / ZK_Game::kThinkInterval - 1);
    EXPECT_LE(counter.ticks, 3000 / ZK_Game::kThinkInterval + 1);
    EXPECT_LE(frames, counter.ticks + 2) << "the loop waits between ticks instead of running frames";
    EXPECT_EQ(display->flips, presents) << "ticks that change nothing present nothing";
    EXPECT_GE(waits, counter.ticks - 1);
}

} // namespace
} // namespace testing_support

namespace testing_support {
namespace {

struct RunCounter {
    void think() { ++runs; }
    int runs = 0;
};

TEST_F(DrivenTimeTest, TicksWithNothingDuePassWithoutATimerAndKeepStepWithTheClock)
{
    ThinkScheduler& scheduler = ThinkScheduler::instance();
    for (int frame = 0; frame < 100 && game->thinkTimer; ++frame) {
        now += ZK_Game::kThinkInterval;
        game->update();
    }
    ASSERT_EQ(game->thinkTimer, nullptr) << "with nothing scheduled no think timer is pending";
    const int idleFrom = scheduler.tickCount();
    now += 10 * ZK_Game::kThinkInterval;
    EXPECT_EQ(scheduler.tickCount(), idleFrom + 10) << "the count keeps step with the clock";

    RunCounter counter;
    TypeThinkDelegate<RunCounter> delegate(&counter, &RunCounter::think);
    scheduler.schedule(&delegate, 3);
    ASSERT_NE(game->thinkTimer, nullptr) << "scheduling arms the timer";
    const std::uint32_t scheduledAt = now;
    std::uint32_t ranAt = 0;
    for (int frame = 0; frame < 100 && counter.runs == 0; ++frame) {
        now += 1;
        game->update();
        ranAt = now;
    }
    ASSERT_EQ(counter.runs, 1);
    EXPECT_GT(ranAt - scheduledAt, 2u * ZK_Game::kThinkInterval) << "three ticks later";
    EXPECT_LE(ranAt - scheduledAt, 3u * ZK_Game::kThinkInterval);
    EXPECT_EQ(scheduler.tickCount(), idleFrom + 13);
    EXPECT_EQ(game->thinkTimer, nullptr) << "and nothing is due after it";
}

} // namespace
} // namespace testing_support
