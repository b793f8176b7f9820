// Whole games through the real program in a window on a private X server:
// a place game and a swap game played with the keyboard alone, from the
// main menu to the finished screen and back, and a game left half done,
// resumed after restarting the program, then finished.

#include "GameProgramFixture.h"

#include "Core/StringTokenizer.h"
#include "X11Client.h"

#include "game/records/RecordBook.h"
#include "game/records/SavedGame.h"
#include "game/records/SavedGameStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_support {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

/// The splash stays about three seconds; keys wait until the menu runs.
const auto kSplashWait = seconds(4);
/// Time for a screen to come up after the key that opens it.
const auto kScreenWait = milliseconds(1500);
/// A hint is taken about once a second; the keys come a little faster.
const auto kBetweenHints = milliseconds(350);
const auto kGameLimit = seconds(200);

// Areas of the play screen, from its definition.
const int kBoardX = 12, kBoardY = 56, kBoardW = 400, kBoardH = 300;
const int kValueX = 530, kValueW = 86, kValueH = 24;
const int kMovesY = 232, kHintsY = 264, kTimeY = 296;

class ProgramPlayTest : public GameProgramFixture {
protected:
    void SetUp() override
    {
        GameProgramFixture::SetUp();
        // The rules would come before the first game of each mode.
        writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\nDontShowSwap=1\n");
    }

    /// Launches the game and waits for its menu.
    void start()
    {
        launch("");
        window = gameWindow();
        ASSERT_NE(window, 0ul) << readFile("output.txt");
        ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    }

    /// Presses the keys (xdotool names, e.g. "Tab", "shift+Tab", "1"), one
    /// after the other with pause between them.
    void keys(const std::string& names, milliseconds pause = milliseconds(250))
    {
        const StringTokenizer pressed(names, " ");
        for (const std::string& name : pressed.tokens()) {
            xdotool("key --window " + std::to_string(window) + " " + name);
            std::this_thread::sleep_for(pause);
        }
    }

    /// Presses H until the game is finished and its record written; false
    /// when that does not happen within kGameLimit.
    bool hintUntilFinished()
    {
        const auto deadline = std::chrono::steady_clock::now() + kGameLimit;
        while (!std::filesystem::exists(RecordBook::kFileName) && std::chrono::steady_clock::now() < deadline)
            keys("h", kBetweenHints);
        return std::filesystem::exists(RecordBook::kFileName);
    }

    /// From the finished screen back to the menu, then quit with Escape and
    /// Enter; the exit status.
    int continueAndQuit()
    {
        std::this_thread::sleep_for(kScreenWait);
        keys("Return");
        std::this_thread::sleep_for(kScreenWait);
        keys("Escape");
        std::this_thread::sleep_for(kScreenWait);
        keys("Return");
        return exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait));
    }

    static std::vector<GameRecord> records()
    {
        RecordBook book(RecordBook::kFileName);
        book.load();
        return book.records();
    }

    /// The pointer away from the board, so that no cursor is in a grab.
    void parkPointer()
    {
        xdotool("mousemove --window " + std::to_string(window) + " 630 470");
        std::this_thread::sleep_for(milliseconds(500));
    }

    std::vector<std::uint32_t> grab(int x, int y, int w, int h)
    {
        return X11Client(server.display()).area(window, x, y, w, h);
    }

    void click(int x, int y)
    {
        clickAt(window, x, y);
        std::this_thread::sleep_for(milliseconds(250));
    }

    unsigned long window = 0;
};

TEST_F(ProgramPlayTest, APlaceGamePlayedWithTheKeyboardOnly)
{
    start();
    keys("Tab Tab Return"); // the package list, the browser, its first picture
    std::this_thread::sleep_for(kScreenWait);
    keys("Return"); // Play, the preview's default
    std::this_thread::sleep_for(kScreenWait);
    keys("1 Right Return"); // take from bucket 1, drop on the second cell
    ASSERT_TRUE(hintUntilFinished()) << readFile("Maintenance.log");
    EXPECT_EQ(continueAndQuit(), 0) << readFile("output.txt");

    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kPlaceMode);
    EXPECT_EQ(book[0].moves, 1) << "the piece dropped with Enter";
    EXPECT_GE(book[0].hintHalves, 2 * 47);
    const std::string log = readFile("Maintenance.log");
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
}

