// Whole games through the real program in a window on a private X server:
// a place game and a swap game played with the keyboard alone, from the
// main menu to the finished screen and back, and a game left half done,
// resumed after restarting the program, then finished. After each key the
// test waits for what it does: a screen shown, a line logged, a counter or
// the board changing in the window, a file written.

#include "GameProgramFixture.h"

#include "Core/StringTokenizer.h"

#include "game/records/RecordBook.h"
#include "game/records/SavedGame.h"
#include "game/records/SavedGameStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace testing_support {
namespace {

using std::chrono::milliseconds;

/// A hint is taken only once the highlight of the last one is gone (about
/// a second); one pressed before that only beeps and changes nothing. H is
/// pressed again when the count has not changed this long after a press.
const auto kHintAnswer = milliseconds(150);
/// The longest a hint's highlight is waited for to go.
const auto kHighlightLimit = milliseconds(3000);
const auto kGameLimit = std::chrono::seconds(200);

const char* const kPlayScreen = "dlg_PlayScreen";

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
        ASSERT_NE(window, 0ul) << whatHappened();
        ASSERT_TRUE(waitForMainMenu()) << whatHappened();
    }

    /// Presses the keys (xdotool names, e.g. "Tab", "shift+Tab", "1") one
    /// after the other; the game takes them in that order. They are typed
    /// as a keyboard types them, with the server's own time stamps, into the
    /// window under the pointer (the server focuses what the pointer is
    /// over), so the pointer is parked in the window's corner first. Keys
    /// sent to the window as events of their own all carry the same time,
    /// and SDL takes a release followed by a press of the same key with the
    /// same time for a key held down: a second Tab would be lost.
    void keys(const std::string& names)
    {
        xdotool("mousemove --window " + std::to_string(window) + " 630 470");
        const StringTokenizer pressed(names, " ");
        for (const std::string& name : pressed.tokens())
            xdotool("key " + name);
    }

    /// From the main menu to the first picture's preview: the package
    /// list, the browser, its first picture.
    void openFirstPicture()
    {
        keys("Tab Tab Return");
        ASSERT_TRUE(waitForLog("picture is: ")) << whatHappened();
        ASSERT_TRUE(waitForScreen("dlg_Preview")) << whatHappened();
    }

    /// From the start of the game to a game on the first picture: the menu,
    /// the preview, the keys that choose the mode and play (Enter alone
    /// plays the preview's default, place mode), and the log line that
    /// names the game; on screen, when given, the game's own screen first.
    void startPlaying(const std::string& modeKeys, const std::string& playing, const char* screen = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(openFirstPicture());
        keys(modeKeys);
        if (screen) {
            ASSERT_TRUE(waitForScreen(screen)) << whatHappened();
        }
        ASSERT_TRUE(waitForLog(playing)) << whatHappened();
    }

    /// The game's log holds no error.
    void expectNoErrorLogged()
    {
        const std::string log = readFile("Maintenance.log");
        EXPECT_EQ(log.find("*Error"), std::string::npos) << whatHappened();
    }

    /// Presses keys, then waits until the play screen's area shows their
    /// effect.
    void keysChanging(const std::string& names, const std::vector<int>& area)
    {
        const std::vector<std::uint32_t> before = grab(window, area);
        keys(names);
        ASSERT_TRUE(waitForChange(window, area, before)) << names << "\n" << whatHappened();
    }

    /// Presses H until the game is finished, its record written and the
    /// finished screen shown; false when that does not happen within
    /// kGameLimit. After a hint is counted, the next H waits until the
    /// board changes: its highlight has gone.
    bool hintUntilFinished(const std::string& recordsPath = RecordBook::kFileName)
    {
        const std::vector<int> hints = rectangleOf(kPlayScreen, "lbl_PlayScreen_Hints");
        const std::vector<int> board = rectangleOf(kPlayScreen, "cvs_PlayScreen_Layout");
        const std::size_t recordsBefore = records(recordsPath).size();
        const auto finished = [&] { return records(recordsPath).size() > recordsBefore; };
        const bool done = waitUntil(
            [&] {
                if (finished())
                    return true;
                const std::vector<std::uint32_t> count = grab(window, hints);
                keys("h");
                if (waitUntil([&] { return finished() || grab(window, hints) != count; }, kHintAnswer)) {
                    const std::vector<std::uint32_t> lit = grab(window, board);
                    waitUntil([&] { return finished() || grab(window, board) != lit; }, kHighlightLimit);
                }
                return false;
            },
            std::chrono::duration_cast<milliseconds>(kGameLimit));
        return done && waitForScreen("dlg_Finished");
    }

    /// The finished game's picture chosen anew from the main menu: its first
    /// picture as a swap game, hinted to its end; back in the menu after.
    void playASwapGameToTheEnd(const std::string& recordsPath)
    {
        ASSERT_NO_FATAL_FAILURE(openFirstPicture());
        keys(kChooseSwapAndPlay);
        ASSERT_TRUE(waitForLog("playing: ")) << whatHappened();
        ASSERT_TRUE(hintUntilFinished(recordsPath)) << whatHappened();
        keys("Return");
        ASSERT_TRUE(waitForMainMenu()) << whatHappened();
    }

    static constexpr const char* kChooseSwapAndPlay = "Tab Tab space shift+Tab shift+Tab Return";

    /// From the finished screen back to the menu, then quit with Escape and
    /// Enter; the exit status.
    int continueAndQuit()
    {
        keys("Return");
        if (!waitForMainMenu())
            return -1;
        keys("Escape");
        if (!waitForScreen("dlg_AreYouSure"))
            return -1;
        keys("Return");
        return exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait));
    }

    /// Presses H twice at a time (a piece's home shown, then the piece flown
    /// there) until the jigsaw's record is written, each time waiting for the
    /// joined count (the rectangle joined) to change; false when the game is
    /// not finished within kGameLimit.
    bool finishJigsawByHints(const std::vector<int>& joined)
    {
        const auto finished = [&] { return !records().empty(); };
        return waitUntil(
            [&] {
                if (finished())
                    return true;
                const std::vector<std::uint32_t> count = grab(window, joined);
                keys("h h");
                waitUntil([&] { return finished() || grab(window, joined) != count; }, kHighlightLimit);
                return false;
            },
            std::chrono::duration_cast<milliseconds>(kGameLimit));
    }

    static std::vector<GameRecord> records(const std::string& path = RecordBook::kFileName)
    {
        RecordBook book(path);
        book.load();
        return book.records();
    }

    static std::vector<SavedGame> kept() { return SavedGameStore(SavedGameStore::kFolderName).sweep(nullptr); }

    /// Whether a saved game's file is in the store's folder; unlike kept(),
    /// it reads nothing, so a file being written is left alone.
    static bool aGameIsKept()
    {
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(SavedGameStore::kFolderName, missing))
            if (entry.path().extension() == SavedGameStore::kExtension)
                return true;
        return false;
    }

    unsigned long window = 0;
};

