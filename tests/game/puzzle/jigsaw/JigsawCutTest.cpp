/*
 * Checks how a picture is cut into jigsaw pieces: which grid a piece count gets, whether the
 * pieces' masks cover the picture without gap or overlap, whether neighbours share one edge curve,
 * and how the seed shapes the result. The tests share no state; those that need a cut build their
 * own from fixed sizes and seeds. Sides and outlines are judged as lists of points, masks as
 * pixels. Two tests reduce an edge to its tab through tipOf and compare sizes and places instead
 * of whole curves.
 */
#include "game/puzzle/jigsaw/JigsawCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

const int kWidth = 1600;
const int kHeight = 1200;

/// Where an inner edge strays furthest from the straight line between its
/// corners: the tip of its tab.
struct Tip {
    CutPoint point;
    /// Signed distance from the line, positive to the right of the walk
    /// (the screen's clockwise side).
    double offset = 0;
    /// How far along the edge, 0 to 1.
    double along = 0;
};

// Measures the points against the line from the first to the last one, with a cross product for
// the distance and a dot product for the position. The edge must not be empty and its ends must
// differ, since both results are divided by the length. An edge without a bulge keeps the default
// offset of 0.
Tip tipOf(const std::vector<CutPoint>& edge)
{
    const CutPoint a = edge.front(), b = edge.back();
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    Tip tip;
    for (const CutPoint& p : edge) {
        // For an edge from (0, 0) to (100, 0), the point (50, 20) gives (20 * 100 - 50 * 0) / 100
        // = 20, positive because y grows downwards.
        const double offset = ((p.y - a.y) * dx - (p.x - a.x) * dy) / length;
        // Strictly greater, so the first of several equally distant points stays the tip.
        if (std::abs(offset) > std::abs(tip.offset)) {
            tip.point = p;
            tip.offset = offset;
            // Dividing by the length twice turns the projection into a fraction: (50, 20) on that
            // edge gives 5000 / 10000 = 0.5.
            tip.along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length);
        }
    }
    return tip;
}

TEST(JigsawCut, TheCountsOfferedHaveTheirGridsAndNoOthers)
{
    const struct Case {
        int count;
        bool offered;
        int columns;
        int rows;
    } cases[] = {
        {24, true, 6, 4},    {48, true, 8, 6},     {96, true, 12, 8}, {150, true, 15, 10},
        {216, true, 18, 12}, {294, true, 21, 14}, {0, false, 0, 0},  {25, false, 0, 0},
        {-24, false, 0, 0},
    };
    for (const Case& c : cases) {
        int columns = 0, rows = 0;
        EXPECT_EQ(JigsawCut::gridFor(c.count, columns, rows), c.offered) << c.count;
        // The zeros of the refused counts are fillers; what gridFor leaves in columns and rows
        // after a refusal is not checked.
        if (c.offered) {
            EXPECT_EQ(columns, c.columns) << c.count;
            EXPECT_EQ(rows, c.rows) << c.count;
            EXPECT_EQ(columns * rows, c.count);
        }
    }
}

