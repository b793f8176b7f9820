/*
 * Exercises the rules of the puzzle board without opening a window: dealing, moving pieces by
 * hand, buckets, hints, the solved check and saved positions. The fixture makes the pieces and
 * buckets and hands the board plain pointers to them. A test lays out a position with put, append
 * or setHeldPiece, calls the board, and reads the result from the cells, the buckets and the hand;
 * the listener's trace shows which changes of the hand were told. State builds up within a test,
 * so the order of its steps matters, while the next test starts with a new fixture.
 */
#include "game/puzzle/PlaceBoard.h"

#include "game/puzzle/BoardListener.h"
#include "game/puzzle/OnDeckBucket.h"
#include "game/puzzle/Piece.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = PlaceBoard::Action;
using Cell = PlaceBoard::Cell;
using Outcome = PlaceBoard::Outcome;

/// Writes what the board tells, one line each.
class TraceListener : public BoardListener {
public:
    void heldPieceChanged(Piece* piece) override
    {
        trace << "held:";
        if (piece)
            trace << piece->homeColumn() << "," << piece->homeRow();
        else
            trace << "none";
        trace << "\n";
    }
    // Grows over the whole test, so comparing it at the end checks the order of the changes and
    // that no others were told.
    std::ostringstream trace;
};

/// The 48 pieces of a picture, upright and unturnable (no textures), and six
/// buckets of eight, as the play screen has them.
class PlaceBoardTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Columns run in the outer loop, so owned is ordered column by column, and home() counts
        // on that.
        for (int column = 0; column < BoardGrid::kColumns; ++column)
            for (int row = 0; row < BoardGrid::kRows; ++row) {
                owned.push_back(std::make_unique<Piece>(nullptr, 0, column, row, false));
                all.insert(owned.back().get());
            }
        std::vector<OnDeckBucket*> contents;
        for (auto& bucket : buckets)
            contents.push_back(&bucket);
        board.setBuckets(contents);
        board.setListener(&listener);
    }

    Piece* home(int column, int row) const
    {
        // With six rows to a column, home(3, 2) is entry 3 * 6 + 2 = 20. The numbers are not
        // checked and must lie on the grid.
        return owned[static_cast<std::size_t>(column * BoardGrid::kRows + row)].get();
    }
    /// Every piece on its home cell.
    void layAllHome()
    {
        for (auto& piece : owned)
            board.put(Cell{piece->homeColumn(), piece->homeRow()}, piece.get());
    }

    std::vector<std::unique_ptr<Piece>> owned;
    std::set<Piece*> all;
    OnDeckBucket buckets[6] = {OnDeckBucket(8), OnDeckBucket(8), OnDeckBucket(8),
                               OnDeckBucket(8), OnDeckBucket(8), OnDeckBucket(8)};
    TraceListener listener;
    // Declared last and therefore destroyed first, while the pieces, buckets and listener it was
    // given still exist.
    PlaceBoard board;
};

TEST_F(PlaceBoardTest, DealingFillsEachBucketInTurnAndLaysWhatFindsNoRoomOnTheCells)
{
    std::vector<Piece*> pieces;
    for (auto& piece : owned)
        pieces.push_back(piece.get());
    // The second bucket has no room, which leaves 5 * 8 = 40 places for 48 pieces. deal returns
    // the 8 that it laid on the cells.
    OnDeckBucket small[6] = {OnDeckBucket(8), OnDeckBucket(0), OnDeckBucket(8),
                             OnDeckBucket(8), OnDeckBucket(8), OnDeckBucket(8)};
    std::vector<OnDeckBucket*> contents;
    for (auto& bucket : small)
        contents.push_back(&bucket);
    board.setBuckets(contents);
    EXPECT_EQ(board.deal(pieces), 8);
    // The shown piece is the last one appended: pieces 0 to 7 go in, 0 stays at the front and 7
    // shows.
    EXPECT_EQ(small[0].pieces().front(), pieces[0]);
    EXPECT_EQ(small[0].shownPiece(), pieces[7]);
    EXPECT_EQ(small[1].count(), 0) << "a bucket without room is passed over";
    EXPECT_EQ(small[2].shownPiece(), pieces[15]);
    // The rest, column by column.
    EXPECT_EQ(board.pieceAt(0, 0), pieces[40]);
    EXPECT_EQ(board.pieceAt(0, 5), pieces[45]);
    EXPECT_EQ(board.pieceAt(1, 0), pieces[46]);
    EXPECT_EQ(board.pieceAt(1, 1), pieces[47]);
    EXPECT_EQ(board.pieceAt(1, 2), nullptr);
    EXPECT_EQ(listener.trace.str(), "") << "dealing does not touch the hand";
}