TEST_F(ProgramPlayTest, APlaceGamePlayedWithTheKeyboardOnly)
{
    ASSERT_NO_FATAL_FAILURE(startPlaying("Return", "playing: "));
    // Take from bucket 1, drop on the second cell: the move is counted.
    ASSERT_NO_FATAL_FAILURE(keysChanging("1 Right Return", rectangleOf(kPlayScreen, "lbl_PlayScreen_Moves")));
    ASSERT_TRUE(hintUntilFinished()) << whatHappened();
    EXPECT_EQ(continueAndQuit(), 0) << whatHappened();

    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kPlaceMode);
    EXPECT_EQ(book[0].moves, 1) << "the piece dropped with Enter";
    EXPECT_GE(book[0].hintHalves, 2 * 47);
    expectNoErrorLogged();
}

/// Place mode, swap mode, choose it with Space, back over place mode to
/// Play (the focus wraps around) and Enter: a swap game.

TEST_F(ProgramPlayTest, ASwapGamePlayedWithTheKeyboardOnly)
{
    ASSERT_NO_FATAL_FAILURE(startPlaying(kChooseSwapAndPlay, "playing: "));
    // Select the first sector, exchange with the next: the move is counted.
    ASSERT_NO_FATAL_FAILURE(keysChanging("Return Right Return", rectangleOf(kPlayScreen, "lbl_PlayScreen_Moves")));
    ASSERT_TRUE(hintUntilFinished()) << whatHappened();
    EXPECT_EQ(continueAndQuit(), 0) << whatHappened();

    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kSwapMode);
    EXPECT_EQ(book[0].moves, 1) << "the exchange made with Enter";
    expectNoErrorLogged();
}

