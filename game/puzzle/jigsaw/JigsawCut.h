#pragma once

#include <cstdint>
#include <vector>

/// A point of an outline, in picture pixels (x to the right, y down).
struct CutPoint {
    double x = 0;
    double y = 0;

    bool operator==(const CutPoint& other) const { return x == other.x && y == other.y; }
};

/// An integer rectangle of picture or table pixels.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The pixels one piece covers: a bitmap over an integer box in picture
/// coordinates, one byte per pixel, row by row (1 inside, 0 outside).
struct PieceMask {
    PixelBox box;
    std::vector<std::uint8_t> bits;

    /// Whether the picture pixel (x, y) belongs to the piece; false outside
    /// the box.
    bool contains(int x, int y) const
    {
        const int u = x - box.x;
        const int v = y - box.y;
        return u >= 0 && v >= 0 && u < box.width && v < box.height &&
               bits[static_cast<std::size_t>(v) * static_cast<std::size_t>(box.width) +
                    static_cast<std::size_t>(u)] != 0;
    }
};

/// A picture of width x height pixels cut into columns x rows jigsaw pieces.
/// Every inner edge is one smooth curve (three cubic Bezier segments: a
/// shoulder, the round tab, the other shoulder), flattened into a polyline
/// that both pieces beside it share, so the tab of one is exactly the blank
/// of the other; border edges are straight. Each edge varies in tab size,
/// position along the edge, neck and sideways wobble, and in the side its tab
/// points to, all drawn from the seed: the same seed gives the same cut.
///
/// Pieces are numbered row by row: piece = row * columns + column. A piece
/// owns the picture pixels whose centres lie inside its outline (a crossing
/// rule that both sides of a shared edge apply to the same numbers), so the
/// masks of all pieces tile the picture: every pixel in exactly one piece.
///
/// A picture or grid that cannot be cut (a size or count of 0 or less, or
/// cells narrower or lower than kSmallestCell) gives a cut without pieces.
class JigsawCut {
public:
    /// The piece counts offered, smallest first, and their grids on a 4:3
    /// picture.
    static constexpr int kCountChoices = 6;
    static const int kCounts[kCountChoices];
    static const int kColumns[kCountChoices];
    static const int kRows[kCountChoices];

    /// The sides of a piece, in the order its outline walks them (clockwise
    /// on the screen, from the top-left corner).
    enum Side { Top, Right, Bottom, Left };

    /// The grid for count; false when count is not one of kCounts.
    static bool gridFor(int count, int& columns, int& rows);
    /// The smallest cell side in pixels: every piece then keeps the middle
    /// of its cell, whatever the tabs around it.
    static constexpr int kSmallestCell = 8;

    JigsawCut(int width, int height, int columns, int rows, std::uint32_t seed);

    int width() const { return width_; }
    int height() const { return height_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    std::uint32_t seed() const { return seed_; }
    int pieceCount() const { return static_cast<int>(masks_.size()); }

    int columnOf(int piece) const { return piece % columns_; }
    int rowOf(int piece) const { return piece / columns_; }
    /// Whether a side of the piece lies on the picture's border.
    bool isBorder(int piece) const;
    /// The neighbour across side, or -1 at the border.
    int neighbour(int piece, Side side) const;

    /// The grid cell the piece stands for, without tabs: the corners its
    /// outline starts each side from.
    CutPoint cellCorner(int piece) const;
    double cellWidth() const { return static_cast<double>(width_) / columns_; }
    double cellHeight() const { return static_cast<double>(height_) / rows_; }

    /// One side of the piece as a polyline in the outline's direction, both
    /// corners included. The side a neighbour shares is the same points in
    /// the opposite order.
    std::vector<CutPoint> side(int piece, Side which) const;
    /// The closed outline, clockwise on the screen from the top-left corner;
    /// the last point joins the first.
    std::vector<CutPoint> outline(int piece) const;
    const PieceMask& mask(int piece) const { return masks_[static_cast<std::size_t>(piece)]; }

private:
    struct EdgeShape;

    std::vector<CutPoint> makeEdge(CutPoint from, CutPoint to, const EdgeShape& shape) const;
    const std::vector<CutPoint>& horizontalEdge(int row, int column) const;
    const std::vector<CutPoint>& verticalEdge(int column, int row) const;
    void rasterize(int piece);

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::uint32_t seed_ = 0;
    std::vector<double> gridX_;
    std::vector<double> gridY_;
    /// Inner edges between rows r - 1 and r, left to right, at (r - 1) * columns + c.
    std::vector<std::vector<CutPoint>> horizontal_;
    /// Inner edges between columns c - 1 and c, top to bottom, at r * (columns - 1) + c - 1.
    std::vector<std::vector<CutPoint>> vertical_;
    std::vector<PieceMask> masks_;
};
