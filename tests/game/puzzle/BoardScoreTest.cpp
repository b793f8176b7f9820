/*
 * Checks how a score counts moves and hints, the latter in halves, and how a graded hint's second
 * half is granted. A graded hint notes a piece and a time; the next request settles it, granting
 * the second half for the same piece within the limit. Pieces are told apart by address alone, so
 * plain ints stand for them.
 */
#include "game/puzzle/BoardScore.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BoardScoreTest, CountsMovesAndHintsInHalvesAndRestoresBoth)
{
    BoardScore score;
    EXPECT_EQ(score.moves(), 0);
    EXPECT_EQ(score.hintHalves(), 0);
    score.countMove();
    score.countMove();
    score.countHint();
    score.countHalfHint();
    EXPECT_EQ(score.moves(), 2);
    // One whole hint is two halves and the half hint one more, so 3; hints() rounds down to 1.
    EXPECT_EQ(score.hintHalves(), 3);
    EXPECT_EQ(score.hints(), 1) << "the half hint waits for its second half";
    score.restore(40, 7);
    EXPECT_EQ(score.moves(), 40);
    EXPECT_EQ(score.hintHalves(), 7);
    EXPECT_EQ(score.hints(), 3);
}

TEST(BoardScoreTest, HintsTextShowsWholeAndHalfHints)
{
    struct Case {
        int halves;
        const char* shown;
    };
    const Case cases[] = {{0, "0"}, {1, "1/2"}, {2, "1"}, {3, "1 1/2"}, {5, "2 1/2"}, {20, "10"}};
    for (const Case& c : cases)
        EXPECT_EQ(BoardScore::hintsText(c.halves), c.shown) << c.halves;
}

TEST(BoardScoreTest, ASecondHintCountsOnlyForTheSamePieceWithinFiveSeconds)
{
    // Equal values on purpose: only the addresses differ.
    const int held = 0;
    const int other = 0;
    struct Case {
        const char* name;
        const void* second;
        std::uint32_t secondAt;
        bool counts;
    };
    const std::uint32_t first = 1000;
    const Case cases[] = {
        {"at once", &held, first, true},
        {"a moment before the limit", &held, first + BoardScore::kSecondHintMs - 1, true},
        {"at the limit", &held, first + BoardScore::kSecondHintMs, false},
        {"for another piece", &other, first + 10, false},
        {"for no piece", nullptr, first + 10, false},
    };
    for (const Case& c : cases) {
        BoardScore score;
        score.startGradedHint(&held, first);
        EXPECT_EQ(score.hintHalves(), 1) << c.name;
        EXPECT_EQ(score.takeSecondHint(c.second, c.secondAt), c.counts) << c.name;
        // Holds after a refused request too, so one wrong attempt already spends the pending half.
        EXPECT_FALSE(score.takeSecondHint(&held, first + 1)) << c.name << ": the pending half is used up";
    }
}

TEST(BoardScoreTest, ForgettingTheGradedHintAndTheClockWrappingAround)
{
    const int held = 0;
    BoardScore score;
    score.startGradedHint(&held, 10);
    score.forgetGradedHint();
    EXPECT_FALSE(score.takeSecondHint(&held, 11));

    // The millisecond counter wraps after 49 days; the difference still holds.
    score.startGradedHint(&held, 0xFFFFFF00u);
    // In unsigned 32-bit arithmetic 0x100 - 0xFFFFFF00 is 0x200, so 512 ms have passed.
    EXPECT_TRUE(score.takeSecondHint(&held, 0x100u));
}

} // namespace