/// Place mode, swap mode, the jigsaw (its default 24 pieces): chosen with
/// Space, back over the modes to Play and Enter. On the table Tab picks the
/// first loose piece, Right steps it, Enter drops it: one move; then H, asked
/// twice for each piece (its home shown, then flown there), ends the game.
TEST_F(ProgramPlayTest, AJigsawPlayedWithTheKeyboardOnly)
{
    const char* const jigsawScreen = "dlg_JigsawPlay";
    ASSERT_NO_FATAL_FAILURE(startPlaying("Tab Tab Tab space shift+Tab shift+Tab shift+Tab Return",
                                         "playing a jigsaw of 24 pieces: ", jigsawScreen));
    ASSERT_NO_FATAL_FAILURE(keysChanging("Tab Right Return", rectangleOf(jigsawScreen, "lbl_JigsawPlay_Moves")));
    const std::vector<int> joined = rectangleOf(jigsawScreen, "lbl_JigsawPlay_Joined");
    ASSERT_TRUE(finishJigsawByHints(joined)) << whatHappened();
    ASSERT_TRUE(waitForScreen("dlg_Finished")) << whatHappened();
    EXPECT_EQ(continueAndQuit(), 0) << whatHappened();

    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kJigsawMode);
    EXPECT_EQ(book[0].pieces, 24);
    EXPECT_EQ(book[0].moves, 1) << "the piece dropped with Enter";
    EXPECT_GE(book[0].hintHalves, 2 * 23);
    expectNoErrorLogged();
}