TEST_F(PlaceBoardTest, UsingACellTakesItsPieceOrDropsTheHeldOneOnlyOnAnEmptyCell)
{
    Piece* p = home(3, 2);
    Piece* q = home(4, 4);
    board.put(Cell{3, 2}, p);
    board.put(Cell{1, 1}, q);
    struct Step {
        Cell cell;
        Action action;
        Outcome outcome;
        Piece* heldAfter;
    };
    // The steps run in order on one board, each starting with the hand the step before left. Cell
    // (8, 0) is one past the last column and (0, -1) one before the first row; using them does
    // nothing and keeps the piece in hand. With a piece in hand, using an occupied cell is
    // refused, whereas a turn does nothing.
    const Step steps[] = {
        {{0, 0}, Action::Use, Outcome::Nothing, nullptr},
        {{0, 0}, Action::Turn, Outcome::Nothing, nullptr},
        {{3, 2}, Action::Use, Outcome::PickedUp, p},
        {{3, 2}, Action::Turn, Outcome::Nothing, p},
        {{1, 1}, Action::Use, Outcome::Refused, p},
        {{1, 1}, Action::Turn, Outcome::Nothing, p},
        {{8, 0}, Action::Use, Outcome::Nothing, p},
        {{0, -1}, Action::Use, Outcome::Nothing, p},
        {{7, 5}, Action::Use, Outcome::Dropped, nullptr},
        // The fixture's pieces cannot turn: a turn is refused, not taken
        // for a quarter turn that shows nothing.
        {{1, 1}, Action::Turn, Outcome::Refused, nullptr},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.cell.column) + "," + std::to_string(step.cell.row));
        EXPECT_EQ(board.actOnCell(step.cell, step.action), step.outcome);
        EXPECT_EQ(board.heldPiece(), step.heldAfter);
    }
    EXPECT_EQ(board.pieceAt(7, 5), p);
    EXPECT_EQ(board.pieceAt(3, 2), nullptr);
    EXPECT_EQ(board.pieceAt(1, 1), q);
    // Ten steps but two lines: a refused or idle action tells the listener nothing.
    EXPECT_EQ(listener.trace.str(), "held:3,2\nheld:none\n");
}

TEST_F(PlaceBoardTest, UsingABucketTakesItsShownPieceOrStoresTheHeldOneWhileThereIsRoom)
{
    OnDeckBucket pair(2);
    Piece* a = home(0, 0);
    Piece* b = home(0, 1);
    pair.append(a);
    EXPECT_EQ(board.actOnBucket(pair, Action::Turn), Outcome::Refused) << "a piece that cannot turn";
    EXPECT_EQ(board.turnHeldPiece(), Outcome::Nothing) << "an empty hand";
    EXPECT_EQ(board.actOnBucket(pair, Action::Use), Outcome::PickedUp);
    EXPECT_EQ(board.turnHeldPiece(), Outcome::Refused);
    EXPECT_EQ(board.heldFrom(), &pair);
    EXPECT_EQ(board.actOnBucket(pair, Action::Turn), Outcome::Nothing) << "not with a piece in hand";
    EXPECT_EQ(board.actOnBucket(pair, Action::Use), Outcome::Stored);
    EXPECT_EQ(board.heldFrom(), nullptr);
    // Now a and b fill the bucket, so a third piece is refused, and both the hand and the order in
    // the bucket stay as they were.
    pair.append(b);
    board.setHeldPiece(home(5, 5));
    EXPECT_EQ(board.actOnBucket(pair, Action::Use), Outcome::Refused);
    EXPECT_EQ(board.heldPiece(), home(5, 5));
    EXPECT_EQ(pair.pieces(), (std::deque<Piece*>{a, b}));
    OnDeckBucket empty(2);
    board.setHeldPiece(nullptr);
    EXPECT_EQ(board.actOnBucket(empty, Action::Use), Outcome::Nothing);
    EXPECT_EQ(board.actOnBucket(empty, Action::Turn), Outcome::Nothing);
    // The last two lines come from setHeldPiece, which tells the listener as well.
    EXPECT_EQ(listener.trace.str(), "held:0,0\nheld:none\nheld:5,5\nheld:none\n");
}

TEST_F(PlaceBoardTest, ADragLastsWhileAPieceIsHeldUntilItEnds)
{
    // The start is remembered although the hand is empty: once a piece is held, isDragged turns
    // true without a second startDrag. It needs both a begun drag and a held piece.
    board.startDrag();
    EXPECT_FALSE(board.isDragged()) << "nothing in hand, nothing dragged";
    board.setHeldPiece(home(1, 1), &buckets[2]);
    EXPECT_TRUE(board.isDragged());
    board.endDrag();
    EXPECT_FALSE(board.isDragged());
}

