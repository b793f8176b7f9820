/*
 * Checks the jigsaw rules on cuts built from fixed seeds, with no drawing involved. Most tests lay
 * the pieces with restore or deal, then move them by grab, drag and release or by the selection
 * calls, and read back places, groups, stacking and counters. Moving joins neighbours that lie
 * close enough and fastens pieces that come home, and a listener writes these events down as text.
 * The expected places come from turning the mask boxes within the picture, independently of the
 * board's own arithmetic.
 */
#include "game/puzzle/jigsaw/JigsawBoard.h"

#include "game/puzzle/jigsaw/JigsawListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {
namespace {

/// A small picture in 6 x 4 cells of 40 x 45: a quarter piece is 10.
const int kWidth = 240;
const int kHeight = 180;
// Table width and height, then the left and top of the frame where the finished picture goes.
const JigsawBoard::Table kTable{1200, 1000, 480, 400};

// Writes each event on its own line, so that one string comparison checks which events came, in
// what order and how often.
struct Trace : JigsawListener {
    std::ostringstream text;
    void piecesJoined(int piece, int joined) override { text << "joined:" << piece << "/" << joined << "\n"; }
    void groupHome(int piece) override { text << "home:" << piece << "\n"; }
    void boardSolved() override { text << "solved\n"; }
};

/// Every piece alone and upright, above the frame on a grid of 150 x 100:
/// neighbours lie far beyond a quarter piece of their matching places.
std::vector<JigsawBoard::Place> apart(const JigsawCut& cut)
{
    std::vector<JigsawBoard::Place> places;
    // A place is x, y, turn and group; a group equal to the piece's own number means it lies
    // alone.
    for (int piece = 0; piece < cut.pieceCount(); ++piece)
        places.push_back({20 + piece % 6 * 150, 20 + piece / 6 * 100, 0, piece});
    return places;
}

std::vector<int> inOrder(int count)
{
    std::vector<int> order;
    for (int n = 0; n < count; ++n)
        order.push_back(n);
    return order;
}

bool boxesMeet(const PixelBox& p, const PixelBox& q)
{
    // Boxes that only share an edge do not meet: one from 0 to 10 and one starting at 10 are
    // apart.
    return p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height;
}

/// Where piece's box lies in the picture turned clockwise turn times.
PixelBox turnedInPicture(const JigsawCut& cut, int piece, int turn)
{
    PixelBox box = cut.mask(piece).box;
    int height = cut.height(), width = cut.width();
    for (int n = 0; n < turn; ++n) {
        // A clockwise quarter turn makes the distance from the bottom the new x and the old x the
        // new y. In the 240 x 180 picture a box {0, 0, 40, 45} becomes {135, 0, 45, 40}, and a
        // second turn gives {200, 135, 40, 45}.
        box = PixelBox{height - box.y - box.height, box.x, box.height, box.width};
        // The turned picture has its sides exchanged, and the next turn measures from the new
        // height.
        std::swap(width, height);
    }
    return box;
}

class JigsawBoardTest : public ::testing::Test {
protected:
    JigsawCut cut{kWidth, kHeight, 6, 4, 77};