/// A jigsaw with one piece stepped by the keys and one flown home by two
/// hints is left, kept, and after a restart of the program resumed from the
/// preview: the same table, pixel for pixel, the same counters; finished by
/// hints it is recorded under its piece count and no longer kept.
TEST_F(ProgramPlayTest, AJigsawLeftHalfDoneIsResumedAfterARestartAndFinishes)
{
    const char* const jigsawScreen = "dlg_JigsawPlay";
    const char* const chooseJigsawAndPlay = "Tab Tab Tab space shift+Tab shift+Tab shift+Tab Return";
    const std::vector<int> table = rectangleOf(jigsawScreen, "cvs_JigsawPlay_Table");
    const std::vector<int> joined = rectangleOf(jigsawScreen, "lbl_JigsawPlay_Joined");
    const std::vector<int> moves = rectangleOf(jigsawScreen, "lbl_JigsawPlay_Moves");
    struct Shown {
        std::vector<std::uint32_t> table, joined, moves;
    };
    // The pointer crosses the table (the keyboard's frame gives way) and
    // parks in the window's corner, out of the picture.
    const auto shown = [&] {
        xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(table[0] + 2) + " " +
                std::to_string(table[1] + 2));
        xdotool("mousemove --window " + std::to_string(window) + " 630 470");
        Shown now;
        now.table = waitForStill(window, table);
        now.joined = waitForStill(window, joined);
        now.moves = waitForStill(window, moves);
        return now;
    };

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    keys(chooseJigsawAndPlay);
    ASSERT_TRUE(waitForScreen(jigsawScreen)) << whatHappened();
    const Shown atStart = shown();
    ASSERT_NO_FATAL_FAILURE(keysChanging("Tab Right Right Down Return", moves));
    ASSERT_NO_FATAL_FAILURE(keysChanging("h h", joined));
    const Shown left = shown();
    keys("Escape");
    ASSERT_TRUE(waitForScreen("dlg_LeaveGame")) << whatHappened();
    keys("Return");
    ASSERT_TRUE(waitUntil(aGameIsKept)) << whatHappened();
    ASSERT_TRUE(waitForMainMenu()) << whatHappened();
    keys("Escape");
    ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << whatHappened();
    keys("Return");
    ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait)), 0) << whatHappened();

    const std::vector<SavedGame> before = kept();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_TRUE(before[0].jigsawMode);
    EXPECT_EQ(before[0].jigsaw.count, 24);
    EXPECT_EQ(before[0].moves, 1);
    EXPECT_EQ(before[0].hintHalves, 2);

    std::filesystem::rename("Maintenance.log", "first-run.log");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    keys("Return"); // Resume, offered first in the mode of the kept game
    ASSERT_TRUE(waitForScreen(jigsawScreen)) << whatHappened();
    const Shown resumed = shown();
    ASSERT_FALSE(left.table.empty());
    EXPECT_EQ(resumed.table, left.table) << "the same table";
    EXPECT_NE(resumed.table, atStart.table);
    EXPECT_EQ(resumed.joined, left.joined) << "the same count of joined pieces";
    EXPECT_NE(resumed.joined, atStart.joined);
    EXPECT_EQ(resumed.moves, left.moves);

    ASSERT_TRUE(finishJigsawByHints(joined)) << whatHappened();
    ASSERT_TRUE(waitForScreen("dlg_Finished")) << whatHappened();
    EXPECT_EQ(continueAndQuit(), 0) << whatHappened();
    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kJigsawMode);
    EXPECT_EQ(book[0].pieces, 24);
    EXPECT_EQ(book[0].moves, 1);
    EXPECT_TRUE(kept().empty()) << "the finished jigsaw is no longer kept";
}

