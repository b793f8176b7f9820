/*
 * Checks the in-place shuffle through what it does to known sequences. The tests seed the C
 * runtime generator, shuffle, and compare the result with the starting order, so each expectation
 * depends on the srand call just before it. They cover the shape of the permutation, sequences too
 * short to mix, and that the result depends on the seed and not on the container or element type.
 */
#include "game/puzzle/Shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

/// The number of cycles of the permutation that moved the element first at
/// position i to the position holding i.
int cycleCount(const std::vector<int>& arrangement)
{
    std::vector<bool> seen(arrangement.size(), false);
    int cycles = 0;
    for (std::size_t start = 0; start < arrangement.size(); ++start) {
        if (seen[start])
            continue;
        ++cycles;
        // Follows the chain until it closes: {1, 2, 0} runs 0, 1, 2 and back, one cycle, while {1,
        // 0, 2} has two because 2 points at itself.
        for (std::size_t at = start; !seen[at]; at = static_cast<std::size_t>(arrangement[at]))
            seen[at] = true;
    }
    return cycles;
}

TEST(ShuffleTest, OnePassLeavesNoElementInPlaceAndMakesASingleCycle)
{
    for (int count = 2; count <= 48; ++count) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("count " + std::to_string(count) + " seed " + std::to_string(seed));
            std::srand(seed);
            std::vector<int> values(static_cast<std::size_t>(count));
            std::iota(values.begin(), values.end(), 0);
            shuffleInPlace(values);
            for (int i = 0; i < count; ++i)
                ASSERT_NE(values[static_cast<std::size_t>(i)], i);
            // Stronger than the check above: two separate swaps also leave nothing in place, yet
            // they make two cycles.
            ASSERT_EQ(cycleCount(values), 1);
            std::vector<int> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> identity(static_cast<std::size_t>(count));
            std::iota(identity.begin(), identity.end(), 0);
            ASSERT_EQ(sorted, identity) << "the same elements, only mixed";
        }
    }
}

TEST(ShuffleTest, TwoElementsAlwaysChangePlacesAndFewerStayAsTheyAre)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::srand(seed);
        std::array<const char*, 2> pair = {"a", "b"};
        shuffleInPlace(pair);
        EXPECT_STREQ(pair[0], "b");
        EXPECT_STREQ(pair[1], "a");
    }

    std::srand(5);
    // The first number after this seed is kept; if either short shuffle drew from the generator,
    // the rand call at the end would return a later one.
    const int next = std::rand();
    std::srand(5);
    std::vector<int> one = {7};
    std::vector<int> none;
    shuffleInPlace(one);
    shuffleInPlace(none);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(std::rand(), next) << "nothing to mix draws no number";
}

TEST(ShuffleTest, TheMixFollowsTheRuntimeGeneratorOverAnySequenceOfValues)
{
    struct Cell {
        int column;
        int row;
    };
    std::set<std::vector<int>> mixes;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        std::deque<Cell> cells;
        for (int i = 0; i < 10; ++i)
            cells.push_back(Cell{i, 9 - i});
        shuffleInPlace(cells);
        std::vector<int> columns;
        for (const Cell& cell : cells) {
            EXPECT_EQ(cell.column + cell.row, 9) << "cells move whole";
            columns.push_back(cell.column);
        }
        mixes.insert(columns);

        // The same seed over plain ints must give the order of the columns, so the number of draws
        // may depend on the element count only.
        std::srand(seed);
        std::vector<int> again(10);
        std::iota(again.begin(), again.end(), 0);
        shuffleInPlace(again);
        EXPECT_EQ(again, columns) << "the same seed gives the same mix";
    }
    // Two seeds may happen to give the same order, so only more than half of the 20 have to
    // differ.
    EXPECT_GT(mixes.size(), 10u) << "different seeds give different mixes";
}

} // namespace