    /// Moves piece's group in hand to put piece at (x, y), and lets it go.
    static void dragTo(JigsawBoard& board, int piece, int x, int y)
    {
        // A failed assertion here leaves only this helper, so the calling test goes on with its
        // next line.
        ASSERT_TRUE(board.grab(piece));
        // drag takes a distance, not a target, so the piece's present place is subtracted. The
        // rest of its group moves by the same amount.
        board.drag(x - board.place(piece).x, y - board.place(piece).y);
        board.release();
    }
};

TEST_F(JigsawBoardTest, AReleasedPieceJoinsOnlyATrueNeighbourAtTheSameTurnWithinAQuarterPiece)
{
    // The limit is the straight distance and includes the limit itself: (-10, 0) is exactly 10 and
    // joins, while (8, 8) is about 11.3 and does not, although each axis alone is below 10. Rows
    // hold 6 pieces, so 6 lies below 0 and 7 only touches its corner.
    const struct Case {
        const char* what;
        int partner;
        int partnerTurn;
        int moverTurn;
        int dx, dy;
        bool joins;
    } cases[] = {
        {"exactly in place", 1, 0, 0, 0, 0, true},
        {"near", 1, 0, 0, 6, -5, true},
        {"a quarter away", 1, 0, 0, -10, 0, true},
        {"just beyond a quarter", 1, 0, 0, 0, 11, false},
        {"far on both axes", 1, 0, 0, 8, 8, false},
        {"both turned alike", 1, 1, 1, 3, 4, true},
        {"both turned twice", 6, 2, 2, -2, 7, true},
        {"the other one turned", 1, 1, 0, 0, 0, false},
        {"a turned mover by an upright one", 1, 0, 3, 0, 0, false},
        {"below, a true neighbour", 6, 0, 0, 0, 0, true},
        {"across the corner", 7, 0, 0, 0, 0, false},
        {"two cells away", 2, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        JigsawBoard board(cut, kTable, true);
        Trace trace;
        board.setListener(&trace);
        std::vector<JigsawBoard::Place> places = apart(cut);
        places[static_cast<std::size_t>(c.partner)].turn = c.partnerTurn;
        places[0].turn = c.moverTurn;
        ASSERT_TRUE(board.restore(places, inOrder(cut.pieceCount()), 0, 0)) << c.what;
        // Piece 0 goes where it belongs beside the partner, as both are turned.
        const JigsawBoard::Place partner = board.place(c.partner);
        // Both boxes are turned as the partner is, even when the mover is not. The mover then
        // lands where it would fit, and only the differing turn can keep it from joining.
        const PixelBox mine = turnedInPicture(cut, 0, c.partnerTurn);
        const PixelBox theirs = turnedInPicture(cut, c.partner, c.partnerTurn);
        const int x = partner.x + mine.x - theirs.x + c.dx, y = partner.y + mine.y - theirs.y + c.dy;
        dragTo(board, 0, x, y);

        EXPECT_EQ(board.groupOf(0).size(), c.joins ? 2u : 1u) << c.what;
        // Letting go counts as a move whether or not the piece joins.
        EXPECT_EQ(board.moves(), 1) << c.what;
        if (c.joins) {
            EXPECT_EQ(trace.text.str(), "joined:0/2\n") << c.what;
            // The mover gives up the offset it was dropped with and takes the exact place; the
            // partner stays where it was.
            EXPECT_EQ(board.place(0).x, partner.x + mine.x - theirs.x) << c.what;
            EXPECT_EQ(board.place(0).y, partner.y + mine.y - theirs.y) << c.what;
            EXPECT_EQ(board.place(c.partner).x, partner.x) << c.what;
            EXPECT_EQ(board.place(c.partner).y, partner.y) << c.what;
            // A group is named after its lowest piece, here 0.
            EXPECT_EQ(board.place(0).group, 0) << c.what;
            EXPECT_EQ(board.place(c.partner).group, 0) << c.what;
        } else {
            EXPECT_EQ(trace.text.str(), "") << c.what;
            // Without a join the piece stays exactly where it was dropped, with no pull toward the
            // partner.
            EXPECT_EQ(board.place(0).x, x) << c.what;
            EXPECT_EQ(board.place(0).y, y) << c.what;
        }
        // Pieces lying alone away from home do not count, so the first join raises the count from
        // 0 to 2 at once.
        EXPECT_EQ(board.joinedCount(), c.joins ? 2 : 0) << c.what;
    }
}

TEST_F(JigsawBoardTest, AGroupMovesAndTurnsAsOne)
{
    JigsawBoard board(cut, kTable, true);
    const std::vector<JigsawBoard::Place> start = apart(cut);
    ASSERT_TRUE(board.restore(start, inOrder(cut.pieceCount()), 0, 0));
    const PixelBox home0 = board.homeBox(0), home1 = board.homeBox(1), home6 = board.homeBox(6);
    // Differences between home boxes equal differences within the picture, so these targets lie
    // beside piece 0 wherever it is on the table.
    dragTo(board, 1, board.place(0).x + home1.x - home0.x, board.place(0).y + home1.y - home0.y);
    // An offset of (4, -3) is a distance of 5, close enough for piece 6 to snap to piece 0 above
    // it.
    dragTo(board, 6, board.place(0).x + home6.x - home0.x + 4, board.place(0).y + home6.y - home0.y - 3);
    ASSERT_EQ(board.groupOf(1), (std::vector<int>{0, 1, 6}));

    const std::vector<JigsawBoard::Place> before = board.places();
    ASSERT_TRUE(board.grab(6));
    board.drag(37, -12);
    for (int piece : {0, 1, 6}) {
        EXPECT_EQ(board.place(piece).x, before[static_cast<std::size_t>(piece)].x + 37);
        EXPECT_EQ(board.place(piece).y, before[static_cast<std::size_t>(piece)].y - 12);
    }
    EXPECT_TRUE(board.place(2) == before[2]);
    // The group in hand lies on top, in its own order, and stays there.
    const std::vector<int>& pile = board.stacking();
    // The end of the stacking is the top, and the group keeps its order there even though it was
    // grabbed by piece 6.
    EXPECT_EQ(std::vector<int>(pile.end() - 3, pile.end()), (std::vector<int>{0, 1, 6}));
    board.release();
    EXPECT_EQ(std::vector<int>(board.stacking().end() - 3, board.stacking().end()), (std::vector<int>{0, 1, 6}));

    // Turned together the pieces still fit; four turns bring them back.
    const std::vector<JigsawBoard::Place> unturned = board.places();
    for (int turn = 1; turn <= 4; ++turn) {
        ASSERT_TRUE(board.turn(1));
        for (int piece : {1, 6}) {
            const PixelBox a = turnedInPicture(cut, 0, turn % 4), b = turnedInPicture(cut, piece, turn % 4);
            EXPECT_EQ(board.place(piece).turn, turn % 4);
            // Positions are compared relative to piece 0, so the test does not prescribe the point
            // around which the group turns.
            EXPECT_EQ(board.place(piece).x - board.place(0).x, b.x - a.x) << turn;
            EXPECT_EQ(board.place(piece).y - board.place(0).y, b.y - a.y) << turn;
        }
    }
    for (int piece : {0, 1, 6})
        EXPECT_TRUE(board.place(piece) == unturned[static_cast<std::size_t>(piece)]) << piece;
    // Two joining drags and one drag of the group; the four turns are not counted as moves.
    EXPECT_EQ(board.moves(), 3);

    // The last constructor argument decides whether pieces may turn; when it is false, turn
    // reports failure and leaves the piece alone.
    JigsawBoard still(cut, kTable, false);
    ASSERT_TRUE(still.restore(start, inOrder(cut.pieceCount()), 0, 0));
    EXPECT_FALSE(still.turn(3));
    EXPECT_TRUE(still.place(3) == start[3]);
}

TEST_F(JigsawBoardTest, APressInATransparentCornerReachesThePieceBelow)
{
    JigsawBoard board(cut, kTable, true);
    for (int turn = 0; turn < 4; ++turn) {
        std::vector<JigsawBoard::Place> places = apart(cut);
        const int above = 7, below = 20;
        places[above].turn = turn;
        ASSERT_TRUE(board.restore(places, inOrder(cut.pieceCount()), 0, 0));
        // Every pixel of the turned box answers as the turned mask says.
        const PixelBox upright = cut.mask(above).box;
        const PixelBox box = board.boxOnTable(above);
        // One flag for each pixel of the box, row by row, read from the mask in picture
        // coordinates. It is then turned by hand to be compared with the board's answers.
        std::vector<bool> turned(static_cast<std::size_t>(upright.width * upright.height));
        int width = upright.width, height = upright.height;
        for (int v = 0; v < height; ++v)
            for (int u = 0; u < width; ++u)
                turned[static_cast<std::size_t>(v * width + u)] =
                    cut.mask(above).contains(upright.x + u, upright.y + v);
        for (int n = 0; n < turn; ++n) {
            std::vector<bool> next(turned.size());
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i)
                    next[static_cast<std::size_t>(i * height + (height - 1 - j))] =
                        turned[static_cast<std::size_t>(j * width + i)];
            turned = next;
            std::swap(width, height);
        }
        ASSERT_EQ(box.width, width);
        ASSERT_EQ(box.height, height);
        int corner = -1;
        for (int v = 0; v < height; ++v)
            for (int u = 0; u < width; ++u) {
                const bool own = turned[static_cast<std::size_t>(v * width + u)];
                // No other piece lies near, so piece 7 must answer for exactly the pixels its mask
                // covers, and the transparent ones must not report it.
                ASSERT_EQ(board.pieceAt(box.x + u, box.y + v) == above, own) << turn << ": " << u << ", " << v;
                // Remembers the first transparent pixel in row order; -1 stands for none found
                // yet.
                if (!own && corner < 0)
                    corner = v * width + u;
            }
        ASSERT_GE(corner, 0);

        // Another piece lying under that transparent pixel takes the press.
        const int x = box.x + corner % width, y = box.y + corner / width;
        const CutPoint middle = cut.cellCorner(below);
        const int mx = static_cast<int>(middle.x + cut.cellWidth() / 2);
        const int my = static_cast<int>(middle.y + cut.cellHeight() / 2);
        // The middle of the cell has to belong to the piece, or the press below would pass through
        // it as well.
        ASSERT_TRUE(cut.mask(below).contains(mx, my));
        // Shifts the upright lower piece so that its solid middle pixel lies exactly under the
        // transparent one at (x, y).
        places[below].x = x - (mx - cut.mask(below).box.x);
        places[below].y = y - (my - cut.mask(below).box.y);
        std::vector<int> pile = inOrder(cut.pieceCount());
        // Puts piece 7 above piece 20. In plain number order 20 would lie on top, and the press
        // would reach it without passing through a transparent corner.
        std::swap(pile[static_cast<std::size_t>(above)], pile[static_cast<std::size_t>(below)]);
        ASSERT_TRUE(board.restore(places, pile, 0, 0));
        EXPECT_EQ(board.pieceAt(x, y), below) << turn;
        // A point off the table belongs to no piece.
        EXPECT_EQ(board.pieceAt(-1, -1), -1);
    }
}

TEST_F(JigsawBoardTest, TheDealSpreadsThePiecesAroundTheFrameWithoutOverlap)
{
    // Runs through each offered piece count, since the room around the frame has to suffice for
    // every grid.
    for (int count : JigsawCut::kCounts) {
        int columns = 0, rows = 0;
        JigsawCut::gridFor(count, columns, rows);
        const JigsawCut big(800, 600, columns, rows, 3);
        const JigsawBoard::Table table = JigsawBoard::roomyTable(big);
        JigsawBoard board(big, table, true);
        board.deal(11);
        const PixelBox frame{table.frameX, table.frameY, big.width(), big.height()};
        std::set<int> turns;
        for (int a = 0; a < count; ++a) {
            const PixelBox box = board.boxOnTable(a);
            turns.insert(board.place(a).turn);
            EXPECT_FALSE(board.isFixed(a));
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.width, table.width);
            EXPECT_LE(box.y + box.height, table.height);
            EXPECT_FALSE(boxesMeet(box, frame)) << count << ": " << a;
            for (int b = a + 1; b < count; ++b)
                EXPECT_FALSE(boxesMeet(box, board.boxOnTable(b))) << count << ": " << a << " and " << b;
        }
        // The deal has to use all four turns, not merely allow them.
        EXPECT_EQ(turns.size(), 4u) << count;
        EXPECT_EQ(board.joinedCount(), 0);
        EXPECT_EQ(board.moves(), 0);

        JigsawBoard again(big, table, true);
        // The places depend on the seed alone. Dealing again on the same board with another seed
        // replaces them all, with nothing carried over from the first deal.
        again.deal(11);
        EXPECT_TRUE(again.places() == board.places());
        again.deal(12);
        EXPECT_FALSE(again.places() == board.places());
    }
}

