/*
 * Follows a finished game from its SavedGame to its place in the RecordBook: the game is turned
 * into a GameRecord, the record is written to the records file, and the save is deleted after
 * that. The fixture's store and the records file both live in the working folder, so a later step,
 * or a forked child, sees what an earlier one left there. One test kills a child between recording
 * and deleting, and recordSolvedSaves then has to finish the job without a second record. Results
 * are checked through a newly loaded RecordBook, which shows what reached the file rather than
 * what is in memory.
 */
#include "game/records/GameFinish.h"

#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "SavedGames.h"
#include "TestSupport.h"
#include "game/records/SavedGameStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

/// The place game with every piece at home and upright.
SavedGame solvedPlaceGame()
{
    SavedGame game = saved_games::placeGame();
    for (SavedGame::PieceSpot& spot : game.pieces) {
        // Being at the home square is not enough for solved(): the piece must also be marked as on
        // the board and have rotation 0, so all four fields are set.
        spot.bucket = SavedGame::kOnBoard;
        spot.column = spot.homeColumn;
        spot.row = spot.homeRow;
        spot.rotation = 0;
    }
    return game;
}

/// The swap game with every sector holding its own piece upright.
SavedGame solvedSwapGame()
{
    SavedGame game = saved_games::swapGame(1);
    for (std::size_t i = 0; i < game.sectors.size(); ++i) {
        game.sectors[i].pieceHome = static_cast<int>(i);
        game.sectors[i].rotation = 0;
    }
    return game;
}

class GameFinishTest : public ::testing::Test {
protected:
    // Some tests look for lines in the log text, so these severities are switched on before each
    // test; with Error masked out, the deletion test would find nothing.
    void SetUp() override { MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal; }

    const SavedGameStore store{SavedGameStore::kFolderName};
};

TEST_F(GameFinishTest, OnlyAGameWithEveryPieceHomeAndUprightIsSolved)
{
    EXPECT_TRUE(solvedPlaceGame().solved());
    EXPECT_TRUE(solvedSwapGame().solved());
    EXPECT_FALSE(saved_games::placeGame().solved());
    EXPECT_FALSE(saved_games::swapGame().solved());
    SavedGame turned = solvedPlaceGame();
    turned.pieces[5].rotation = 1;
    EXPECT_FALSE(turned.solved());
    SavedGame inBucket = solvedPlaceGame();
    // Column and row still name the home square, so the bucket alone keeps this game from being
    // solved.
    inBucket.pieces[0].bucket = 2;
    EXPECT_FALSE(inBucket.solved());
    SavedGame swapTurned = solvedSwapGame();
    swapTurned.sectors[3].rotation = 2;
    EXPECT_FALSE(swapTurned.solved());
}

TEST_F(GameFinishTest, EachModeIsFiledUnderItsOwnNameAndTheJigsawUnderItsPieceCount)
{
    SavedGame jigsaw = saved_games::jigsawGame();
    SavedGame swap = solvedSwapGame();
    swap.difficulty = 2;
    const struct {
        SavedGame game;
        const char* mode;
        int difficulty;
        // The 48-square place game and the swap game are filed with 0; the jigsaw row expects the
        // count of the game itself.
        int pieces;
    } cases[] = {
        {solvedPlaceGame(), RecordBook::kPlaceMode, 0, 0},
        {swap, RecordBook::kSwapMode, 2, 0},
        {jigsaw, RecordBook::kJigsawMode, 0, jigsaw.jigsaw.count},
    };
    for (const auto& c : cases) {
        const GameRecord filed = GameFinish::recordOf(c.game, "2026-12-21 10:00");
        EXPECT_EQ(filed.mode, c.mode);
        EXPECT_EQ(filed.difficulty, c.difficulty) << c.mode;
        EXPECT_EQ(filed.pieces, c.pieces) << c.mode;
        EXPECT_EQ(filed.moves, c.game.moves) << c.mode;
    }
    // With a count of 0 the jigsaw row would pass even if recordOf left the count out.
    EXPECT_GT(jigsaw.jigsaw.count, 0);
}

TEST_F(GameFinishTest, AFinishedGameIsRecordedAndItsSaveDeleted)
{
    // The save on disk holds the unsolved game while finish is given the solved one; both name the
    // same picture, so they share one path and the deletion has something to remove.
    store.save(saved_games::placeGame());
    RecordBook book(RecordBook::kFileName);
    book.load();
    const SavedGame game = solvedPlaceGame();
    ASSERT_TRUE(GameFinish::finish(book, &store, game, GameFinish::recordOf(game, "2026-12-21 10:00")));
    EXPECT_FALSE(zel::fileStatus(store.pathFor(game.picture, true)).exists);
    RecordBook again(RecordBook::kFileName);
    again.load();
    ASSERT_EQ(again.records().size(), 1u);
    EXPECT_EQ(again.records()[0].picture, game.picture);
    EXPECT_EQ(again.records()[0].seconds, game.seconds);
    EXPECT_EQ(again.records()[0].moves, game.moves);
    EXPECT_EQ(again.records()[0].hintHalves, game.hintHalves);
}