TEST_F(PlaceBoardTest, AReturnedPieceGoesToItsOwnBucketOrElseTheFirstWithRoom)
{
    struct Case {
        const char* name;
        int from;
        int fullBuckets;
        int into;
    };
    // A from of -1 means no bucket, and an into of -1 means the hand. With fullBuckets at 4,
    // buckets 0 to 3 are full, so a piece from bucket 3 goes into bucket 4.
    const Case cases[] = {
        {"its own", 3, 0, 3},
        {"off the board: the first", -1, 0, 0},
        {"its own full: the first with room", 3, 4, 4},
        {"all full: kept in the hand", 3, 6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& bucket : buckets)
            bucket.clear();
        // k % 6 keeps the row on the grid, so k = 6 and 7 append the pieces of rows 0 and 1 a
        // second time. The fillers serve to use up room; their columns end at 5, so home(7, 5) is
        // not among them.
        for (int n = 0; n < c.fullBuckets; ++n)
            for (int k = 0; k < 8; ++k)
                buckets[n].append(home(n, k % 6));
        Piece* held = home(7, 5);
        board.setHeldPiece(held, c.from >= 0 ? &buckets[c.from] : nullptr);
        OnDeckBucket* into = board.returnHeldPiece();
        if (c.into < 0) {
            EXPECT_EQ(into, nullptr);
            EXPECT_EQ(board.heldPiece(), held);
        } else {
            EXPECT_EQ(into, &buckets[c.into]);
            EXPECT_EQ(buckets[c.into].shownPiece(), held);
            EXPECT_EQ(board.heldPiece(), nullptr);
        }
    }
    board.setHeldPiece(nullptr);
    EXPECT_EQ(board.returnHeldPiece(), nullptr) << "an empty hand returns nothing";
}

TEST_F(PlaceBoardTest, APieceIsPutBackIntoABucketWithRoomOrElseOntoTheFirstEmptyCell)
{
    EXPECT_EQ(board.putBack(home(2, 2)), &buckets[0]);
    // The same piece is appended over and over, since just the lack of room counts here.
    for (auto& bucket : buckets)
        while (bucket.hasRoom())
            bucket.append(home(0, 0));
    board.put(Cell{0, 0}, home(0, 0));
    EXPECT_EQ(board.putBack(home(3, 3)), nullptr);
    EXPECT_EQ(board.pieceAt(0, 1), home(3, 3));
    EXPECT_EQ(board.putBack(nullptr), nullptr);
}

TEST_F(PlaceBoardTest, TheBoardIsSolvedOnlyWithEveryPieceAtHome)
{
    EXPECT_FALSE(board.isSolved());
    layAllHome();
    EXPECT_TRUE(board.isSolved());
    board.put(Cell{2, 3}, home(3, 2));
    board.put(Cell{3, 2}, home(2, 3));
    EXPECT_FALSE(board.isSolved());
    board.put(Cell{2, 3}, nullptr);
    EXPECT_FALSE(board.isSolved());
}

TEST_F(PlaceBoardTest, HintsSendPiecesHomeFromTheHandTheBucketsOrTheBoard)
{
    // The hand: the piece that sat at home goes into the hand.
    board.put(Cell{4, 1}, home(0, 0));
    board.setHeldPiece(home(4, 1));
    // The result is the piece sent home, while the one it pushed out takes its place in the hand,
    // so neither is lost.
    EXPECT_EQ(board.sendHeldPieceHome(), home(4, 1));
    EXPECT_EQ(board.pieceAt(4, 1), home(4, 1));
    EXPECT_EQ(board.heldPiece(), home(0, 0));
    board.setHeldPiece(nullptr);
    EXPECT_EQ(board.sendHeldPieceHome(), nullptr);

    // A bucket: what sat at home goes into that bucket.
    EXPECT_EQ(board.hintFromBucket(), nullptr) << "every bucket empty";
    board.put(Cell{6, 2}, home(1, 1));
    buckets[2].append(home(6, 2));
    OnDeckBucket* from = nullptr;
    EXPECT_EQ(board.hintFromBucket(&from), home(6, 2));
    EXPECT_EQ(from, &buckets[2]);
    EXPECT_EQ(board.pieceAt(6, 2), home(6, 2));
    EXPECT_EQ(buckets[2].shownPiece(), home(1, 1));

    // The board: a piece away from home exchanges cells with whatever is there.
    EXPECT_EQ(board.hintFixBoard(), nullptr) << "every piece on the board is at home";
    board.put(Cell{0, 0}, home(5, 5));
    board.put(Cell{5, 5}, home(0, 0));
    // Makes the C library's random sequence the same on each run. Either piece is accepted below,
    // because sending one home moves the other to the cell it left, which is that one's home.
    std::srand(3);
    Piece* mended = board.hintFixBoard();
    ASSERT_TRUE(mended == home(5, 5) || mended == home(0, 0));
    EXPECT_EQ(board.pieceAt(0, 0), home(0, 0));
    EXPECT_EQ(board.pieceAt(5, 5), home(5, 5)) << "the exchange put both home";
}