TEST_F(JigsawBoardTest, EdgesGathersExactlyTheBorderPiecesToTheLeftOfAllOthers)
{
    for (int count : {24, 96, 294}) {
        int columns = 0, rows = 0;
        JigsawCut::gridFor(count, columns, rows);
        const JigsawCut big(480, 360, columns, rows, 8);
        const JigsawBoard::Table table = JigsawBoard::roomyTable(big);
        // Only the middle count has turnable pieces, so gathering is tried with turned and with
        // upright ones.
        JigsawBoard board(big, table, count == 96);
        board.deal(4);
        board.gatherEdges();
        // Each value starts at the end that any piece can improve on: the right edge of the
        // borders grows from 0 and the left edge of the others shrinks from the table's width.
        int bordersRight = 0, innersLeft = table.width, borders = 0;
        for (int piece = 0; piece < count; ++piece) {
            const PixelBox box = board.boxOnTable(piece);
            if (big.isBorder(piece)) {
                ++borders;
                bordersRight = std::max(bordersRight, box.x + box.width);
            } else {
                innersLeft = std::min(innersLeft, box.x);
            }
        }
        // The four corners belong to a row and a column and would count twice: a 6 x 4 grid has 2
        // * 10 - 4 = 16 border pieces.
        EXPECT_EQ(borders, 2 * (columns + rows) - 4);
        // Equal values are allowed, as boxes that touch do not overlap.
        EXPECT_LE(bordersRight, innersLeft) << count;
        // The table has a slot for every piece: none overlaps another.
        for (int a = 0; a < count; ++a)
            for (int b = a + 1; b < count; ++b)
                EXPECT_FALSE(boxesMeet(board.boxOnTable(a), board.boxOnTable(b))) << count << ": " << a << " and " << b;
    }
}

