// The frame's damage: rectangles clipped to the screen, nested ones dropped,
// overlapping ones merged only when their bounding box costs no more.

#include "Graphics/DamageList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the order of the list, so a case fails if the right rectangles come out in a different
// order.
std::string describe(const std::vector<Rect>& rects)
{
    std::string text;
    for (const Rect& r : rects)
        text += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                std::to_string(r.h) + ";";
    return text;
}

TEST(DamageListTest, RectanglesAreClippedNestedOnesDroppedAndOverlapsMergedWhenNoLarger)
{
    struct Case {
        const char* what;
        std::vector<Rect> added;
        std::string expected;
    };
    // Merging depends on area. Two 10x10 squares shifted by 5 fit a 15x10 box, 150 pixels against
    // 200 apart, so they merge; shifted by 8 both ways they need 18x18, or 324, and stay apart. In
    // the last case the third rectangle joins the first as 25x10, and that now overlaps the
    // second, so a merged result has to be compared with the list again.
    const Case cases[] = {
        {"one rectangle", {{10, 20, 30, 40}}, "10,20 30x40;"},
        {"clipped to the screen", {{-5, -5, 20, 20}, {630, 470, 20, 20}}, "0,0 15x15;630,470 10x10;"},
        {"wholly off the screen or empty", {{700, 10, 5, 5}, {10, 10, 0, 8}}, ""},
        {"inside one already listed", {{0, 0, 100, 100}, {10, 10, 5, 5}}, "0,0 100x100;"},
        {"swallowing one already listed", {{10, 10, 5, 5}, {0, 0, 100, 100}}, "0,0 100x100;"},
        {"overlapping, merged at no cost", {{0, 0, 10, 10}, {5, 0, 10, 10}}, "0,0 15x10;"},
        {"overlapping at a corner, kept apart", {{0, 0, 10, 10}, {8, 8, 10, 10}}, "0,0 10x10;8,8 10x10;"},
        {"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, "0,0 10x10;50,50 10x10;"},
        {"a merge that then swallows another",
         {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 10}},
         "0,0 30x10;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageList damage(640, 480);
        for (const Rect& r : c.added)
            damage.add(r);
        EXPECT_EQ(describe(damage.rects()), c.expected);
        EXPECT_EQ(damage.empty(), c.expected.empty());
    }
}

TEST(DamageListTest, IntersectionAndPixelsFollowTheListedRectangles)
{
    DamageList damage(640, 480);
    damage.add(Rect{0, 0, 10, 10});
    damage.add(Rect{100, 100, 20, 5});
    // 10 x 10 and 20 x 5 pixels; the rectangles do not overlap, so nothing is counted twice.
    EXPECT_EQ(damage.pixels(), 100 + 100);
    EXPECT_TRUE(damage.intersects(Rect{9, 9, 5, 5}));
    EXPECT_FALSE(damage.intersects(Rect{10, 0, 5, 5})) << "touching is not overlapping";
    // Eleven rows from 90 reach row 100, the first row of the second rectangle; ten would only
    // touch it.
    EXPECT_TRUE(damage.intersects(Rect{110, 90, 2, 11}));
    damage.clear();
    EXPECT_TRUE(damage.empty());
    EXPECT_FALSE(damage.intersects(Rect{0, 0, 640, 480}));
}

} // namespace