/// A swap game (the easy one has twelve sectors, so few hints finish it)
/// with two exchanges made with the mouse is left through Quit, kept in
/// its file, and after a restart of the program resumed as it was left:
/// the same board and counters, the clock going on. Finished with hints,
/// it is recorded and no longer kept.
TEST_F(ProgramPlayTest, AGameLeftHalfDoneIsResumedAfterARestartAndFinishes)
{
    const std::vector<int> board = rectangleOf(kPlayScreen, "cvs_PlayScreen_Layout");
    const std::vector<int> moves = rectangleOf(kPlayScreen, "lbl_PlayScreen_Moves");
    const std::vector<int> hints = rectangleOf(kPlayScreen, "lbl_PlayScreen_Hints");
    const std::vector<int> time = rectangleOf(kPlayScreen, "lbl_PlayScreen_Time");
    struct Shown {
        std::vector<std::uint32_t> board, moves, hints, time;
    };
    // The pointer away from the board first, so that no cursor is in the
    // picture; the board once its pieces have grown into their sectors.
    const auto shown = [&] {
        xdotool("mousemove --window " + std::to_string(window) + " 630 470");
        Shown now;
        now.board = waitForStill(window, board);
        now.moves = waitForStill(window, moves);
        now.hints = waitForStill(window, hints);
        now.time = grab(window, time);
        return now;
    };
    // A click on the middle of a 100 x 100 block of the board.
    const auto clickBlock = [&](int column, int row) {
        clickAt(window, board[0] + 100 * column + 50, board[1] + 100 * row + 50);
    };

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    keys(kChooseSwapAndPlay);
    ASSERT_TRUE(waitForLog("playing: ")) << whatHappened();
    const Shown atStart = shown();
    for (int row : {0, 1}) {
        const std::vector<std::uint32_t> before = grab(window, moves);
        clickBlock(0, row);
        clickBlock(1, row);
        ASSERT_TRUE(waitForChange(window, moves, before)) << "exchange " << row + 1;
    }
    ASSERT_TRUE(waitForChange(window, time, atStart.time)) << "the clock goes";
    const Shown left = shown();
    keys("Escape"); // the question whether to leave
    ASSERT_TRUE(waitForScreen("dlg_LeaveGame")) << whatHappened();
    keys("Return"); // yes: back to the menu, the game kept
    ASSERT_TRUE(waitUntil(aGameIsKept)) << whatHappened();
    ASSERT_TRUE(waitForMainMenu()) << whatHappened();
    keys("Escape");
    ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << whatHappened();
    keys("Return");
    ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait)), 0) << whatHappened();
    EXPECT_EQ(readFile("Maintenance.log").find("*Error"), std::string::npos) << whatHappened();

    const std::vector<SavedGame> before = kept();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_FALSE(before[0].placeMode);
    EXPECT_EQ(before[0].moves, 2);
    EXPECT_GE(before[0].seconds, 1);

    // The new run writes a new log; the waits must not find the old one's
    // lines before it does.
    std::filesystem::rename("Maintenance.log", "first-run.log");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    keys("Return"); // Resume, offered first in the mode of the kept game
    ASSERT_TRUE(waitForLog("playing: ")) << whatHappened();
    const Shown resumed = shown();
    ASSERT_FALSE(left.board.empty());
    EXPECT_EQ(resumed.board, left.board) << "the same board";
    EXPECT_NE(resumed.board, atStart.board);
    EXPECT_EQ(resumed.moves, left.moves) << "the same moves";
    EXPECT_NE(resumed.moves, atStart.moves);
    EXPECT_EQ(resumed.hints, left.hints) << "the same hints";
    EXPECT_NE(resumed.time, atStart.time) << "the clock goes on from where it was left, not from 0:00:00";

    ASSERT_TRUE(hintUntilFinished()) << whatHappened();
    EXPECT_EQ(continueAndQuit(), 0) << whatHappened();
    const std::vector<GameRecord> book = records();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].mode, RecordBook::kSwapMode);
    EXPECT_EQ(book[0].moves, 2);
    EXPECT_GE(book[0].seconds, before[0].seconds);
    EXPECT_TRUE(kept().empty()) << "the finished game is no longer kept";
    expectNoErrorLogged();
}

/// A stop (SIGTERM, as at a logout) in the middle of a game keeps it like
/// Quit does, the piece in hand put back.
TEST_F(ProgramPlayTest, AGameStoppedBySigtermIsKeptWithThePieceInHandPutBack)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openFirstPicture());
    keys("Return");
    ASSERT_TRUE(waitForLog("playing: ")) << whatHappened();
    // One piece dropped (the move counted), one taken into the hand (its
    // bucket's count goes down).
    ASSERT_NO_FATAL_FAILURE(keysChanging("1 Return", rectangleOf(kPlayScreen, "lbl_PlayScreen_Moves")));
    ASSERT_NO_FATAL_FAILURE(keysChanging("2", rectangleOf(kPlayScreen, "lbl_PlayScreen_OnDeck2_Count")));
    kill(pid, SIGTERM);
    ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait)), 0) << whatHappened();
    const std::vector<SavedGame> saved = kept();
    ASSERT_EQ(saved.size(), 1u) << whatHappened();
    EXPECT_EQ(saved[0].moves, 1);
    int onBoard = 0;
    for (const SavedGame::PieceSpot& spot : saved[0].pieces)
        onBoard += spot.bucket == SavedGame::kOnBoard ? 1 : 0;
    EXPECT_EQ(saved[0].pieces.size(), 48u) << "the piece in hand is back in a bucket";
    EXPECT_EQ(onBoard, 1);
}