TEST_F(JigsawBoardTest, AGameDraggedPieceByPieceEndsSolvedAndTellsTheEndOnce)
{
    JigsawBoard board(cut, JigsawBoard::roomyTable(cut), true);
    Trace trace;
    board.setListener(&trace);
    board.deal(2026);
    EXPECT_EQ(board.joinedCount(), 0);
    int drags = 0;
    for (int piece = cut.pieceCount() - 1; piece >= 0; --piece) {
        // A fastened piece refuses to turn, so isFixed is asked first; otherwise the assertion
        // would fail on a piece that is already home.
        while (!board.isFixed(piece) && board.place(piece).turn != 0)
            ASSERT_TRUE(board.turn(piece));
        if (board.isFixed(piece))
            continue;
        const PixelBox home = board.homeBox(piece);
        // Dropped a little off its place, it snaps home.
        dragTo(board, piece, home.x + 3, home.y - 4);
        ++drags;
        EXPECT_TRUE(board.isFixed(piece));
        EXPECT_TRUE(board.place(piece).x == home.x && board.place(piece).y == home.y);
    }
    EXPECT_TRUE(board.isSolved());
    EXPECT_EQ(board.joinedCount(), cut.pieceCount());
    // Each drag counts once, while the turns made beforehand add nothing.
    EXPECT_EQ(board.moves(), drags);
    const std::string told = trace.text.str();
    EXPECT_EQ(told.substr(told.size() - 7), "solved\n");
    // The first "solved" being also the last line proves that it was told only once; 7 is the
    // length of that line.
    EXPECT_EQ(told.find("solved"), told.size() - 7);
    // Once solved, the whole picture is a single group.
    EXPECT_EQ(board.groupOf(0).size(), static_cast<std::size_t>(cut.pieceCount()));

    // Nothing is left to move, turn or hint, and the end is not told again.
    EXPECT_FALSE(board.grab(5));
    EXPECT_FALSE(board.turn(5));
    EXPECT_EQ(board.hint(0).kind, JigsawBoard::Hint::None);
    EXPECT_EQ(board.selectNext(false), -1);
    EXPECT_EQ(trace.text.str(), told);
}

