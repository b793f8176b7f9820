/*
 * Cuts a picture into a grid of interlocking pieces and works out which pixels each one covers.
 * The constructor does the whole job in a fixed order: grid lines, then one curve for each inner
 * edge drawn from the seeded dice, then a mask for each piece, and after that the cut is only
 * read. Both pieces beside an edge look up the same stored curve, one of them backwards, so their
 * outlines meet without gap or overlap.
 */
#include "game/puzzle/jigsaw/JigsawCut.h"

#include <algorithm>
#include <cmath>
#include <random>

// The three tables go by the same index, and columns times rows must give the count: entry 3 is
// 150 = 15 x 10.
const int JigsawCut::kCounts[kCountChoices] = {24, 48, 96, 150, 216, 294};
const int JigsawCut::kColumns[kCountChoices] = {6, 8, 12, 15, 18, 21};
const int JigsawCut::kRows[kCountChoices] = {4, 6, 8, 10, 12, 14};

namespace {

/// Points each cubic segment of an edge is flattened into.
const int kStepsPerCubic = 16;

/// Uniform numbers from the seed that come out the same with every standard
/// library: mt19937's output is fixed by the standard, its distributions
/// are not.
class EdgeDice {
public:
    explicit EdgeDice(std::uint32_t seed) : engine_(seed) {}
    double between(double low, double high)
    {
        // The upper 24 bits over 2^24 give an exact fraction from 0 up to but not including 1. An
        // output of 0x80000000 becomes 8388608 / 16777216 = 0.5, the middle of the range.
        const double unit = static_cast<double>(engine_() >> 8) / 16777216.0;
        return low + (high - low) * unit;
    }
    bool coin() { return (engine_() >> 31) != 0; }

private:
    std::mt19937 engine_;
};

// Weighs the four control points by the cubic Bernstein polynomials; at t = 0.5 the weights are
// 1/8, 3/8, 3/8 and 1/8.
CutPoint cubicAt(const CutPoint& p0, const CutPoint& p1, const CutPoint& p2, const CutPoint& p3, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

std::vector<CutPoint> straight(CutPoint from, CutPoint to)
{
    return {from, to};
}

std::vector<CutPoint> reversed(const std::vector<CutPoint>& points)
{
    return std::vector<CutPoint>(points.rbegin(), points.rend());
}

} // namespace

/// One inner edge's variation, in units of the smaller cell side: tab size,
/// shift of the tab along the edge, shift across it, neck width, wobble of
/// the two shoulders, and the side the tab points to.
struct JigsawCut::EdgeShape {
    double tab = 0.1;
    double along = 0;
    double across = 0;
    double neck = 0;
    double startWobble = 0;
    double endWobble = 0;
    bool flipped = false;
};

// Leaves columns and rows untouched when it returns false, so the caller must test the result or
// set them beforehand.
bool JigsawCut::gridFor(int count, int& columns, int& rows)
{
    for (int n = 0; n < kCountChoices; ++n)
        if (kCounts[n] == count) {
            columns = kColumns[n];
            rows = kRows[n];
            return true;
        }
    return false;
}

// A refused picture or grid returns before anything but the seed is set, so pieceCount() is 0 and
// columns_ stays 0; columnOf and rowOf would then divide by zero. The tests for 0 or less stand
// first because they guard the divisions after them. Those are whole-number divisions: 47 pixels
// over 6 columns give 7, which is below kSmallestCell.
JigsawCut::JigsawCut(int width, int height, int columns, int rows, std::uint32_t seed) : seed_(seed)
{
    if (width <= 0 || height <= 0 || columns <= 0 || rows <= 0 || width / columns < kSmallestCell ||
        height / rows < kSmallestCell)
        return;
    width_ = width;
    height_ = height;
    columns_ = columns;
    rows_ = rows;
    // Multiplying before dividing puts the last grid line exactly on the picture's far side, and
    // the outer pieces' straight sides with it.
    for (int c = 0; c <= columns; ++c)
        gridX_.push_back(static_cast<double>(width) * c / columns);
    for (int r = 0; r <= rows; ++r)
        gridY_.push_back(static_cast<double>(height) * r / rows);

    EdgeDice dice(seed);
    // Takes seven numbers from the dice for each edge. Their order, and the order of the edge
    // loops below, is part of what a seed means: an added or swapped draw changes the cut of every
    // seed, and kept games rebuild their cut from the seed.
    auto nextShape = [&dice] {
        EdgeShape shape;
        shape.tab = dice.between(0.085, 0.11);
        shape.along = dice.between(-0.04, 0.04);
        shape.across = dice.between(-0.02, 0.02);
        shape.neck = dice.between(-0.02, 0.02);
        shape.startWobble = dice.between(-0.03, 0.03);
        shape.endWobble = dice.between(-0.03, 0.03);
        shape.flipped = dice.coin();
        return shape;
    };
    // The edges are appended in the order horizontalEdge and verticalEdge index them. A 6 x 4 grid
    // gets 3 x 6 = 18 horizontal and 4 x 5 = 20 vertical ones.
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            horizontal_.push_back(makeEdge({gridX_[c], gridY_[r]}, {gridX_[c + 1], gridY_[r]}, nextShape()));
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c < columns; ++c)
            vertical_.push_back(makeEdge({gridX_[c], gridY_[r]}, {gridX_[c], gridY_[r + 1]}, nextShape()));