/// A second copy of the game beside the test's own: its own X server and
/// its own folder for its output, the game data of the test's folder.
class SecondCopy : public ProgramPlayTest {
public:
    void TestBody() override {}
    void SetUp() override
    {
        ASSERT_TRUE(server.start(640, 480)) << server.error();
        std::filesystem::create_directories("second");
        testFolder = std::filesystem::current_path().string() + "/second";
    }
    using ProgramPlayTest::TearDown;
    using ProgramPlayTest::exitStatusWithin;
    using ProgramPlayTest::gameWindow;
    using ProgramPlayTest::keys;
    using ProgramPlayTest::launch;
    using ProgramPlayTest::playASwapGameToTheEnd;
    using ProgramPlayTest::waitForMainMenu;
    using ProgramPlayTest::waitForScreen;
    using ProgramPlayTest::whatHappened;
    using ProgramPlayTest::window;
};

/// Two copies of the game run at once on the player's shared folders (the
/// installed layout: one configuration folder, which holds the records, and
/// a state folder each for the log and the saves), each in its own window. Both have read the
/// records before either finishes; both finish a game. The records file
/// keeps both results.
TEST_F(ProgramPlayTest, TwoCopiesOfTheGameFinishingGamesKeepBothRecords)
{
    namespace fs = std::filesystem;
    fs::create_directories("work");
    fs::create_directories("home");
    fs::create_directories("shared");
    fs::create_directory_symlink(testFolder, "shared/pixaroon");
    const std::string xdg = testFolder + "/xdg";
    fs::create_directories(xdg + "/config/pixaroon");
    writeFile(xdg + "/config/pixaroon/options.ini", "[ShowRules]\nDontShowPlace=1\nDontShowSwap=1\n");
    const std::string recordsPath = xdg + "/config/pixaroon/" + RecordBook::kFileName;
    const auto startIn = [&](auto& copy, const std::string& own) {
        copy.launch("", gamePath(),
                    "HOME=" + testFolder + "/home XDG_CONFIG_HOME=" + xdg + "/config XDG_DATA_HOME=" + xdg +
                        "/data XDG_CACHE_HOME=" + xdg + "/cache-" + own + " XDG_STATE_HOME=" + xdg + "/state-" + own +
                        " XDG_DATA_DIRS=" + testFolder + "/shared",
                    testFolder + "/work", xdg + "/state-" + own + "/pixaroon/Maintenance.log");
        copy.window = copy.gameWindow();
        ASSERT_NE(copy.window, 0ul) << copy.whatHappened();
        ASSERT_TRUE(copy.waitForMainMenu()) << copy.whatHappened();
    };
    SecondCopy second;
    ASSERT_NO_FATAL_FAILURE(second.SetUp());
    ASSERT_NO_FATAL_FAILURE(startIn(*this, "first"));
    ASSERT_NO_FATAL_FAILURE(startIn(second, "second"));

    ASSERT_NO_FATAL_FAILURE(playASwapGameToTheEnd(recordsPath));
    ASSERT_EQ(records(recordsPath).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(second.playASwapGameToTheEnd(recordsPath));
    EXPECT_EQ(records(recordsPath).size(), 2u) << "the second copy kept the first one's record";

    const auto quit = [](auto& copy) {
        copy.keys("Escape");
        ASSERT_TRUE(copy.waitForScreen("dlg_AreYouSure")) << copy.whatHappened();
        copy.keys("Return");
        EXPECT_EQ(copy.exitStatusWithin(std::chrono::duration_cast<milliseconds>(kExitWait)), 0)
            << copy.whatHappened();
    };
    quit(*this);
    quit(second);
    second.TearDown();
    EXPECT_EQ(records(recordsPath).size(), 2u);
}

} // namespace
} // namespace testing_support