TEST_F(JigsawBoardTest, AGamePlayedByKeysWalksTheLooseGroupsAndEndsSolved)
{
    // Pieces that cannot turn are dealt upright, so steps alone can bring every one of them home.
    JigsawBoard board(cut, JigsawBoard::roomyTable(cut), false);
    Trace trace;
    board.setListener(&trace);
    board.deal(9);
    // Tab walks the loose pieces in order and wraps; Shift-Tab walks back.
    EXPECT_EQ(board.selectNext(false), 0);
    EXPECT_EQ(board.selectNext(false), 1);
    EXPECT_EQ(board.selectNext(true), 0);
    // Walking back from the first piece wraps to the last, and the next step forward wraps to 0
    // again.
    EXPECT_EQ(board.selectNext(true), cut.pieceCount() - 1);
    EXPECT_EQ(board.selectNext(false), 0);

    const int step = board.quarterPiece();
    EXPECT_EQ(step, 10);
    const JigsawBoard::Place before = board.place(0);
    // Steps are counted in quarter pieces, so (2, -1) moves the piece 20 to the right and 10 up.
    board.stepSelected(2, -1);
    EXPECT_EQ(board.place(0).x, before.x + 2 * step);
    EXPECT_EQ(board.place(0).y, before.y - step);
    // Stepping the selected piece also lifts it to the top of the pile.
    EXPECT_EQ(board.stacking().back(), 0);
    board.dropSelected();
    EXPECT_EQ(board.moves(), 1);
    board.dropSelected();
    EXPECT_EQ(board.moves(), 1) << "a drop without a step is no move";
    // A piece dropped away from home stays selected; the loop below shows that one arriving home
    // is let go.
    EXPECT_EQ(board.selectedPiece(), 0);

    int drops = 0;
    // The limit of 100 ends the loop if some piece never gets home, and the checks after it then
    // fail instead of the test hanging.
    while (!board.isSolved() && drops < 100) {
        const int piece = board.selectNext(false);
        ASSERT_GE(piece, 0);
        const PixelBox home = board.homeBox(piece);
        const int dx = home.x - board.place(piece).x, dy = home.y - board.place(piece).y;
        // Rounding to the nearest step leaves at most 5 on each axis, about 7.1 in all, which is
        // within the snapping distance of 10. With dx = 47 the piece takes 5 steps and ends 3 too
        // far.
        board.stepSelected(static_cast<int>(std::lround(static_cast<double>(dx) / step)),
                           static_cast<int>(std::lround(static_cast<double>(dy) / step)));
        board.dropSelected();
        ++drops;
        EXPECT_TRUE(board.isFixed(piece));
        EXPECT_EQ(board.selectedPiece(), -1);
    }
    EXPECT_TRUE(board.isSolved());
    EXPECT_EQ(drops, cut.pieceCount());
    // The extra move is the first drop of piece 0, which did not bring it home.
    EXPECT_EQ(board.moves(), drops + 1);
    EXPECT_EQ(trace.text.str().find("solved"), trace.text.str().size() - 7);
}

