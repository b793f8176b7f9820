#pragma once

#include "Graphics/Rect.h"
#include "game/puzzle/BoardGrid.h"

/// The grid of a place-mode game over the 400 x 300 board: 4 x 3, 8 x 6 or
/// 12 x 9 squares (sizes 0, 1 and 2, from the easiest). A grid that does not
/// divide the board evenly has its edges at the exact boundaries rounded to
/// the nearest board pixel, each edge on its own: the squares tile the board
/// without a gap and differ in side by at most one pixel (33 or 34 for 12 x
/// 9).
class PlaceGrid {
public:
    static constexpr int kSizes = 3;
    /// The size a game has when nothing else is chosen: 8 x 6.
    static constexpr int kDefaultSize = 1;

    /// 8 x 6.
    PlaceGrid() = default;
    /// The grid of size 0 to kSizes - 1; the default grid for any other.
    static PlaceGrid ofSize(int size);
    /// The size whose grid has squares squares; -1 when none has.
    static int sizeOfSquares(int squares);

    int size() const { return size_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int squares() const { return columns_ * rows_; }

    /// The board x of the left edge of column (0 to columns; columns gives
    /// the right edge of the last one) and the y of the top edge of row.
    int columnEdge(int column) const;
    int rowEdge(int row) const;
    /// The square of (column, row) in board coordinates.
    Rect cellRect(int column, int row) const;
    /// The column under board x; -1 left of the board, columns right of it.
    int columnAt(int x) const;
    /// The row under board y; -1 above the board, rows below it.
    int rowAt(int y) const;
    bool isOnGrid(int column, int row) const
    {
        return column >= 0 && column < columns_ && row >= 0 && row < rows_;
    }

private:
    PlaceGrid(int size, int columns, int rows) : size_(size), columns_(columns), rows_(rows) {}

    int size_ = kDefaultSize;
    int columns_ = BoardGrid::kColumns;
    int rows_ = BoardGrid::kRows;
};

namespace place_grid_detail {

constexpr int kColumns[] = {4, 8, 12};
constexpr int kRows[] = {3, 6, 9};

/// The edge n of count parts of length, n * length / count rounded to the
/// nearest whole number.
inline int edge(int n, int count, int length)
{
    return (2 * n * length + count) / (2 * count);
}

/// The part of count parts of length that holds at, -1 before the
/// first and count after the last.
inline int partAt(int at, int count, int length)
{
    if (at < 0)
        return -1;
    if (at >= length)
        return count;
    int part = at * count / length;
    while (part + 1 < count && edge(part + 1, count, length) <= at)
        ++part;
    while (part > 0 && edge(part, count, length) > at)
        --part;
    return part;
}

} // namespace place_grid_detail

inline PlaceGrid PlaceGrid::ofSize(int size)
{
    if (size < 0 || size >= kSizes)
        size = kDefaultSize;
    return PlaceGrid(size, place_grid_detail::kColumns[size], place_grid_detail::kRows[size]);
}

inline int PlaceGrid::sizeOfSquares(int squares)
{
    for (int size = 0; size < kSizes; ++size)
        if (place_grid_detail::kColumns[size] * place_grid_detail::kRows[size] == squares)
            return size;
    return -1;
}

inline int PlaceGrid::columnEdge(int column) const
{
    return place_grid_detail::edge(column, columns_, BoardGrid::kWidth);
}

inline int PlaceGrid::rowEdge(int row) const
{
    return place_grid_detail::edge(row, rows_, BoardGrid::kHeight);
}

inline Rect PlaceGrid::cellRect(int column, int row) const
{
    const int x = columnEdge(column);
    const int y = rowEdge(row);
    return Rect{x, y, columnEdge(column + 1) - x, rowEdge(row + 1) - y};
}

inline int PlaceGrid::columnAt(int x) const
{
    return place_grid_detail::partAt(x, columns_, BoardGrid::kWidth);
}

inline int PlaceGrid::rowAt(int y) const
{
    return place_grid_detail::partAt(y, rows_, BoardGrid::kHeight);
}