TEST(JigsawCut, TheMasksOfEveryCountTileThePictureExactly)
{
    // Several sizes do not divide evenly, so cell borders fall between pixels: 333 x 251 in 6 x 4
    // gives cells of 55.5 x 62.75. The size 168 x 112 in 21 x 14 gives cells of exactly 8 x 8.
    const struct Case {
        int width;
        int height;
        int count;
        std::uint32_t seed;
    } cases[] = {
        {kWidth, kHeight, 24, 1},  {kWidth, kHeight, 48, 2},   {kWidth, kHeight, 96, 3},
        {kWidth, kHeight, 150, 4}, {kWidth, kHeight, 216, 5},  {kWidth, kHeight, 294, 6},
        {333, 251, 24, 7},         {1601, 1199, 294, 8},       {400, 300, 294, 0xffffffffu},
        // The smallest cells, and cells far wider than high.
        {168, 112, 294, 10},       {1600, 80, 150, 11},
    };
    for (const Case& c : cases) {
        int columns = 0, rows = 0;
        ASSERT_TRUE(JigsawCut::gridFor(c.count, columns, rows));
        const JigsawCut cut(c.width, c.height, columns, rows, c.seed);
        ASSERT_EQ(cut.pieceCount(), c.count);
        // One counter for each pixel of the picture, row by row, raised by every mask that claims
        // the pixel.
        std::vector<int> owners(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), 0);
        for (int piece = 0; piece < cut.pieceCount(); ++piece) {
            const PieceMask& mask = cut.mask(piece);
            // These are assertions because the loop below uses box coordinates as an index: a box
            // reaching outside the picture would write past the counters or into the next row.
            ASSERT_GE(mask.box.x, 0);
            ASSERT_GE(mask.box.y, 0);
            ASSERT_LE(mask.box.x + mask.box.width, c.width);
            ASSERT_LE(mask.box.y + mask.box.height, c.height);
            for (int y = mask.box.y; y < mask.box.y + mask.box.height; ++y)
                for (int x = mask.box.x; x < mask.box.x + mask.box.width; ++x)
                    if (mask.contains(x, y))
                        ++owners[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) +
                                 static_cast<std::size_t>(x)];
            // The middle of its own cell is always the piece's.
            const CutPoint corner = cut.cellCorner(piece);
            EXPECT_TRUE(mask.contains(static_cast<int>(corner.x + cut.cellWidth() / 2),
                                      static_cast<int>(corner.y + cut.cellHeight() / 2)));
        }
        // Exact tiling means that each counter ends at 1: a 0 is a pixel no piece has, a 2 or more
        // is one claimed twice.
        int gaps = 0, overlaps = 0;
        for (int owner : owners) {
            gaps += owner == 0;
            overlaps += owner > 1;
        }
        EXPECT_EQ(gaps, 0) << c.width << " x " << c.height << ", " << c.count;
        EXPECT_EQ(overlaps, 0) << c.width << " x " << c.height << ", " << c.count;
    }
}

TEST(JigsawCut, EveryInnerEdgeIsItsNeighboursEdgeWalkedBackAndBordersAreStraight)
{
    const JigsawCut cut(kWidth, kHeight, 8, 6, 99);
    // Pairs a side of a piece with the side by which its neighbour meets it.
    const std::pair<JigsawCut::Side, JigsawCut::Side> facing[] = {
        {JigsawCut::Top, JigsawCut::Bottom},
        {JigsawCut::Right, JigsawCut::Left},
        {JigsawCut::Bottom, JigsawCut::Top},
        {JigsawCut::Left, JigsawCut::Right},
    };
    // Cells here are 200 x 200, so the limits of 0.15 and 0.35 below ask for a tab between 30 and
    // 70 pixels high.
    const double unit = std::min(cut.cellWidth(), cut.cellHeight());
    int innerSides = 0;
    for (int piece = 0; piece < cut.pieceCount(); ++piece)
        for (const auto& [mine, theirs] : facing) {
            const std::vector<CutPoint> edge = cut.side(piece, mine);
            const int other = cut.neighbour(piece, mine);
            // A negative neighbour marks the picture's border, where the side is just its two
            // corners and must lie exactly on 0 or on the full width or height.
            if (other < 0) {
                ASSERT_EQ(edge.size(), 2u);
                const bool vertical = mine == JigsawCut::Left || mine == JigsawCut::Right;
                const double line = vertical ? (mine == JigsawCut::Left ? 0 : kWidth)
                                             : (mine == JigsawCut::Top ? 0 : kHeight);
                for (const CutPoint& p : edge)
                    EXPECT_EQ(vertical ? p.x : p.y, line);
                continue;
            }
            ++innerSides;
            // Both outlines run clockwise, so the neighbour passes the shared edge in the opposite
            // direction. Once reversed, the points must be equal without any tolerance.
            std::vector<CutPoint> back = cut.side(other, theirs);
            std::reverse(back.begin(), back.end());
            ASSERT_TRUE(edge == back) << piece << " and " << other;
            // A real tab, and it belongs to the piece whose cell it leaves:
            // the point half way between the line and the tip lies in the
            // other cell but on this side of the curve, or the other way.
            const Tip tip = tipOf(edge);
            EXPECT_GT(std::abs(tip.offset), 0.15 * unit);
            EXPECT_LT(std::abs(tip.offset), 0.35 * unit);
            const CutPoint a = edge.front(), b = edge.back();
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // The unit normal to the right of the walk, matching the sign of offset. For a top
            // side walked to the right it is (0, 1); a tip 50 above the line has offset -50, and
            // the point tested lies 25 above it.
            const double nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
            const int x = static_cast<int>(tip.point.x - nx * tip.offset / 2);
            const int y = static_cast<int>(tip.point.y - ny * tip.offset / 2);
            // Walking clockwise, the piece's own cell is on the right.
            const bool bulgesOutwards = tip.offset < 0;
            EXPECT_EQ(cut.mask(piece).contains(x, y), bulgesOutwards) << piece << " towards " << other;
            EXPECT_EQ(cut.mask(other).contains(x, y), !bulgesOutwards) << piece << " towards " << other;
        }
    // The 8 x 6 grid has 7 * 6 upright and 8 * 5 level inner edges, 82 in all, each met from both
    // sides. The count catches inner sides wrongly reported as border.
    EXPECT_EQ(innerSides, 2 * (7 * 6 + 8 * 5));
}

