/*
 * Checks that a half-played jigsaw can be kept, encoded, decoded and resumed on another board, and
 * that a save which does not fit the board is refused. The fixture plays a real board into a mixed
 * state, and both tests keep that board in a SavedGame. One test resumes it and plays on until the
 * puzzle is solved; the other alters one detail at a time and expects the receiving board to stay
 * as it was dealt.
 */
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/records/SavedGame.h"
#include "game/records/SavedGameJigsaw.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

/// A 48-piece game half done: four pieces home, a turned group of three
/// away from home, a hint shown, then kept.
class JigsawSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board.deal(seed);
        // In rows of eight, 0, 1 and 2 begin the top row and 10 lies under 2. The loop works from
        // whatever turn the deal left.
        for (int piece : {0, 1, 2, 10}) {
            while (board.place(piece).turn != 0)
                board.turn(piece);
            moveTo(piece, board.homeBox(piece).x, board.homeBox(piece).y);
        }
        for (int piece : {20, 21, 29})
            while (board.place(piece).turn != 2)
                board.turn(piece);
        // Piece 21 is right of 20, and 29 is below 21, so 29 touches the group only through 21.
        for (int piece : {21, 29}) {
            // A place is the top-left corner of the box, and after a half turn that is the former
            // bottom-right one, hence the width terms. With a at 400, 120 wide, and b at 500, 100
            // wide, the offset of 100 becomes -100 - (100 - 120) = -80.
            const PixelBox a = board.homeBox(20), b = board.homeBox(piece);
            // Turned twice, the picture's offsets point the other way.
            moveTo(piece, board.place(20).x - (b.x - a.x) - (b.width - a.width),
                   board.place(20).y - (b.y - a.y) - (b.height - a.height));
        }
        ASSERT_EQ(board.groupOf(20), (std::vector<int>{20, 21, 29}));
        // Leaves one hint half on the board, so the resumed count has something other than zero to
        // match.
        board.hint(1000);
        ASSERT_EQ(board.joinedCount(), 7);
        ASSERT_EQ(board.joinedText(), "7 / 48");
    }

    // Goes through grab, drag and release as a player would, so joining happens by the board's own
    // rules. The drag takes a distance, hence the subtraction of the present place.
    void moveTo(int piece, int x, int y)
    {
        ASSERT_TRUE(board.grab(piece));
        board.drag(x - board.place(piece).x, y - board.place(piece).y);
        board.release();
    }

    // The order of these members matters: cut needs seed, table needs cut, and board needs both,
    // and members are initialised in the order they are declared.
    const std::uint32_t seed = 4711;
    const JigsawCut cut{800, 600, 8, 6, seed};
    const JigsawBoard::Table table = JigsawBoard::roomyTable(cut);
    JigsawBoard board{cut, table, true};
};

TEST_F(JigsawSaveTest, AKeptGameResumesAsItWasAndPlaysToTheEnd)
{
    SavedGame game;
    game.picture = "Animals\\owl.jpg";
    SavedGameJigsaw::keep(board, game);
    EXPECT_TRUE(game.mode() == SavedGame::Mode::Jigsaw);
    EXPECT_FALSE(game.solved());
    SavedGame read;
    std::string why;
    ASSERT_TRUE(SavedGame::decode(game.encode(), read, why)) << why;

    // Built from the decoded seed instead of reusing the fixture's cut, so a seed damaged on the
    // way would show.
    const JigsawCut sameCut(800, 600, 8, 6, read.jigsaw.seed);
    JigsawBoard resumed(sameCut, table, read.rotatable);
    ASSERT_TRUE(SavedGameJigsaw::resume(read, resumed));
    EXPECT_TRUE(resumed.places() == board.places());
    EXPECT_EQ(resumed.stacking(), board.stacking());
    EXPECT_EQ(resumed.moves(), board.moves());
    EXPECT_EQ(resumed.hintHalves(), 1);
    EXPECT_EQ(resumed.joinedText(), "7 / 48");
    for (int piece = 0; piece < cut.pieceCount(); ++piece)
        EXPECT_EQ(resumed.isFixed(piece), board.isFixed(piece)) << piece;

    for (int piece = 0; piece < cut.pieceCount(); ++piece) {
        if (resumed.isFixed(piece))
            continue;
        while (resumed.place(piece).turn != 0)
            ASSERT_TRUE(resumed.turn(piece));
        // Asked again because the turning may already have fixed the piece, which then needs no
        // drag.
        if (resumed.isFixed(piece))
            continue;
        ASSERT_TRUE(resumed.grab(piece));
        resumed.drag(resumed.homeBox(piece).x - resumed.place(piece).x,
                     resumed.homeBox(piece).y - resumed.place(piece).y);
        resumed.release();
    }
    EXPECT_TRUE(resumed.isSolved());
    EXPECT_EQ(resumed.joinedText(), "48 / 48");
    SavedGame solved;
    solved.picture = game.picture;
    SavedGameJigsaw::keep(resumed, solved);
    EXPECT_TRUE(solved.solved());
}

TEST_F(JigsawSaveTest, AKeptGameOfAnotherCutOrTableOrWithFalseHomesIsRefused)
{
    SavedGame game;
    game.picture = "Animals\\owl.jpg";
    SavedGameJigsaw::keep(board, game);
    using Change = std::function<void(SavedGame&)>;
    const struct Case {
        const char* what;
        Change change;
    } cases[] = {
        {"a grid game", [](SavedGame& g) { g.jigsawMode = false; }},
        {"another seed", [](SavedGame& g) { ++g.jigsaw.seed; }},
        {"another count", [](SavedGame& g) { g.jigsaw.count = 96; }},
        {"another table", [](SavedGame& g) { g.jigsaw.tableWidth += 1; }},
        {"the frame elsewhere", [](SavedGame& g) { g.jigsaw.frameX -= 1; }},
        {"a loose piece called home", [](SavedGame& g) {
             // Piece 40 is not among the seven that SetUp joined.
             for (SavedGame::JigsawSpot& spot : g.jigsaw.pieces)
                 if (spot.piece == 40)
                     spot.home = true;
         }},
        {"a home piece called loose", [](SavedGame& g) {
             for (SavedGame::JigsawSpot& spot : g.jigsaw.pieces)
                 if (spot.group == 0)
                     spot.home = false;
         }},
        {"a group member shifted", [](SavedGame& g) {
             // Two pixels are enough to break the offset between 29 and the rest of its group.
             for (SavedGame::JigsawSpot& spot : g.jigsaw.pieces)
                 if (spot.piece == 29)
                     spot.x += 2;
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so a refusal is due to that one change.
        SavedGame changed = game;
        c.change(changed);
        JigsawBoard fresh(cut, table, true);
        // Dealt from a different seed than the fixture's board, so a resume that had copied part
        // of the save before refusing would show in the places.
        fresh.deal(1);
        const std::vector<JigsawBoard::Place> dealt = fresh.places();
        EXPECT_FALSE(SavedGameJigsaw::resume(changed, fresh)) << c.what;
        EXPECT_TRUE(fresh.places() == dealt) << c.what;
    }
}

} // namespace
} // namespace testing_support
