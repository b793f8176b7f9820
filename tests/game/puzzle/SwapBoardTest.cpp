/*
 * Checks the rules of the swap puzzle without any graphics. A board is cut into sectors, each
 * holding one piece that knows its home sector; the tests exchange, turn, mix, mend and save
 * pieces and then compare where each piece lies with where it belongs. An exchange puts both
 * pieces anew, so they grow from nothing, and several rules wait for that growth to end. That is
 * why the tests call growAll between steps.
 */
#include "game/puzzle/SwapBoard.h"

#include "Graphics/Display.h"
#include "game/puzzle/BoardGrid.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Action = SwapBoard::Action;
using Outcome = SwapBoard::Outcome;

/// A board of the twelve whole blocks, each piece at home and upright. With
/// no display the pieces have no textures, but turnable ones still turn.
class SwapBoardTest : public testing::Test {
protected:
    // The pieces are built with null pointers for their graphics, so a display left behind by
    // another test would change what is being tested.
    void SetUp() override { ASSERT_EQ(Display::current, nullptr) << "the rules need no display"; }

    void build(bool rotatable)
    {
        // The seed comes before the patterns are asked for, so that any random choice in cutting
        // is the same on every run.
        std::srand(1);
        for (const Rect& rect : SwapBoard::cutRects(cuttingPatterns(0)))
            board.addSector(rect, [rotatable](Sector& home) {
                // A piece is made for the sector it is handed, so that sector becomes its home and
                // a new board starts solved, apart from growing.
                return std::make_unique<SwapPiece>(nullptr, &home, nullptr, rotatable);
            });
        growAll();
    }
    void growAll()
    {
        // A 100 x 100 block is full after 10 steps; the limit of 100 only keeps a board that never
        // stops growing from hanging the test.
        for (int step = 0; step < 100 && board.isGrowing(); ++step)
            board.grow();
    }
    Sector* sector(int index) const { return board.sectors().at(static_cast<std::size_t>(index)); }
    /// The home index of every sector's piece, in order.
    std::string homes() const
    {
        std::string out;
        for (const Sector* s : board.sectors())
            out += std::to_string(s->piece()->homeIndex()) + " ";
        return out;
    }

    SwapBoard board;
};

TEST_F(SwapBoardTest, WholeBlocksTileTheBoardColumnByColumnEachWithItsOwnPiece)
{
    build(false);
    ASSERT_EQ(board.sectors().size(), 12u);
    EXPECT_EQ(sector(1)->rect().y, 100) << "down the first column first";
    EXPECT_EQ(sector(3)->rect().x, 100);
    for (const Sector* s : board.sectors()) {
        EXPECT_EQ(s->piece()->homeIndex(), s->index());
        EXPECT_EQ(s->piece()->homeSector(), s);
    }
    EXPECT_TRUE(board.isSolved());
    // Three blocks make a column, so (150, 250) is column 1, row 2, and its index is 1 * 3 + 2 =
    // 5.
    EXPECT_EQ(board.sectorAt(150, 250), sector(5));
    EXPECT_EQ(board.sectorAt(BoardGrid::kWidth, 0), nullptr);
    EXPECT_EQ(board.sectorAt(-1, 0), nullptr);
}

TEST_F(SwapBoardTest, EveryDifficultysCutCoversTheBoardOnce)
{
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        std::srand(static_cast<unsigned>(difficulty) + 7);
        // Counts how often each 25 x 25 square of the board is covered; this relies on the
        // sectors' sides and corners being multiples of 25.
        int covered[BoardGrid::kWidth / 25][BoardGrid::kHeight / 25] = {};
        for (const Rect& rect : SwapBoard::cutRects(cuttingPatterns(difficulty)))
            for (int x = rect.x; x < rect.x + rect.w; x += 25)
                for (int y = rect.y; y < rect.y + rect.h; y += 25)
                    ++covered[x / 25][y / 25];
        int wrong = 0;
        for (const auto& column : covered)
            for (int count : column)
                wrong += count != 1;
        EXPECT_EQ(wrong, 0) << difficulty;
    }
    EXPECT_TRUE(SwapBoard::cutRects({}).empty());
}