    // pieceCount() is the size of masks_, so the resize has to come before the loop that counts up
    // to it.
    masks_.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int piece = 0; piece < pieceCount(); ++piece)
        rasterize(piece);
}

std::vector<CutPoint> JigsawCut::makeEdge(CutPoint from, CutPoint to, const EdgeShape& shape) const
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length, uy = dy / length;
    const double sign = shape.flipped ? -1.0 : 1.0;
    // Along the edge in pixels, across it in units of the smaller cell side.
    const double unit = std::min(cellWidth(), cellHeight());
    // The across direction is the edge's direction turned a quarter: down for an edge running
    // right, left for one running down. The sign mirrors the shoulders' wobble together with the
    // tab.
    auto at = [&](double along, double across) {
        const double side = sign * across * unit;
        return CutPoint{from.x + ux * along - uy * side, from.y + uy * along + ux * side};
    };
    const double middle = length / 2 + shape.along * unit;
    const double t = shape.tab, c = shape.across, d = shape.neck;
    // Three cubics share the points 3 and 6. The steps from point 2 to 3 and from 3 to 4 are
    // equal, as are those from 5 to 6 and 6 to 7, which keeps the curve smooth at both joins. With
    // a tab of 0.1 and no shift the tab's top lies at 0.1 / 4 + 0.3 * 3 / 4 = 0.25 of the smaller
    // cell side.
    const CutPoint p[10] = {
        at(0, 0),
        at(0.2 * length, shape.startWobble),
        at(middle + d * unit, -t + c),
        at(middle - t * unit, t + c),
        at(middle - (2 * t + d) * unit, 3 * t + c),
        at(middle + (2 * t - d) * unit, 3 * t + c),
        at(middle + t * unit, t + c),
        at(middle + d * unit, -t + c),
        at(0.8 * length, shape.endWobble),
        at(length, 0),
    };
    std::vector<CutPoint> points;
    points.reserve(3 * kStepsPerCubic + 1);
    points.push_back(from);
    for (int segment = 0; segment < 3; ++segment) {
        const CutPoint* q = p + 3 * segment;
        for (int step = 1; step < kStepsPerCubic; ++step)
            points.push_back(cubicAt(q[0], q[1], q[2], q[3], static_cast<double>(step) / kStepsPerCubic));
        // The ends are stored as given instead of computed, so that edges meeting at a grid corner
        // hold the very same numbers there.
        points.push_back(segment == 2 ? to : q[3]);
    }
    return points;
}

// Valid for rows 1 to rows_ - 1, as row 0 is the border. With 6 columns, row 2 and column 3 give 1
// * 6 + 3 = 9.
const std::vector<CutPoint>& JigsawCut::horizontalEdge(int row, int column) const
{
    return horizontal_[static_cast<std::size_t>((row - 1) * columns_ + column)];
}

// Valid for columns 1 to columns_ - 1. With 6 columns, column 3 and row 2 give 2 * 5 + 3 - 1 = 12.
const std::vector<CutPoint>& JigsawCut::verticalEdge(int column, int row) const
{
    return vertical_[static_cast<std::size_t>(row * (columns_ - 1) + column - 1)];
}

bool JigsawCut::isBorder(int piece) const
{
    const int c = columnOf(piece), r = rowOf(piece);
    return c == 0 || r == 0 || c == columns_ - 1 || r == rows_ - 1;
}

int JigsawCut::neighbour(int piece, Side which) const
{
    const int c = columnOf(piece), r = rowOf(piece);
    switch (which) {
    case Top:
        return r > 0 ? piece - columns_ : -1;
    case Right:
        return c < columns_ - 1 ? piece + 1 : -1;
    case Bottom:
        return r < rows_ - 1 ? piece + columns_ : -1;
    case Left:
        return c > 0 ? piece - 1 : -1;
    }
    return -1;
}

