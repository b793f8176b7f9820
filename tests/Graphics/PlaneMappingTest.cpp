/*
 * Checks the arithmetic that fits a 640 x 480 logical plane into a window of another size, and the
 * rules by which Display chooses window sizes. Three tests run over one table of windows: the
 * first compares scale, margins and plane rectangle with fixed numbers, and the next two check
 * that logical and device coordinates agree in both directions and that neighbouring boxes share
 * an edge. The rest cover a window without area and the limits a screen puts on a window. No
 * window is opened, as the functions work on plain numbers.
 */
#include "Graphics/Display.h"
#include "Graphics/PlaneMapping.h"

#include <gtest/gtest.h>

namespace {

// One window size with the mapping expected for it; the plane rectangle is in device pixels, so
// its corner repeats the two offsets.
struct WindowCase {
    int width, height;
    double scale;
    int offsetX, offsetY;
    Rect plane;
};

// The smaller of the two axis ratios sets the scale. For 1000 x 700 these are 1.5625 and 1.4583,
// so the plane is 700 high and 640 * 1.4583 = 933 wide; the 67 columns left over split into 33 on
// the left and 34 on the right.
const WindowCase kWindows[] = {
    {640, 480, 1.0, 0, 0, {0, 0, 640, 480}},
    {1280, 960, 2.0, 0, 0, {0, 0, 1280, 960}},
    {1920, 1440, 3.0, 0, 0, {0, 0, 1920, 1440}},
    {1000, 700, 700.0 / 480, 33, 0, {33, 0, 933, 700}},
    {3840, 2160, 4.5, 480, 0, {480, 0, 2880, 2160}},
    {1920, 1080, 2.25, 240, 0, {240, 0, 1440, 1080}},
    {800, 1000, 1.25, 0, 200, {0, 200, 800, 600}},
    {320, 240, 0.5, 0, 0, {0, 0, 320, 240}},
};

TEST(PlaneMappingTest, ThePlaneIsScaledEvenlyAndCentred)
{
    for (const WindowCase& c : kWindows) {
        const PlaneMapping map = PlaneMapping::fit(640, 480, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_DOUBLE_EQ(map.scale(), c.scale);
        EXPECT_EQ(map.offsetX(), c.offsetX);
        EXPECT_EQ(map.offsetY(), c.offsetY);
        const Rect plane = map.planeOnDevice();
        EXPECT_EQ(plane.x, c.plane.x);
        EXPECT_EQ(plane.y, c.plane.y);
        EXPECT_EQ(plane.w, c.plane.w);
        EXPECT_EQ(plane.h, c.plane.h);
        EXPECT_EQ(map.identity(), c.width == 640 && c.height == 480);
    }
}

TEST(PlaneMappingTest, EveryDevicePixelOfThePlaneMapsBackOntoTheLogicalPixelDrawnThere)
{
    for (const WindowCase& c : kWindows) {
        const PlaneMapping map = PlaneMapping::fit(640, 480, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Below scale 1 some logical pixels have no device pixel of their own.
        for (int x = 0; x < 640 && map.scale() >= 1; ++x)
            ASSERT_EQ(map.logicalX(map.deviceX(x)), x);
        for (int y = 0; y < 480 && map.scale() >= 1; ++y)
            ASSERT_EQ(map.logicalY(map.deviceY(y)), y);
        const Rect plane = map.planeOnDevice();
        for (int dx = plane.x; dx < plane.x + plane.w; ++dx) {
            const int x = map.logicalX(dx);
            ASSERT_GE(x, 0);
            ASSERT_LT(x, 640);
            ASSERT_LE(map.deviceX(x), dx);
            // Together with the check before it this pins a half-open range: device column dx
            // belongs to x when deviceX(x) <= dx < deviceX(x + 1).
            ASSERT_GT(map.deviceX(x + 1), dx) << "device column " << dx;
        }
        for (int dy = plane.y; dy < plane.y + plane.h; ++dy) {
            const int y = map.logicalY(dy);
            ASSERT_LE(map.deviceY(y), dy);
            ASSERT_GT(map.deviceY(y + 1), dy);
        }
        if (plane.x > 0) {
            EXPECT_LT(map.logicalX(0), 0) << "the left margin lies outside the plane";
            EXPECT_GE(map.logicalX(c.width - 1), 640) << "and so does the right one";
        }
        if (plane.y > 0) {
            EXPECT_LT(map.logicalY(0), 0);
            EXPECT_GE(map.logicalY(c.height - 1), 480);
        }
    }
}

TEST(PlaneMappingTest, AdjacentRectanglesMeetWithoutGapsOrOverlaps)
{
    for (const WindowCase& c : kWindows) {
        const PlaneMapping map = PlaneMapping::fit(640, 480, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Widths of a row of boxes across the plane, uneven on purpose.
        int x = 0;
        int width = 1;
        while (x < 640) {
            // The left box ends at row 7 + 3 = 10, where the right one starts, so one pair tests
            // both a vertical and a horizontal seam.
            const Rect left = map.toDevice(Rect{x, 7, width, 3});
            const Rect right = map.toDevice(Rect{x + width, 10, 5, 2});
            EXPECT_EQ(left.x + left.w, right.x) << "at " << x + width;
            EXPECT_EQ(left.y + left.h, right.y);
            // At scale 0.5 the box from 0 to 1 covers half a device pixel but must still get a
            // whole one, which puts its neighbour at column 1.
            EXPECT_GE(left.w, 1);
            x += width;
            // Widths run 1 to 7 and start over. The last box begins at 637 and ends at 644, so the
            // mapping must also hold beyond the plane's edge.
            width = width % 7 + 1;
        }
    }
}

TEST(PlaneMappingTest, AWindowWithoutAreaMapsOneToOne)
{
    // A scale computed from an empty window would be zero and could not be inverted, hence the
    // expected fallback to scale 1 without offsets.
    const PlaneMapping map = PlaneMapping::fit(640, 480, 0, 0);
    EXPECT_TRUE(map.identity());
    EXPECT_EQ(map.deviceX(17), 17);
    EXPECT_EQ(map.logicalY(-3), -3);
}

TEST(PlaneMappingTest, TheFirstWindowIsTheLargestWholeMultipleThatFitsAboutFiveSixthsOfTheScreen)
{
    struct Case {
        int screenWidth, screenHeight, width, height;
    };
    // The pair 1431 x 1055 is a boundary: one pixel less in either direction drops the factor from
    // 2 to 1. The factor stays at 1 for a screen of 640 x 480 or of unknown size (0 x 0). The
    // share of the height alone does not decide: 960 of 1080 lines is accepted, but 1920 of 2160
    // is not.
    const Case cases[] = {
        {1920, 1080, 1280, 960}, {3840, 2160, 1920, 1440}, {2560, 1440, 1280, 960},
        {1024, 768, 640, 480},   {640, 480, 640, 480},     {800, 600, 640, 480},
        {0, 0, 640, 480},        {5120, 2880, 3200, 2400}, {1431, 1055, 1280, 960}, {1431, 1054, 640, 480},
        {1430, 1055, 640, 480},
    };
    for (const Case& c : cases) {
        const Rect size = Display::firstWindowSize(640, 480, c.screenWidth, c.screenHeight);
        EXPECT_EQ(size.w, c.width) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(size.h, c.height) << c.screenWidth << "x" << c.screenHeight;
    }
}

TEST(PlaneMappingTest, AKeptWindowSizeIsClampedToTheScreen)
{
    struct Case {
        int wantedWidth, wantedHeight, screenWidth, screenHeight, width, height;
    };
    // A screen of 0 x 0 sets no upper limit, and a wanted size of zero or less becomes 1.
    const Case cases[] = {
        {1000, 700, 1920, 1080, 1000, 700}, {3840, 2160, 1920, 1080, 1920, 1080},
        {1000, 700, 0, 0, 1000, 700},       {0, -5, 1920, 1080, 1, 1},
    };
    for (const Case& c : cases) {
        const Rect size = Display::clampedWindowSize(c.wantedWidth, c.wantedHeight, c.screenWidth, c.screenHeight);
        EXPECT_EQ(size.w, c.width);
        EXPECT_EQ(size.h, c.height);
    }
}

} // namespace