TEST_F(SwapBoardTest, ATurnOfAPieceThatCannotTurnIsRefusedAndChangesNothing)
{
    build(false);
    ASSERT_EQ(board.actOnSector(sector(2), Action::Use), Outcome::Selected);
    EXPECT_EQ(board.actOnSector(sector(7), Action::Turn), Outcome::Refused);
    EXPECT_EQ(sector(7)->piece()->rotation(), 0);
    EXPECT_EQ(board.selected(), sector(2)) << "the selection stays";
}

TEST_F(SwapBoardTest, UseSelectsDeselectsAndExchangesTurnTurns)
{
    build(true);
    struct Step {
        int sector;
        Action action;
        Outcome outcome;
        int selectedAfter;
    };
    // The steps share one board and build on each other: the turn in the fourth must leave sector
    // 2 selected, or the fifth would select sector 5 instead of exchanging the two.
    const Step steps[] = {
        {2, Action::Use, Outcome::Selected, 2},
        {2, Action::Use, Outcome::Deselected, -1},
        {2, Action::Use, Outcome::Selected, 2},
        {7, Action::Turn, Outcome::Turned, 2},
        {5, Action::Use, Outcome::Exchanged, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sector);
        EXPECT_EQ(board.actOnSector(sector(step.sector), step.action), step.outcome);
        EXPECT_EQ(board.selected(), step.selectedAfter < 0 ? nullptr : sector(step.selectedAfter));
    }
    EXPECT_EQ(board.actOnSector(nullptr, Action::Use), Outcome::Nothing);
    // Only the pieces of sectors 2 and 5 have changed places; the refused null sector and the turn
    // moved nothing.
    EXPECT_EQ(homes(), "0 1 5 3 4 2 6 7 8 9 10 11 ");
    EXPECT_EQ(sector(7)->piece()->rotation(), 1);
    EXPECT_TRUE(board.isGrowing()) << "both exchanged pieces grow again";
    // An exchanged piece starts at size 0, while sector 4 took no part and keeps its full 100.
    EXPECT_EQ(sector(2)->drawnWidth(), 0);
    EXPECT_EQ(sector(4)->drawnWidth(), 100);
}

TEST_F(SwapBoardTest, TheBoardIsSolvedOnceEveryPieceIsHomeUprightAndFullyGrown)
{
    build(true);
    board.exchange(sector(0), sector(11));
    EXPECT_FALSE(board.isSolved());
    board.exchange(sector(0), sector(11));
    EXPECT_FALSE(board.isSolved()) << "home again, still growing";
    growAll();
    EXPECT_TRUE(board.isSolved());
    sector(4)->piece()->rotate();
    EXPECT_FALSE(board.isSolved()) << "turned";
    // One turn is already made, so three more complete the four quarter turns back to upright.
    for (int turn = 0; turn < 3; ++turn)
        sector(4)->piece()->rotate();
    EXPECT_TRUE(board.isSolved());
}

TEST_F(SwapBoardTest, MendingSendsOneGrownPieceHomeUpright)
{
    build(true);
    EXPECT_EQ(board.mendOne(), nullptr) << "nothing to mend";
    board.exchange(sector(3), sector(8));
    EXPECT_EQ(board.mendOne(), nullptr) << "pieces still growing are left alone";
    growAll();
    // Sector 3 now holds the piece of sector 8, so that piece is both misplaced and turned, while
    // the piece of sector 3 lies upright in sector 8.
    sector(3)->piece()->rotate();
    Sector* home = board.mendOne();
    // Either piece may be picked. If it is the upright one, the other comes home by the exchange
    // but stays turned, so only the rotation of the returned sector's piece is checked.
    ASSERT_TRUE(home == sector(3) || home == sector(8));
    EXPECT_EQ(home->piece()->homeIndex(), home->index());
    EXPECT_EQ(home->piece()->rotation(), 0);
    EXPECT_EQ(homes(), "0 1 2 3 4 5 6 7 8 9 10 11 ") << "the exchange mended both";
}

