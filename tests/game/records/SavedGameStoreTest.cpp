#include "game/records/SavedGameStore.h"

#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "SavedGames.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

using saved_games::jigsawGame;
using saved_games::placeGame;
using saved_games::swapGame;

class SavedGameStoreTest : public ::testing::Test {
protected:
    void SetUp() override { MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal; }

    /// The log written since the last call.
    std::string newLog()
    {
        const std::string log = logText();
        const std::string fresh = log.substr(std::min(logSeen_, log.size()));
        logSeen_ = log.size();
        return fresh;
    }

    const SavedGameStore store{SavedGameStore::kFolderName};

private:
    std::size_t logSeen_ = 0;
};

TEST_F(SavedGameStoreTest, EachPictureAndModeHasOneFileInsideTheFolder)
{
    const std::vector<std::string> pictures = {"Animals\\cat.jpg", "Animals\\CAT.jpg", "..\\..\\etc\\passwd",
                                               "/tmp/x.jpg", "", std::string(2000, 'p')};
    const struct Mode {
        SavedGame::Mode mode;
        const char* suffix;
    } modes[] = {
        {SavedGame::Mode::Place, "-place"}, {SavedGame::Mode::Swap, "-swap"}, {SavedGame::Mode::Jigsaw, "-jigsaw"}};
    std::set<std::string> paths;
    for (const std::string& picture : pictures) {
        for (const Mode& m : modes) {
            const std::string path = store.pathFor(picture, m.mode);
            paths.insert(path);
            EXPECT_EQ(path, store.pathFor(picture, m.mode)) << "the same every time";
            const std::filesystem::path name = std::filesystem::path(path).filename();
            EXPECT_EQ(std::filesystem::path(path).parent_path(), SavedGameStore::kFolderName) << picture;
            EXPECT_EQ(name.extension(), SavedGameStore::kExtension) << picture;
            EXPECT_EQ(name.string().size(), 16 + std::string(m.suffix).size() + 5) << picture;
            EXPECT_EQ(name.string().substr(16, std::string(m.suffix).size()), m.suffix) << picture;
        }
        EXPECT_EQ(store.pathFor(picture, true), store.pathFor(picture, SavedGame::Mode::Place));
        EXPECT_EQ(store.pathFor(picture, false), store.pathFor(picture, SavedGame::Mode::Swap));
    }
    EXPECT_EQ(paths.size(), pictures.size() * 3) << "no two pictures or modes share a file";
}

TEST_F(SavedGameStoreTest, AKeptGameLoadsBackUntilItIsDroppedAndANewOneReplacesIt)
{
    SavedGame read;
    const SavedGame place = placeGame();
    const SavedGame swap = swapGame(2);
    EXPECT_FALSE(store.load(place.picture, true, place.fingerprint, read)) << "nothing kept yet";
    EXPECT_EQ(newLog().find("saved game dropped"), std::string::npos);

    ASSERT_TRUE(store.save(place)) << "the folder is made";
    ASSERT_TRUE(store.save(swap));
    EXPECT_TRUE(zel::fileStatus(store.pathFor(place.picture, true)).exists);
    ASSERT_TRUE(store.load(place.picture, true, place.fingerprint, read));
    EXPECT_TRUE(read.pieces == place.pieces);
    EXPECT_EQ(read.seconds, place.seconds);
    EXPECT_FALSE(store.load(place.picture, false, place.fingerprint, read)) << "no swap game of the cat";
    ASSERT_TRUE(store.load(swap.picture, false, swap.fingerprint, read));
    EXPECT_TRUE(read.sectors == swap.sectors);

    SavedGame later = place;
    later.moves = place.moves + 10;
    later.pieces[0].rotation = 3;
    ASSERT_TRUE(store.save(later));
    ASSERT_TRUE(store.load(place.picture, true, place.fingerprint, read));
    EXPECT_EQ(read.moves, later.moves);
    EXPECT_TRUE(read.pieces == later.pieces);

    store.drop(place.picture, true);
    EXPECT_FALSE(zel::fileStatus(store.pathFor(place.picture, true)).exists);
    EXPECT_FALSE(store.load(place.picture, true, place.fingerprint, read));
    store.drop(place.picture, true);
    EXPECT_TRUE(store.load(swap.picture, false, swap.fingerprint, read)) << "dropping one keeps the other";
    EXPECT_EQ(newLog().find("saved game dropped"), std::string::npos) << "dropping is no failure";
}