TEST(JigsawCut, TheSameSeedGivesTheSameCutAndOthersAnother)
{
    const JigsawCut first(kWidth, kHeight, 12, 8, 2024);
    const JigsawCut again(kWidth, kHeight, 12, 8, 2024);
    const JigsawCut other(kWidth, kHeight, 12, 8, 2025);
    int differing = 0;
    for (int piece = 0; piece < first.pieceCount(); ++piece) {
        EXPECT_TRUE(first.outline(piece) == again.outline(piece)) << piece;
        EXPECT_TRUE(first.mask(piece).bits == again.mask(piece).bits) << piece;
        differing += !(first.outline(piece) == other.outline(piece));
    }
    // Even a seed only one higher has to change the outline of every piece, not just of some.
    EXPECT_EQ(differing, first.pieceCount());
}

TEST(JigsawCut, NoTwoInnerEdgesHaveTheSameTab)
{
    const JigsawCut cut(kWidth, kHeight, 21, 14, 5);
    std::set<std::pair<long, long>> tabs;
    int edges = 0;
    for (int piece = 0; piece < cut.pieceCount(); ++piece)
        for (JigsawCut::Side side : {JigsawCut::Right, JigsawCut::Bottom}) {
            if (cut.neighbour(piece, side) < 0)
                continue;
            ++edges;
            const Tip tip = tipOf(cut.side(piece, side));
            // Size and place of the tab, to a hundredth of a pixel and of the edge.
            tabs.insert({std::lround(std::abs(tip.offset) * 100), std::lround(tip.along * 10000)});
        }
    EXPECT_EQ(static_cast<int>(tabs.size()), edges);
}

TEST(JigsawCut, AShapeThatCannotBeCutGivesNoPieces)
{
    // Besides zero and negative values, the last two shapes miss the 8-pixel cell by a single
    // pixel: 167 / 21 and 111 / 14 are both just under 8.
    const struct Case {
        int width, height, columns, rows;
    } cases[] = {{0, 1200, 6, 4},  {1600, -1, 6, 4},  {1600, 1200, 0, 4},
                 {5, 1200, 6, 4},  {1600, 3, 6, 4},   {167, 112, 21, 14}, {168, 111, 21, 14}};
    for (const Case& c : cases)
        EXPECT_EQ(JigsawCut(c.width, c.height, c.columns, c.rows, 1).pieceCount(), 0)
            << c.width << " x " << c.height << " in " << c.columns << " x " << c.rows;
    // The counterpart that must still work: 48 / 6 and 32 / 4 are both exactly 8.
    EXPECT_EQ(JigsawCut(48, 32, 6, 4, 1).pieceCount(), 24);
}

} // namespace
} // namespace testing_support
