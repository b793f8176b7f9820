/*
 * Checks how a sector's piece grows into its slot and which points the slot owns. put starts the
 * drawn size again from nothing, each grow adds a step to both sides and tells whether anything
 * changed, and the size queries are read after those calls. No real piece is needed, because only
 * sizes are compared.
 */
#include "game/puzzle/Sector.h"

#include <gtest/gtest.h>

namespace {

TEST(SectorTest, APutPieceGrowsATenthOfEachSidePerStepAtLeastAPixel)
{
    struct Case {
        Rect rect;
        int steps;
        int width;
        int height;
        bool growing;
    };
    // A step is the whole-number tenth of a side, but at least 1, and growth stops at the side: 25
    // gives steps of 2, so 12 steps reach 24 and the 13th ends at 25, not 26.
    const Case cases[] = {
        {{0, 0, 100, 100}, 0, 0, 0, true},
        {{0, 0, 100, 100}, 3, 30, 30, true},
        {{0, 0, 100, 100}, 10, 100, 100, false},
        {{0, 0, 25, 50}, 12, 24, 50, true},
        {{0, 0, 25, 50}, 13, 25, 50, false},
        {{0, 0, 5, 30}, 3, 3, 9, true},
        {{0, 0, 5, 30}, 5, 5, 15, true},
        {{0, 0, 5, 30}, 10, 5, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.w) + "x" + std::to_string(c.rect.h) + " after " +
                     std::to_string(c.steps));
        Sector sector(c.rect, 0);
        sector.put(nullptr);
        for (int step = 0; step < c.steps; ++step)
            sector.grow();
        EXPECT_EQ(sector.drawnWidth(), c.width);
        EXPECT_EQ(sector.drawnHeight(), c.height);
        EXPECT_EQ(sector.isGrowing(), c.growing);
        // Full width says nothing about the height: 5 x 30 after 5 steps is fully wide but only 15
        // high.
        EXPECT_EQ(sector.isFullWidth(), c.width == c.rect.w);
    }
}

TEST(SectorTest, GrowingTellsWhetherItChangedAndAPutStartsAgain)
{
    Sector sector(Rect{100, 0, 10, 10}, 4);
    EXPECT_EQ(sector.index(), 4);
    for (int step = 0; step < 10; ++step)
        EXPECT_TRUE(sector.grow()) << step;
    EXPECT_FALSE(sector.grow()) << "full size";
    sector.put(nullptr);
    EXPECT_EQ(sector.drawnWidth(), 0);
    EXPECT_TRUE(sector.isGrowing());
}

TEST(SectorTest, ContainsItsSlotsPointsOnly)
{
    // The right and bottom edges are outside, so x runs from 100 to 124 and y from 50 to 99.
    const Sector sector(Rect{100, 50, 25, 50}, 0);
    struct Case {
        int x;
        int y;
        bool inside;
    };
    const Case cases[] = {{100, 50, true}, {124, 99, true}, {125, 50, false}, {100, 100, false},
                          {99, 60, false}, {110, 49, false}};
    for (const Case& c : cases)
        EXPECT_EQ(sector.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
}

} // namespace