/// A child killed after the record is written and before the save is
/// deleted loses nothing: the record is in the file, the save of the solved
/// game is left, and the next start records it once (not again) and
/// deletes it.
TEST_F(GameFinishTest, AStopBetweenTheRecordAndTheDeletionLosesNothingAndRecordsOnce)
{
    // This stores the sample before its sectors are put in order. The solved save read back after
    // the kill therefore has to come from finish, which keeps the solved game before it files the
    // record.
    store.save(saved_games::swapGame(1));
    const SavedGame game = solvedSwapGame();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordBook book(RecordBook::kFileName);
        book.load();
        // The last argument is called between the two steps. SIGKILL cannot be caught, so no
        // destructor or exit handler tidies up; if the call were never made, the child would reach
        // _exit and WIFSIGNALED would be false.
        GameFinish::finish(book, &store, game, GameFinish::recordOf(game, "2026-12-21 10:00"),
                           [] { raise(SIGKILL); });
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped between the steps";

    SavedGame left;
    ASSERT_TRUE(store.load(game.picture, false, game.fingerprint, left)) << "the solved save is left";
    EXPECT_TRUE(left.solved());
    RecordBook book(RecordBook::kFileName);
    book.load();
    ASSERT_EQ(book.records().size(), 1u);
    // The return value counts records newly added, not saves handled: it is 0 here although the
    // save is deleted by the same call.
    EXPECT_EQ(GameFinish::recordSolvedSaves(book, store), 0) << "the record is there already";
    EXPECT_FALSE(zel::fileStatus(store.pathFor(game.picture, false)).exists);
    RecordBook again(RecordBook::kFileName);
    again.load();
    EXPECT_EQ(again.records().size(), 1u);
}

/// A stop after the solved game was kept and before its record: the next
/// start records it once and deletes the save; unsolved saves stay.
TEST_F(GameFinishTest, ASolvedSaveLeftByAnEarlierRunBecomesItsRecordOnce)
{
    const SavedGame solved = solvedPlaceGame();
    SavedGame unsolved = saved_games::swapGame();
    store.save(solved);
    store.save(unsolved);
    RecordBook book(RecordBook::kFileName);
    book.load();
    // The log grows over the whole run, so its length is noted and only the text after it is
    // searched.
    const std::size_t logBefore = logText().size();
    EXPECT_EQ(GameFinish::recordSolvedSaves(book, store), 1);
    EXPECT_NE(logText().substr(logBefore).find("a solved game left by an earlier run is recorded"), std::string::npos);
    EXPECT_EQ(GameFinish::recordSolvedSaves(book, store), 0);
    RecordBook again(RecordBook::kFileName);
    again.load();
    ASSERT_EQ(again.records().size(), 1u);
    EXPECT_EQ(again.records()[0].picture, solved.picture);
    EXPECT_EQ(again.records()[0].mode, RecordBook::kPlaceMode);
    EXPECT_EQ(again.records()[0].difficulty, 0);
    EXPECT_FALSE(zel::fileStatus(store.pathFor(solved.picture, true)).exists);
    SavedGame kept;
    EXPECT_TRUE(store.load(unsolved.picture, false, unsolved.fingerprint, kept)) << "an unsolved save stays";
}

/// A save that cannot be deleted (its path is a folder with a file in it)
/// is logged as an Error with the reason.
TEST_F(GameFinishTest, ASaveThatCannotBeDeletedIsLoggedWithTheReason)
{
    const SavedGame game = solvedPlaceGame();
    const std::string path = store.pathFor(game.picture, true);
    // A folder that is not empty cannot be removed by a plain delete, even by root, which makes
    // this failure repeatable where file permissions would not.
    std::filesystem::create_directories(path);
    writeFile(path + "/inside", "x");
    const std::size_t logBefore = logText().size();
    EXPECT_FALSE(store.drop(game.picture, true));
    const std::string log = logText().substr(logBefore);
    EXPECT_NE(log.find("Error: " + path + " - the saved game cannot be deleted: "), std::string::npos) << log;
    EXPECT_NE(log.find("Directory not empty"), std::string::npos) << log;
    EXPECT_TRUE(store.drop("never saved.jpg", true)) << "no save is no failure";
}

} // namespace
} // namespace testing_support
