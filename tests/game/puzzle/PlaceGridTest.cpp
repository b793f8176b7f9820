/*
 * Checks how the board is cut into squares at each size and how pixels lead back to squares. The
 * first test compares the edges with tables, then walks over the pixels of both axes to see that
 * columnAt and rowAt agree with cellRect. The second covers sizes and square counts that belong to
 * no grid.
 */
#include "game/puzzle/PlaceGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlaceGrid, TheThreeSizesCoverTheBoardWithSquaresThatDifferByAPixelAtMost)
{
    // The edges are rounded from the exact division. Twelve columns over 400 pixels are 33.33
    // wide, so the edges fall at 33, 67 and 100 and the squares are 33, 34 and 33 wide.
    const struct Case {
        int size;
        int columns;
        int rows;
        std::vector<int> columnEdges;
        std::vector<int> rowEdges;
    } cases[] = {
        {0, 4, 3, {0, 100, 200, 300, 400}, {0, 100, 200, 300}},
        {1, 8, 6, {0, 50, 100, 150, 200, 250, 300, 350, 400}, {0, 50, 100, 150, 200, 250, 300}},
        {2, 12, 9, {0, 33, 67, 100, 133, 167, 200, 233, 267, 300, 333, 367, 400},
         {0, 33, 67, 100, 133, 167, 200, 233, 267, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        const PlaceGrid grid = PlaceGrid::ofSize(c.size);
        EXPECT_EQ(grid.size(), c.size);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(grid.rows(), c.rows);
        EXPECT_EQ(PlaceGrid::sizeOfSquares(c.columns * c.rows), c.size);
        std::vector<int> columnEdges, rowEdges;
        for (int column = 0; column <= grid.columns(); ++column)
            columnEdges.push_back(grid.columnEdge(column));
        for (int row = 0; row <= grid.rows(); ++row)
            rowEdges.push_back(grid.rowEdge(row));
        EXPECT_EQ(columnEdges, c.columnEdges);
        EXPECT_EQ(rowEdges, c.rowEdges);

        // Every board pixel lies in exactly the square whose rectangle holds it.
        int misplaced = 0;
        for (int x = 0; x < BoardGrid::kWidth; ++x) {
            const int column = grid.columnAt(x);
            const Rect square = grid.cellRect(column, 0);
            // A square holds its first pixel but not its end: with twelve columns, pixel 32 is in
            // column 0 and pixel 33 in column 1.
            misplaced += x < square.x || x >= square.x + square.w;
        }
        for (int y = 0; y < BoardGrid::kHeight; ++y) {
            const int row = grid.rowAt(y);
            const Rect square = grid.cellRect(0, row);
            misplaced += y < square.y || y >= square.y + square.h;
        }
        EXPECT_EQ(misplaced, 0);
        // A pixel off the board is not moved to the nearest square; it gives -1 or the count,
        // which isOnGrid turns down.
        EXPECT_EQ(grid.columnAt(-1), -1);
        EXPECT_EQ(grid.columnAt(BoardGrid::kWidth), grid.columns());
        EXPECT_EQ(grid.rowAt(-1), -1);
        EXPECT_EQ(grid.rowAt(BoardGrid::kHeight), grid.rows());
        EXPECT_FALSE(grid.isOnGrid(grid.columns(), 0));
        EXPECT_FALSE(grid.isOnGrid(0, -1));
        EXPECT_TRUE(grid.isOnGrid(grid.columns() - 1, grid.rows() - 1));

        const Rect last = grid.cellRect(grid.columns() - 1, grid.rows() - 1);
        EXPECT_EQ(last.x + last.w, BoardGrid::kWidth);
        EXPECT_EQ(last.y + last.h, BoardGrid::kHeight);
    }
}

TEST(PlaceGrid, ASizeNoGridHasIsTheEightBySixOne)
{
    for (int size : {-1, 3, 100}) {
        const PlaceGrid grid = PlaceGrid::ofSize(size);
        EXPECT_EQ(grid.size(), PlaceGrid::kDefaultSize) << size;
        EXPECT_EQ(grid.squares(), 48) << size;
    }
    EXPECT_EQ(PlaceGrid().squares(), 48);
    EXPECT_EQ(PlaceGrid::sizeOfSquares(50), -1);
}

} // namespace