CutPoint JigsawCut::cellCorner(int piece) const
{
    return {gridX_[static_cast<std::size_t>(columnOf(piece))], gridY_[static_cast<std::size_t>(rowOf(piece))]};
}

// Stored edges run to the right or down, which is the clockwise direction for the top and right
// sides; the bottom and left sides are therefore reversed.
std::vector<CutPoint> JigsawCut::side(int piece, Side which) const
{
    const int c = columnOf(piece), r = rowOf(piece);
    const CutPoint topLeft{gridX_[c], gridY_[r]}, topRight{gridX_[c + 1], gridY_[r]};
    const CutPoint bottomLeft{gridX_[c], gridY_[r + 1]}, bottomRight{gridX_[c + 1], gridY_[r + 1]};
    switch (which) {
    case Top:
        return r == 0 ? straight(topLeft, topRight) : horizontalEdge(r, c);
    case Right:
        return c == columns_ - 1 ? straight(topRight, bottomRight) : verticalEdge(c + 1, r);
    case Bottom:
        return r == rows_ - 1 ? straight(bottomRight, bottomLeft) : reversed(horizontalEdge(r + 1, c));
    case Left:
        return c == 0 ? straight(bottomLeft, topLeft) : reversed(verticalEdge(c, r));
    }
    return {};
}

// Drops the last point of each side because the next side starts with it. An inner piece gets 4 *
// 48 = 192 points.
std::vector<CutPoint> JigsawCut::outline(int piece) const
{
    std::vector<CutPoint> points;
    for (Side which : {Top, Right, Bottom, Left}) {
        const std::vector<CutPoint> part = side(piece, which);
        points.insert(points.end(), part.begin(), part.end() - 1);
    }
    return points;
}

void JigsawCut::rasterize(int piece)
{
    const std::vector<CutPoint> ring = outline(piece);
    double left = ring[0].x, right = ring[0].x, top = ring[0].y, bottom = ring[0].y;
    for (const CutPoint& p : ring) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    PieceMask& mask = masks_[static_cast<std::size_t>(piece)];
    PixelBox& box = mask.box;
    // Rounding outwards takes in each pixel the outline touches; the clamping keeps the box within
    // the picture.
    box.x = std::max(0, static_cast<int>(std::floor(left)));
    box.y = std::max(0, static_cast<int>(std::floor(top)));
    box.width = std::min(width_, static_cast<int>(std::ceil(right))) - box.x;
    box.height = std::min(height_, static_cast<int>(std::ceil(bottom))) - box.y;
    mask.bits.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);

    // A pixel is inside when an odd number of outline crossings of its row
    // lie strictly left of its centre. A segment crosses the row at height y
    // when exactly one end lies at or below y; the crossing is worked out from
    // the end with the smaller y, so the neighbour, which walks the same
    // segment the other way, gets the very same number.
    std::vector<double> crossings;
    const std::size_t count = ring.size();
    for (int v = 0; v < box.height; ++v) {
        const double y = box.y + v + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const CutPoint* a = &ring[i];
            const CutPoint* b = &ring[(i + 1) % count];
            // Also skips level segments, so the division below never meets a height of zero.
            if ((a->y <= y) == (b->y <= y))
                continue;
            if (b->y < a->y)
                std::swap(a, b);
            crossings.push_back(a->x + (y - a->y) * (b->x - a->x) / (b->y - a->y));
        }
        // A closed ring crosses a row an even number of times, so the sorted crossings pair up as
        // entering and leaving.
        std::sort(crossings.begin(), crossings.end());
        std::uint8_t* row = mask.bits.data() + static_cast<std::size_t>(v) * static_cast<std::size_t>(box.width);
        for (std::size_t n = 0; n + 1 < crossings.size(); n += 2) {
            // Centres x + 0.5 in (enter, leave].
            const int first = std::max(box.x, static_cast<int>(std::floor(crossings[n] - 0.5)) + 1);
            // A crossing at exactly 10.5 ends one run at pixel 10 and starts the next at pixel 11,
            // so a centre lying on a shared edge goes to one piece alone.
            const int last = std::min(box.x + box.width - 1, static_cast<int>(std::floor(crossings[n + 1] - 0.5)));
            for (int x = first; x <= last; ++x)
                row[x - box.x] = 1;
        }
    }
}