TEST_F(JigsawBoardTest, TheGradedHintFirstShowsTheHomeThenFliesThePieceThere)
{
    const struct Case {
        const char* what;
        std::uint32_t secondAfterMs;
        bool samePiece;
        JigsawBoard::Hint::Kind second;
    } cases[] = {
        {"soon after, same piece", 1200, true, JigsawBoard::Hint::FlewHome},
        {"just in time", 4999, true, JigsawBoard::Hint::FlewHome},
        {"too late", 5000, true, JigsawBoard::Hint::ShowHome},
        {"another piece in hand", 100, false, JigsawBoard::Hint::ShowHome},
    };
    for (const Case& c : cases) {
        JigsawBoard board(cut, kTable, true);
        Trace trace;
        board.setListener(&trace);
        std::vector<JigsawBoard::Place> places = apart(cut);
        places[9].turn = 3;
        // Restores 4 moves and 1 hint half, to show that the count continues from a restored value
        // instead of from zero.
        ASSERT_TRUE(board.restore(places, inOrder(cut.pieceCount()), 4, 1));
        ASSERT_TRUE(board.grab(9));
        const JigsawBoard::Hint first = board.hint(100000);
        EXPECT_EQ(first.kind, JigsawBoard::Hint::ShowHome) << c.what;
        EXPECT_EQ(first.piece, 9);
        EXPECT_EQ(first.home.x, board.homeBox(9).x);
        EXPECT_EQ(first.home.y, board.homeBox(9).y);
        EXPECT_EQ(board.hintHalves(), 2) << c.what;
        // The first hint only points at the home; the piece in hand has neither moved nor turned.
        EXPECT_TRUE(board.place(9) == places[9]);
        if (!c.samePiece) {
            board.release();
            ASSERT_TRUE(board.grab(14));
        }
        const JigsawBoard::Hint second = board.hint(100000 + c.secondAfterMs);
        EXPECT_EQ(second.kind, c.second) << c.what;
        // Each hint adds one half, whether it shows the home or flies the piece there.
        EXPECT_EQ(board.hintHalves(), 3) << c.what;
        const int piece = c.samePiece ? 9 : 14;
        EXPECT_EQ(second.piece, piece) << c.what;
        EXPECT_EQ(board.isFixed(piece), c.second == JigsawBoard::Hint::FlewHome) << c.what;
        if (c.second == JigsawBoard::Hint::FlewHome) {
            // Piece 9 began with three quarter turns, so flying home has to set it upright as well
            // as move it.
            EXPECT_EQ(board.place(piece).turn, 0);
            // The board takes the piece out of the hand, because a fastened piece can no longer be
            // dragged.
            EXPECT_EQ(board.heldPiece(), -1);
            EXPECT_EQ(trace.text.str(), "home:9\n");
            // A piece at home counts as joined even when it has no neighbour there yet.
            EXPECT_EQ(board.joinedCount(), 1);
            EXPECT_EQ(board.stacking().front(), 9) << "a piece home lies under the loose ones";
        }
    }
}