TEST_F(SwapBoardTest, TheSelectedPieceIsSentHomeUprightAndLetGo)
{
    build(true);
    // Starts as true so that the check below proves the call writes false even when nothing is
    // selected.
    bool exchanged = true;
    EXPECT_EQ(board.sendSelectedHome(exchanged), nullptr);
    EXPECT_FALSE(exchanged);

    board.exchange(sector(1), sector(6));
    board.actOnSector(sector(1), Action::Use);
    // Turning the piece directly goes round the board's own actions, so the selection of sector 1
    // is kept.
    sector(1)->piece()->rotate();
    // Sector 1 holds piece 6, and the return value is the sector the piece arrives in. Unlike
    // mending, this does not wait for the exchanged pieces to finish growing.
    EXPECT_EQ(board.sendSelectedHome(exchanged), sector(6));
    EXPECT_TRUE(exchanged);
    EXPECT_EQ(sector(6)->piece()->homeIndex(), 6);
    EXPECT_EQ(sector(6)->piece()->rotation(), 0);
    EXPECT_EQ(board.selected(), nullptr);

    // At home already, only turned: no exchange.
    board.actOnSector(sector(9), Action::Use);
    sector(9)->piece()->rotate();
    EXPECT_EQ(board.sendSelectedHome(exchanged), sector(9));
    EXPECT_FALSE(exchanged);
    EXPECT_EQ(sector(9)->piece()->rotation(), 0);
}

TEST_F(SwapBoardTest, SectorSpotsLayTheSameBoardAgain)
{
    build(true);
    std::srand(5);
    board.mix(6);
    sector(0)->piece()->rotate();
    const std::vector<SavedGame::SectorSpot> spots = board.sectorSpots();
    ASSERT_EQ(spots.size(), 12u);

    const auto turnablePiece = [](Sector& home) {
        return std::make_unique<SwapPiece>(nullptr, &home, nullptr, true);
    };
    SwapBoard again;
    // The sectors have to exist, in the order of the spots, before lay can place the pieces: it
    // rearranges the pieces already on the board.
    for (const SavedGame::SectorSpot& spot : spots)
        again.addSector(spot.rect, turnablePiece);
    again.lay(spots);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(again.sectors()[i]->piece()->homeIndex(), spots[i].pieceHome) << i;
        EXPECT_EQ(again.sectors()[i]->piece()->rotation(), spots[i].rotation) << i;
    }

    std::vector<SavedGame::SectorSpot> fewer = spots;
    fewer.pop_back();
    SwapBoard other;
    other.addSector(Rect{0, 0, 100, 100}, turnablePiece);
    // Eleven spots meet a board of a single sector; since the counts differ, lay must leave its
    // piece alone.
    other.lay(fewer);
    EXPECT_EQ(other.sectors()[0]->piece()->homeIndex(), 0) << "spots of another board change nothing";
}

TEST_F(SwapBoardTest, MixingMovesEveryPieceAndKeepsEachOnce)
{
    build(false);
    std::srand(2);
    // One pass only: a second pass could bring a piece back to its home, and the check for none at
    // home would no longer have to hold.
    board.mix(1);
    int atHome = 0;
    std::vector<int> seen(12, 0);
    for (const Sector* s : board.sectors()) {
        atHome += s->piece()->homeIndex() == s->index();
        ++seen[static_cast<std::size_t>(s->piece()->homeIndex())];
    }
    EXPECT_EQ(atHome, 0) << "one pass of the shuffle leaves no piece in place";
    EXPECT_EQ(seen, std::vector<int>(12, 1));
}

} // namespace