TEST_F(SavedGameStoreTest, AJigsawGameLiesBesideTheGridGamesOfItsPicture)
{
    SavedGame jigsaw = jigsawGame();
    SavedGame swap = swapGame();
    swap.picture = jigsaw.picture;
    swap.fingerprint = jigsaw.fingerprint;
    ASSERT_TRUE(store.save(swap));
    ASSERT_TRUE(store.save(jigsaw));
    SavedGame read;
    ASSERT_TRUE(store.load(jigsaw.picture, SavedGame::Mode::Jigsaw, jigsaw.fingerprint, read));
    EXPECT_TRUE(read.jigsaw == jigsaw.jigsaw);
    ASSERT_TRUE(store.load(swap.picture, false, swap.fingerprint, read)) << "the swap game is not replaced";
    EXPECT_TRUE(read.sectors == swap.sectors);
    EXPECT_EQ(store.sweep(nullptr).size(), 2u);

    // A jigsaw's bytes in the swap game's file belong to another mode.
    writeFile(store.pathFor(swap.picture, false), jigsaw.encode());
    newLog();
    EXPECT_FALSE(store.load(swap.picture, false, swap.fingerprint, read));
    EXPECT_NE(newLog().find("saved game dropped: it belongs to another picture or mode"), std::string::npos);
    ASSERT_TRUE(store.drop(jigsaw.picture, SavedGame::Mode::Jigsaw));
    EXPECT_FALSE(zel::fileStatus(store.pathFor(jigsaw.picture, SavedGame::Mode::Jigsaw)).exists);
}

TEST_F(SavedGameStoreTest, GridGamesKeptBeforeJigsawsStillLoad)
{
    const struct Case {
        const char* file;
        SavedGame game;
    } cases[] = {{"place-v1.save", placeGame()}, {"swap-v1.save", swapGame(2)}};
    for (const Case& c : cases) {
        const std::string bytes = readFile(std::string(PIXAROON_SAVES_DIR) + "/" + c.file);
        ASSERT_EQ(bytes.substr(0, 8), "PXSAVE1\n") << c.file;
        std::filesystem::create_directories(SavedGameStore::kFolderName);
        writeFile(store.pathFor(c.game.picture, c.game.placeMode), bytes);
        SavedGame read;
        ASSERT_TRUE(store.load(c.game.picture, c.game.placeMode, c.game.fingerprint, read)) << c.file;
        EXPECT_TRUE(read.pieces == c.game.pieces) << c.file;
        EXPECT_TRUE(read.sectors == c.game.sectors) << c.file;
        EXPECT_EQ(read.moves, c.game.moves) << c.file;
    }
    EXPECT_EQ(store.sweep(nullptr).size(), 2u);
}

TEST_F(SavedGameStoreTest, AFileThatIsNotThisGameIsDeletedWithWhy)
{
    const SavedGame place = placeGame();
    const std::string path = store.pathFor(place.picture, true);
    SavedGame otherPicture = place;
    otherPicture.picture = "Animals\\dog.jpg";
    SavedGame otherMode = swapGame();
    otherMode.picture = place.picture;
    std::string damaged = place.encode();
    damaged[damaged.size() / 2] ^= 1;

    const struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t fingerprint;
        const char* why;
    } cases[] = {
        {"a damaged file", damaged, place.fingerprint, "checksum mismatch"},
        {"an empty file", "", place.fingerprint, "not a saved game"},
        {"a cut file", place.encode().substr(0, 40), place.fingerprint, "truncated or padded"},
        {"another picture's game", otherPicture.encode(), place.fingerprint, "it belongs to another picture or mode"},
        {"the other mode's game", otherMode.encode(), place.fingerprint, "it belongs to another picture or mode"},
        {"a game on a changed image", place.encode(), place.fingerprint + 1, "its picture changed"},
    };
    ASSERT_TRUE(store.save(place));
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        newLog();
        SavedGame read;
        EXPECT_FALSE(store.load(place.picture, true, c.fingerprint, read)) << c.what;
        EXPECT_FALSE(zel::fileStatus(path).exists) << c.what << ": deleted";
        EXPECT_NE(newLog().find("Warning: " + path + " - saved game dropped: " + c.why), std::string::npos)
            << c.what;
    }
}

