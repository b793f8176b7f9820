#include "game/puzzle/PlayClock.h"

#include "Core/Loop/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::int64_t calendar = 5000;

std::int64_t fakeCalendar()
{
    return calendar;
}

class PlayClockTest : public ::testing::Test {
protected:
    void SetUp() override { zel::setCalendarSource(&fakeCalendar); }
    void TearDown() override { zel::setCalendarSource(nullptr); }
};

/// One step of a game: seconds pass on the calendar, then a hold goes on or
/// off, and the clock reads seconds played.
struct Step {
    int passing;
    char action; // '+' hold, '-' release, ' ' nothing
    PlayClock::Hold cause;
    int played;
};

TEST_F(PlayClockTest, TheClockCountsOnlyTheSecondsWithoutAnyHold)
{
    const Step steps[] = {
        {10, ' ', PlayClock::kQuestion, 10},
        {0, '+', PlayClock::kQuestion, 10},
        {5, ' ', PlayClock::kQuestion, 10},  // a question is up
        {0, '+', PlayClock::kPaused, 10},    // paused behind it
        {0, '-', PlayClock::kQuestion, 10},  // still paused
        {7, ' ', PlayClock::kQuestion, 10},
        {0, '-', PlayClock::kPaused, 10},
        {3, ' ', PlayClock::kQuestion, 13},
        {0, '-', PlayClock::kPaused, 13},    // not held: nothing changes
        {2, '+', PlayClock::kSolved, 15},
        {60, '-', PlayClock::kQuestion, 15}, // the solved clock keeps its time
    };
    PlayClock clock;
    clock.start();
    for (const Step& step : steps) {
        calendar += step.passing;
        if (step.action == '+')
            clock.hold(step.cause);
        else if (step.action == '-')
            clock.release(step.cause);
        EXPECT_EQ(clock.seconds(), step.played) << "after " << step.passing << " s and '" << step.action << "'";
    }
    EXPECT_TRUE(clock.isHeld(PlayClock::kSolved));
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(PlayClockTest, AResumedClockGoesOnFromItsSecondsAndAClockSetBackTakesNothingAway)
{
    PlayClock clock;
    clock.start(425);
    EXPECT_EQ(clock.seconds(), 425);
    calendar += 5;
    EXPECT_EQ(clock.seconds(), 430);
    calendar -= 3600;
    EXPECT_EQ(clock.seconds(), 425) << "the calendar set back an hour";
    clock.start(-4);
    EXPECT_EQ(clock.seconds(), 0) << "no time below zero";
}

} // namespace