TEST_F(PlaceBoardTest, PieceSpotsLayTheSameGameAgain)
{
    board.put(Cell{0, 0}, home(3, 3));
    board.put(Cell{7, 5}, home(0, 0));
    // Counts just the pieces that go into buckets. The 46 of them give buckets 0 to 3 eight each
    // and buckets 4 and 5 seven, within their room.
    std::size_t n = 0;
    for (auto& piece : owned) {
        if (piece.get() == home(3, 3) || piece.get() == home(0, 0))
            continue;
        buckets[n++ % 6].append(piece.get());
    }
    const std::vector<SavedGame::PieceSpot> spots = board.pieceSpots();
    ASSERT_EQ(spots.size(), 48u);

    PlaceBoard again;
    OnDeckBucket more[6] = {OnDeckBucket(8), OnDeckBucket(8), OnDeckBucket(8),
                            OnDeckBucket(8), OnDeckBucket(8), OnDeckBucket(8)};
    std::vector<OnDeckBucket*> contents;
    for (auto& bucket : more)
        contents.push_back(&bucket);
    again.setBuckets(contents);
    ASSERT_TRUE(again.placePieces(all, spots));
    EXPECT_EQ(again.pieceAt(0, 0), home(3, 3));
    EXPECT_EQ(again.pieceAt(7, 5), home(0, 0));
    EXPECT_EQ(again.pieceAt(1, 0), nullptr);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(more[k].pieces(), buckets[k].pieces()) << k;
    EXPECT_EQ(again.pieceSpots().size(), spots.size());
}

TEST_F(PlaceBoardTest, SpotsThatDoNotNameEveryPieceOnceAreRefusedLeavingTheGame)
{
    layAllHome();
    const std::vector<SavedGame::PieceSpot> good = board.pieceSpots();
    struct Case {
        const char* name;
        void (*spoil)(std::vector<SavedGame::PieceSpot>& spots);
    };
    // For a piece in a bucket, column is its place there. A home column of 8, a row of 6 and a
    // bucket of 6 are each one past the last valid number.
    const Case cases[] = {
        {"a piece missing", [](auto& spots) { spots.pop_back(); }},
        {"a piece twice",
         [](auto& spots) {
             // There are still 48 spots, so a count would not find this: one piece is named twice
             // and another not at all.
             spots[1].homeColumn = spots[0].homeColumn;
             spots[1].homeRow = spots[0].homeRow;
         }},
        {"a home off the grid", [](auto& spots) { spots[0].homeColumn = 8; }},
        {"a cell twice",
         [](auto& spots) {
             spots[1].column = spots[0].column;
             spots[1].row = spots[0].row;
         }},
        {"a cell off the grid", [](auto& spots) { spots[0].row = 6; }},
        {"no such bucket", [](auto& spots) { spots[0].bucket = 6; }},
        {"a bucket place twice",
         [](auto& spots) {
             spots[0].bucket = spots[1].bucket = 2;
             spots[0].column = spots[1].column = 0;
         }},
        {"a gap in a bucket",
         [](auto& spots) {
             spots[0].bucket = 2;
             spots[0].column = 1;
         }},
        {"a bucket overfilled",
         [](auto& spots) {
             // Places 0 to 8 have no gap and no repeat, so what is wrong is the ninth piece in a
             // bucket of eight.
             for (int k = 0; k < 9; ++k) {
                 spots[static_cast<std::size_t>(k)].bucket = 0;
                 spots[static_cast<std::size_t>(k)].column = k;
             }
         }},
    };
    for (const Case& c : cases) {
        std::vector<SavedGame::PieceSpot> spots = good;
        c.spoil(spots);
        EXPECT_FALSE(board.placePieces(all, spots)) << c.name;
        // One solved layout serves all the cases, because a refusal must not have moved a piece
        // before it found the bad spot.
        EXPECT_TRUE(board.isSolved()) << c.name << ": the game stays as it was";
    }
    PlaceBoard withoutBuckets;
    EXPECT_FALSE(withoutBuckets.placePieces(all, good)) << "a board without its six buckets";
}

} // namespace