TEST_F(ProgramPlayTest, ASwapGamePlayedWithTheKeyboardOnly)
{
    start();
    keys("Tab Tab Return");
    std::this_thread::sleep_for(kScreenWait);
    // Place mode, swap mode, choose it with Space, back over place mode to
    // Play (the focus wraps around) and Enter.
    keys("Tab Tab space shift+Tab shift+Tab Return");
    std::this_thread::sleep_for(kScreenWait);
    keys("Return Right Return"); // select the first sector, exchange with the next
    ASSERT_TRUE(hintUntilFinished()) << readFile("Maintenance.log");
    EXPECT_EQ(continueAndQuit(), 0) << readFile("output.txt");

    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kSwapMode);
    EXPECT_EQ(book[0].moves, 1) << "the exchange made with Enter";
    const std::string log = readFile("Maintenance.log");
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
}

TEST_F(ProgramPlayTest, AGameLeftHalfDoneIsResumedAfterARestartAndFinishes)
{
    struct Shown {
        std::vector<std::uint32_t> board, moves, hints, time;
    };
    const auto shown = [this] {
        parkPointer();
        return Shown{grab(kBoardX, kBoardY, kBoardW, kBoardH), grab(kValueX, kMovesY, kValueW, kValueH),
                     grab(kValueX, kHintsY, kValueW, kValueH), grab(kValueX, kTimeY, kValueW, kValueH)};
    };
    start();
    keys("Tab Tab Return");
    std::this_thread::sleep_for(kScreenWait);
    keys("Return");
    std::this_thread::sleep_for(kScreenWait);
    const Shown atStart = shown();
    // Two pieces onto the first two cells with the mouse.
    click(kBoardX + 25, 372 + 25);
    click(kBoardX + 25, kBoardY + 25);
    click(kBoardX + 70 + 25, 372 + 25);
    click(kBoardX + 50 + 25, kBoardY + 25);
    std::this_thread::sleep_for(seconds(3));
    const Shown left = shown();
    keys("Escape"); // the quit confirmation
    std::this_thread::sleep_for(kScreenWait);
    keys("Return"); // yes: back to the menu, the game kept
    std::this_thread::sleep_for(kScreenWait);
    keys("Escape");
    std::this_thread::sleep_for(kScreenWait);
    keys("Return");
    ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait)), 0) << readFile("output.txt");

    const std::vector<SavedGame> kept = SavedGameStore(SavedGameStore::kFolderName).sweep(nullptr);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].moves, 2);
    EXPECT_GE(kept[0].seconds, 3);

    start();
    keys("Tab Tab Return");
    std::this_thread::sleep_for(kScreenWait);
    keys("Return"); // Resume, offered first
    std::this_thread::sleep_for(kScreenWait);
    const Shown resumed = shown();
    ASSERT_FALSE(left.board.empty());
    EXPECT_EQ(resumed.board, left.board) << "the same board";
    EXPECT_NE(resumed.board, atStart.board);
    EXPECT_EQ(resumed.moves, left.moves) << "the same moves";
    EXPECT_NE(resumed.moves, atStart.moves);
    EXPECT_EQ(resumed.hints, left.hints) << "the same hints";
    EXPECT_NE(resumed.time, atStart.time) << "the clock goes on from where it was left, not from 0:00:00";

    ASSERT_TRUE(hintUntilFinished()) << readFile("Maintenance.log");
    EXPECT_EQ(continueAndQuit(), 0) << readFile("output.txt");
    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].moves, 2);
    EXPECT_GE(book[0].seconds, kept[0].seconds);
    EXPECT_TRUE(SavedGameStore(SavedGameStore::kFolderName).sweep(nullptr).empty())
        << "the finished game is no longer kept";
}

/// A stop (SIGTERM, as at a logout) in the middle of a game keeps it like
/// Quit does, the piece in hand put back.
TEST_F(ProgramPlayTest, AGameStoppedBySigtermIsKeptWithThePieceInHandPutBack)
{
    start();
    keys("Tab Tab Return");
    std::this_thread::sleep_for(kScreenWait);
    keys("Return");
    std::this_thread::sleep_for(kScreenWait);
    keys("1 Return 2", milliseconds(400)); // one piece dropped, one in hand
    std::this_thread::sleep_for(milliseconds(500));
    kill(pid, SIGTERM);
    ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait)), 0) << readFile("output.txt");
    const std::vector<SavedGame> kept = SavedGameStore(SavedGameStore::kFolderName).sweep(nullptr);
    ASSERT_EQ(kept.size(), 1u) << readFile("Maintenance.log");
    EXPECT_EQ(kept[0].moves, 1);
    int onBoard = 0;
    for (const SavedGame::PieceSpot& spot : kept[0].pieces)
        onBoard += spot.bucket == SavedGame::kOnBoard ? 1 : 0;
    EXPECT_EQ(kept[0].pieces.size(), 48u) << "the piece in hand is back in a bucket";
    EXPECT_EQ(onBoard, 1);
}

} // namespace
} // namespace testing_support