TEST_F(SavedGameStoreTest, ASweepKeepsTheSoundGamesOfPicturesThatExistAndDropsTheRest)
{
    EXPECT_TRUE(store.sweep(nullptr).empty()) << "no folder yet";
    SavedGame kept = placeGame();
    SavedGame keptSwap = swapGame();
    SavedGame gone = placeGame();
    gone.picture = "Gone\\away.jpg";
    SavedGame misplaced = placeGame();
    misplaced.picture = "Animals\\bird.jpg";
    ASSERT_TRUE(store.save(kept));
    ASSERT_TRUE(store.save(keptSwap));
    ASSERT_TRUE(store.save(gone));
    ASSERT_TRUE(store.save(misplaced));
    const std::string misplacedPath = store.pathFor(misplaced.picture, true);
    const std::string stolenPath = store.pathFor("Animals\\fish.jpg", true);
    std::filesystem::rename(misplacedPath, stolenPath);
    const std::string brokenPath = store.pathFor("Animals\\broken.jpg", false);
    writeFile(brokenPath, "PXSAVE1\nnot really");
    writeFile(std::string(SavedGameStore::kFolderName) + "/notes.txt", "left alone");
    newLog();

    const std::vector<SavedGame> games =
        store.sweep([](const std::string& picture) { return picture.rfind("Animals\\", 0) == 0; });
    std::set<std::string> found;
    std::vector<std::string> order;
    for (const SavedGame& game : games) {
        found.insert(game.picture + (game.placeMode ? " place" : " swap"));
        order.push_back(std::filesystem::path(store.pathFor(game.picture, game.placeMode)).filename().string());
    }
    EXPECT_EQ(found, (std::set<std::string>{"Animals\\cat.jpg place", "Animals\\dog.jpg swap"}));
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "in file name order";

    const std::string log = newLog();
    EXPECT_NE(log.find(store.pathFor(gone.picture, true) + " - saved game dropped: its picture is gone"),
              std::string::npos);
    EXPECT_NE(log.find(stolenPath + " - saved game dropped: it belongs to another picture or mode"),
              std::string::npos);
    EXPECT_NE(log.find(brokenPath + " - saved game dropped: "), std::string::npos);
    for (const std::string& path : {store.pathFor(gone.picture, true), stolenPath, brokenPath})
        EXPECT_FALSE(zel::fileStatus(path).exists) << path;
    EXPECT_TRUE(zel::fileStatus(store.pathFor(kept.picture, true)).exists);
    EXPECT_EQ(readFile(std::string(SavedGameStore::kFolderName) + "/notes.txt"), "left alone");
    EXPECT_EQ(store.sweep(nullptr).size(), 2u) << "a second sweep finds only the kept games";
}

/// Two copies of the game keeping the same picture and mode over and over
/// at once: the file is always one of the two games, whole, and at the end
/// the one written last.
TEST_F(SavedGameStoreTest, TwoCopiesKeepingOneGameAtOnceLeaveOneWholeGame)
{
    SavedGame first = placeGame();
    SavedGame second = placeGame();
    second.moves = 999;
    second.seconds = 12345;
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
        children[n] = fork();
        ASSERT_GE(children[n], 0);
        if (children[n] == 0) {
            bool kept = true;
            for (int i = 0; i < 200; ++i)
                kept = store.save(n == 0 ? first : second) && kept;
            _exit(kept ? 0 : 1);
        }
    }
    SavedGame read;
    for (int look = 0; look < 200; ++look) {
        if (!zel::fileStatus(store.pathFor(first.picture, true)).exists)
            continue;
        std::string why;
        ASSERT_TRUE(SavedGame::decode(readFile(store.pathFor(first.picture, true)), read, why)) << why;
        ASSERT_TRUE(read.moves == first.moves || read.moves == second.moves);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(store.load(first.picture, true, first.fingerprint, read));
    EXPECT_TRUE(read.moves == first.moves || read.moves == second.moves);
    EXPECT_EQ(read.seconds, read.moves == first.moves ? first.seconds : second.seconds) << "one game, not a mix";
    store.save(second);
    ASSERT_TRUE(store.load(first.picture, true, first.fingerprint, read));
    EXPECT_EQ(read.moves, second.moves) << "the later one wins";
    EXPECT_EQ(zel::listFolder(SavedGameStore::kFolderName, "*").size(), 1u) << "no temporary file is left";
}

} // namespace
} // namespace testing_support
