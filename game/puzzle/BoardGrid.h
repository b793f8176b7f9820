#pragma once

/// The play board's grid, shared by the picture, both boards and the saved
/// games: 8 columns by 6 rows of 50 x 50 squares, which makes the 400 x 300
/// board every picture is fitted to.
namespace BoardGrid {

constexpr int kColumns = 8;
constexpr int kRows = 6;
constexpr int kSquareSize = 50;
constexpr int kWidth = kColumns * kSquareSize;
constexpr int kHeight = kRows * kSquareSize;
/// The place-mode pieces, one per square.
constexpr int kSquares = kColumns * kRows;

/// True for a column and row inside the grid.
constexpr bool isOnGrid(int column, int row)
{
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

} // namespace BoardGrid