TEST_F(JigsawBoardTest, ABoardOverACutWithoutPiecesHasNothingToDo)
{
    // A picture of size 0 yields no pieces although a 6 x 4 grid is asked for, so loops and
    // searches over the pieces have to cope with none.
    const JigsawCut none(0, 0, 6, 4, 1);
    JigsawBoard board(none, JigsawBoard::roomyTable(none), true);
    board.deal(3);
    board.gatherEdges();
    EXPECT_EQ(board.pieceAt(0, 0), -1);
    EXPECT_FALSE(board.grab(0));
    EXPECT_EQ(board.hint(0).kind, JigsawBoard::Hint::None);
    EXPECT_EQ(board.selectNext(false), -1);
    EXPECT_EQ(board.joinedCount(), 0);
    // A board without pieces is not solved, even though no piece is out of place.
    EXPECT_FALSE(board.isSolved());
    // The number of places has to match the cut: none is right here, and a single one is refused.
    EXPECT_TRUE(board.restore({}, {}, 0, 0));
    EXPECT_FALSE(board.restore({{0, 0, 0, 0}}, {0}, 0, 0));
}

TEST_F(JigsawBoardTest, AKeptTableComesBackAsItWasAndABrokenOneIsRefused)
{
    JigsawBoard board(cut, JigsawBoard::roomyTable(cut), true);
    board.deal(31);
    for (int piece : {0, 1}) {
        // The pieces have to be upright before they are dropped, as only then can they fasten at
        // home.
        while (board.place(piece).turn != 0)
            board.turn(piece);
        const PixelBox home = board.homeBox(piece);
        dragTo(board, piece, home.x, home.y);
    }
    // Pieces 8 and 14 joined away from home, turned alike.
    while (board.place(8).turn != 1)
        board.turn(8);
    while (board.place(14).turn != 1)
        board.turn(14);
    const PixelBox a = turnedInPicture(cut, 8, 1), b = turnedInPicture(cut, 14, 1);
    // Two pixels off is close enough to join, and piece 14 then takes its exact place below 8 in
    // the turned picture.
    dragTo(board, 14, board.place(8).x + b.x - a.x + 2, board.place(8).y + b.y - a.y);
    ASSERT_EQ(board.groupOf(8), (std::vector<int>{8, 14}));
    // Makes the count of hint halves differ from zero, so that the comparison after restoring
    // means something.
    board.hint(0);

    JigsawBoard resumed(cut, board.table(), true);
    // These four values carry the whole state of the table; groups and fastened pieces have to
    // follow from them.
    ASSERT_TRUE(resumed.restore(board.places(), board.stacking(), board.moves(), board.hintHalves()));
    EXPECT_TRUE(resumed.places() == board.places());
    EXPECT_EQ(resumed.stacking(), board.stacking());
    EXPECT_EQ(resumed.moves(), board.moves());
    EXPECT_EQ(resumed.hintHalves(), board.hintHalves());
    // Pieces 0 and 1 at home, and 8 and 14 joined elsewhere on the table.
    EXPECT_EQ(resumed.joinedCount(), 4);
    for (int piece = 0; piece < cut.pieceCount(); ++piece)
        EXPECT_EQ(resumed.isFixed(piece), piece < 2) << piece;

    const std::vector<JigsawBoard::Place> good = board.places();
    const std::vector<int> pile = board.stacking();
    // Returns a copy of the good places with a single one replaced, so each broken case differs
    // from a valid table in one place only.
    auto with = [&good](int piece, JigsawBoard::Place at) {
        std::vector<JigsawBoard::Place> places = good;
        places[static_cast<std::size_t>(piece)] = at;
        return places;
    };
    JigsawBoard::Place shifted = good[14];
    // Members of a group have to fit to the pixel; the tolerance for snapping does not apply to a
    // kept table.
    shifted.x += 1;
    JigsawBoard::Place otherTurn = good[14];
    otherTurn.turn = 2;
    JigsawBoard::Place strayGroup = good[20];
    // Piece 20 belongs below 14 in the picture, so it is refused for how it lies on the table, not
    // for being a stranger to the group.
    strayGroup.group = 8;
    JigsawBoard::Place laterKey = good[3];
    // A group has to carry the number of its lowest piece, so piece 3 cannot belong to group 5.
    laterKey.group = 5;
    JigsawBoard::Place overTurned = good[3];
    // Turns run from 0 to 3; four quarter turns have to be kept as 0.
    overTurned.turn = 4;
    std::vector<JigsawBoard::Place> short_ = good;
    short_.pop_back();
    std::vector<int> twice = pile;
    // The length stays right, but one piece appears twice and another is gone, so checking the
    // size alone would not notice.
    twice[0] = twice[1];
    const struct Case {
        const char* what;
        std::vector<JigsawBoard::Place> places;
        std::vector<int> stacking;
    } broken[] = {
        {"a piece short", short_, pile},
        {"a piece stacked twice", good, twice},
        {"a group member off its place", with(14, shifted), pile},
        {"a group member turned otherwise", with(14, otherTurn), pile},
        {"a group that does not touch", with(20, strayGroup), pile},
        {"a group keyed by a later piece", with(3, laterKey), pile},
        {"a fifth turn", with(3, overTurned), pile},
    };
    for (const Case& c : broken) {
        JigsawBoard fresh(cut, board.table(), true);
        // Deals first, so that the board has places of its own that a refused restore could spoil.
        fresh.deal(5);
        const std::vector<JigsawBoard::Place> dealt = fresh.places();
        EXPECT_FALSE(fresh.restore(c.places, c.stacking, 1, 1)) << c.what;
        // A refusal has to leave the board as it was, which means everything is checked before
        // anything is taken over.
        EXPECT_TRUE(fresh.places() == dealt) << c.what;
    }
    std::vector<JigsawBoard::Place> turned = good;
    JigsawBoard upright(cut, board.table(), false);
    // These places are valid on a board with turning, but 8 and 14 lie turned, which a board of
    // upright pieces cannot accept.
    EXPECT_FALSE(upright.restore(turned, pile, 0, 0));
}

} // namespace
} // namespace testing_support
