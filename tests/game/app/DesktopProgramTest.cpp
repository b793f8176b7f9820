// The real game program as a desktop program: stopped by SIGINT, SIGTERM and
// SIGHUP in the main menu and in a game, the game in progress kept through a
// SIGHUP, a SIGPIPE that changes nothing, its window's close button, its icon, its
// start without any game data, and an installation into a prefix run from
// an empty working folder with the player's files in the XDG folders.

#include "GameProgramFixture.h"
#include "ImageFiles.h"

#include "Graphics/SurfaceUtilities.h"
#include "game/records/SavedGameStore.h"

#include <SDL_image.h>

#include <filesystem>
#include <map>
#include <tuple>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

/// At most this long from a stop request to the end of the program: only
/// tells a stop from a hang, also on a loaded machine and in a sanitizer
/// build, which spends seconds of its own at exit (the leak check walks the
/// whole heap).
const auto kStopLimit = std::chrono::milliseconds(10000);

// The test looks for the first place of this line and compares it with the place of the stop line,
// so the text has to match the log letter for letter.
const char* const kShutDownLines = "Inform: Shutting down.\n";
// Together with endsWith this must be the very last text of the log, newline included. A program
// that dies on its way out, or logs something after this line, fails the test.
const char* const kLastLine = "Inform: Shut down.\n";

bool endsWith(const std::string& text, const std::string& end)
{
    // The sizes are compared first because the subtraction is unsigned. With an empty log and the
    // 19 characters of kLastLine it would wrap round to a huge position, and compare would throw
    // std::out_of_range instead of the test failing with a message.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct StopCase {
    int signalNumber;
    // Has to be spelled as the program logs it, since the expected log line is built from it. It
    // is also part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* signalName;
    bool inAGame;
};

// GoogleTest finds this function through the namespace of StopCase, so the two have to stay
// together. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.signalName << (stop.inAGame ? " in a game" : " in the main menu");
}

// The parameter is mixed in here, so that the plain fixture stays usable for the TEST_F tests
// below.
class StopSignalTest : public GameProgramFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSignalTest, EndsTheGameThroughItsShutDownWithStatusZero)
{
    const StopCase& stop = GetParam();
    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    // The signal must not arrive while the program is still starting: the case is about a stop
    // from a running menu, or from a game started out of it.
    ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    if (stop.inAGame) {
        ASSERT_TRUE(startFirstPicture(window)) << readFile("Maintenance.log");
    }

    // A zero from kill only says that the signal was sent. Whether the program acted on it shows
    // in its exit status, awaited on the next line; a program killed by the signal itself would
    // not exit with status 0.
    ASSERT_EQ(kill(pid, stop.signalNumber), 0);
    EXPECT_EQ(exitStatusWithin(kStopLimit), 0) << readFile("output.txt");

    // Read only after the program has ended, so that the last lines of the log are in it.
    const std::string log = readFile("Maintenance.log");
    // Where SIGTERM is 15, this gives "Inform: Stopping on signal 15 (SIGTERM)" and a newline.
    const std::string stopping = "Inform: Stopping on signal " + std::to_string(stop.signalNumber) + " (" +
                                 stop.signalName + ")\n";
    const std::size_t stopLine = log.find(stopping);
    ASSERT_NE(stopLine, std::string::npos) << log;
    // The stop is reported before the shutdown begins: the signal leads into the ordinary way out.
    EXPECT_LT(stopLine, log.find(kShutDownLines));
    EXPECT_TRUE(endsWith(log, kLastLine)) << log;
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
    // The path is relative to the test's working folder. The test never opens the options, so a
    // file here would mean that the shutdown itself saves settings.
    EXPECT_FALSE(fs::exists("options.ini")) << "nothing was accepted, so nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopCase{SIGTERM, "SIGTERM", false}, StopCase{SIGINT, "SIGINT", false},
                                           StopCase{SIGTERM, "SIGTERM", true}, StopCase{SIGINT, "SIGINT", true},
                                           StopCase{SIGHUP, "SIGHUP", false}, StopCase{SIGHUP, "SIGHUP", true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             // Each pair of signal and place has to give a name of its own, such
                             // as SIGTERMInTheMenu or SIGTERMInAGame; GoogleTest refuses
                             // duplicates.
                             return std::string(info.param.signalName) + (info.param.inAGame ? "InAGame" : "InTheMenu");
                         });

using DesktopProgramTest = GameProgramFixture;

// Goes through the confirmation twice, first answered with Escape and then with Return, so that
// both the way back into the game and the way out are covered in one run.
TEST_F(DesktopProgramTest, TheWindowManagersCloseRequestAsksTheQuitConfirmation)
{
    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    X11Client& x = client();
    const std::string asks = "Inform: The window's close button asks to quit\n";
    // Inside the confirmation's panel, over the empty part of the package list.
    const std::vector<int> question = positionOf("dlg_AreYouSure");
    // A single pixel is enough to tell the two pictures apart. With the dialog placed at 200, 150
    // it is the one at 216, 290.
    const std::vector<int> probe = {question[0] + 16, question[1] + 140, 1, 1};
    // The menu's own pixel is the reference for both comparisons below, so it is taken only once
    // the picture has settled. An empty result means there is nothing to compare with, and the
    // test stops.
    const std::vector<std::uint32_t> menu = waitForStill(window, probe);
    ASSERT_FALSE(menu.empty());

    ASSERT_TRUE(x.sendDeleteWindow(window));
    ASSERT_TRUE(waitForLog(asks)) << readFile("Maintenance.log");
    // The log line shows that the request arrived, this wait that the dialog came up, and the
    // pixel check after it that the dialog was really painted.
    ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << readFile("Maintenance.log");
    EXPECT_TRUE(waitForChange(window, probe, menu)) << "the question is on the screen";
    xdotool("key Escape");
    // The repaint happens in another process some time after the key, so the pixel is grabbed
    // again and again until it matches; a single grab could come too early.
    EXPECT_TRUE(waitUntil([&] { return grab(window, probe) == menu; })) << "the main menu is repainted";
    EXPECT_EQ(exitStatus(false), -1) << "No goes back to the game";

    ASSERT_TRUE(x.sendDeleteWindow(window));
    ASSERT_TRUE(waitForLog(asks)) << readFile("Maintenance.log");
    ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << readFile("Maintenance.log");
    // The other answer to the same question: Return takes the confirmation's default, and the
    // program is expected to end by itself without a signal.
    xdotool("key Return");
    EXPECT_EQ(exitStatusWithin(kExitWait), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    // One line for each of the two requests; a third would mean that one request was reported
    // twice.
    EXPECT_EQ(occurrences(log, asks), 2u) << log;
    EXPECT_TRUE(endsWith(log, kLastLine)) << log;
    // Closing the window has to go through the question and not through the path that the signals
    // take.
    EXPECT_EQ(log.find("Stopping on signal"), std::string::npos);
}

TEST_F(DesktopProgramTest, TheWindowShowsTheGamesIcon)
{
    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    // The icon is read through a connection that lasts for this statement only, and while the
    // program still runs, because the window is gone once it ends.
    const X11Client::Icon icon = X11Client(server.display()).icon(window);
    kill(pid, SIGTERM);
    EXPECT_EQ(exitStatusWithin(kExitWait), 0);

    // The expected picture comes from the build's own output, so the test needs no change when the
    // icon is drawn anew.
    SDL_Surface* expected = IMG_Load((fs::path(PIXAROON_BUILD_DIR) / "generated/content/images/Icon.png").c_str());
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(icon.width, expected->w);
    EXPECT_EQ(icon.height, expected->h);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // The pitch counts bytes and the pointer steps in pixels of four bytes, hence the division by
    // 4. For a 64 by 64 icon with a pitch of 256 the index is 32 * 256 / 4 + 32 = 2080. This holds
    // only while the image loads with 32 bits a pixel.
    const Uint32 middle = static_cast<const Uint32*>(expected->pixels)[(expected->h / 2) * expected->pitch / 4 +
                                                                      expected->w / 2];
    // Reads the surface's format, so it has to come before the surface is freed.
    SDL_GetRGBA(middle, expected->format, &r, &g, &b, &a);
    SDL_FreeSurface(expected);
    // Red, green and blue are packed as 0xRRGGBB, so 0x12, 0x34 and 0x56 give 0x123456. The alpha
    // value is left out of the comparison.
    EXPECT_EQ(icon.centre, (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b);
    EXPECT_TRUE(icon.cornerMasked) << "the icon's transparent corners stay transparent";
}

TEST_F(DesktopProgramTest, WithoutGameDataItSaysWhereItLookedAndEndsWithStatusOne)
{
    fs::create_directories("empty");
    fs::create_directories("home");
    // HOME is an empty folder and XDG_DATA_DIRS names one that is never created, so that a copy of
    // the game installed on the machine is not found through them.
    launch("", gamePath(), "HOME=" + testFolder + "/home XDG_DATA_DIRS=" + testFolder + "/nowhere", "empty");
    EXPECT_EQ(exitStatusWithin(kStopLimit), 1);

    const std::string output = readFile("output.txt");
    // A single newline means a single line: the player gets one message and nothing else around
    // it.
    EXPECT_EQ(occurrences(output, "\n"), 1u) << output;
    // The comma after the folder ties the working folder to the first place in the list.
    EXPECT_NE(output.find("No game data: none of " + testFolder + "/empty, "), std::string::npos) << output;
    // Two steps up from the program lead out of its bin folder: /opt/game/bin/pixaroon gives
    // /opt/game/share/pixaroon.
    EXPECT_NE(output.find(fs::path(gamePath()).parent_path().parent_path().string() + "/share/pixaroon"),
              std::string::npos);
    EXPECT_NE(output.find(testFolder + "/nowhere/pixaroon holds pak1.package"), std::string::npos) << output;
    EXPECT_NE(output.find("make play"), std::string::npos);
    EXPECT_NE(output.find("make install PREFIX="), std::string::npos);
    EXPECT_TRUE(fs::is_empty("empty")) << "nothing is written in the working folder";
    // The environment passed above sets no XDG_STATE_HOME, so the log is looked for under HOME in
    // the default place. It must equal the output byte for byte.
    EXPECT_EQ(readFile("home/.local/state/pixaroon/Maintenance.log"), output) << "the line is logged";
}

/// Every file below folder with its size and time of writing.
std::map<std::string, std::tuple<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path& folder)
{
    // The folder itself has no entry, only what lies below it. Subfolders count with size 0 but
    // with their time of writing, so a file that was created and removed again in one of them
    // still shows as a difference. Two snapshots compare equal only if made from the same path.
    std::map<std::string, std::tuple<std::uintmax_t, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    return files;
}

TEST_F(DesktopProgramTest, InstalledItRunsFromAnyFolderAndKeepsThePlayersFilesInTheXdgFolders)
{
    const std::string prefix = testFolder + "/prefix";
    // The paths are put in single quotes for the shell, so that a build or test folder with spaces
    // in its name still works.
    ASSERT_EQ(runCommand(std::string(PIXAROON_CMAKE) + " --install '" + PIXAROON_BUILD_DIR + "' --prefix '" + prefix +
                             "'",
                         "install.txt"),
              0)
        << readFile("install.txt");
    EXPECT_EQ(runCommand("desktop-file-validate '" + prefix + "/share/applications/pixaroon.desktop'", "validate.txt"),
              0)
        << readFile("validate.txt");
    for (int size : {48, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        SDL_Surface* icon = IMG_Load((prefix + "/share/icons/hicolor/" + name + "/apps/pixaroon.png").c_str());
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        SDL_FreeSurface(icon);
    }
    // Taken after the installation and before the launch, so any difference found at the end comes
    // from running the game.
    const auto installed = snapshot(prefix);

    fs::create_directories("work");
    fs::create_directories("home");
    // None of the folders below this one is created here: the game has to make them itself, which
    // the check of the permissions near the end relies on.
    const std::string xdg = testFolder + "/xdg";
    launch("", prefix + "/bin/pixaroon",
           "HOME=" + testFolder + "/home XDG_CONFIG_HOME=" + xdg + "/config XDG_CACHE_HOME=" + xdg +
               "/cache XDG_STATE_HOME=" + xdg + "/state XDG_DATA_HOME=" + xdg + "/data XDG_DATA_DIRS=" + testFolder +
               "/nowhere",
           "work", xdg + "/state/pixaroon/Maintenance.log");
    // Same path as the last argument of launch, which tells the fixture where this run's log is;
    // the other tests find theirs in the working folder.
    const std::string log = xdg + "/state/pixaroon/Maintenance.log";
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    // The menu's thumbnails are made a few at a time once it shows; the first
    // cached one is awaited, so that the cache is known to be in use.
    const std::string thumbnailCache = xdg + "/cache/pixaroon/browser";
    // Counts files in a folder that the running game may not have made yet and may be writing to.
    // The error code takes the place of exceptions: a missing folder ends the loop at once and
    // gives 0, and the wait below simply tries again.
    const auto cachedThumbnails = [&thumbnailCache] {
        int count = 0;
        std::error_code error;
        for (fs::recursive_directory_iterator entry(thumbnailCache, error), end; !error && entry != end;
             entry.increment(error))
            count += entry->path().filename() == "small.bmp";
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return cachedThumbnails() > 0; })) << readFile(log);

    // Options, accepted with Enter, then Quit, confirmed with Enter.
    const std::string options = xdg + "/config/pixaroon/options.ini";
    clickOn(window, "dlg_MainMenu", "btn_MainMenu_Options");
    ASSERT_TRUE(waitForScreen("dlg_Options")) << readFile(log);
    xdotool("key Return");
    // Waits for text in the file and not just for the file, which could exist for a moment before
    // anything is in it.
    ASSERT_TRUE(waitForText(options, "[Sound]")) << readFile(log);
    // The click on Quit is aimed at the menu's button, so the options have to be closed first.
    ASSERT_TRUE(waitForMainMenu()) << readFile(log);
    clickOn(window, "dlg_MainMenu", "btn_MainMenu_Quit");
    ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << readFile(log);
    xdotool("key Return");
    EXPECT_EQ(exitStatusWithin(kExitWait), 0) << readFile("output.txt");

    // Resource names of this (portable) test process are relative: the
    // resource manager lets only the installed game's own folders through as
    // absolute paths.
    std::filesystem::copy_file(options, "written-options.ini");
    IniFile written("written-options.ini");
    written.load();
    EXPECT_EQ(written.getInt("Sound", "FXVolume"), 64) << "the shipped defaults, accepted";
    EXPECT_EQ(written.getInt("Sound", "MusicVolume"), 64);
    EXPECT_EQ(written.section("Video").value("Fullscreen"), "0");
    const std::string logText = readFile(log);
    EXPECT_NE(logText.find("Inform: Loaded: " + prefix + "/share/pixaroon/pak1.package\n"), std::string::npos)
        << logText;
    EXPECT_NE(logText.find("Inform: Loaded: " + prefix + "/share/pixaroon/Fractals.picpak\n"), std::string::npos);
    EXPECT_TRUE(endsWith(logText, kLastLine)) << logText;
    EXPECT_GT(cachedThumbnails(), 0);
    // Compared for equality, so one extra bit for group or others fails: 0700 passes and 0755 does
    // not.
    EXPECT_EQ(fs::status(xdg + "/state").permissions(), fs::perms::owner_all) << "a missing base folder is private";

    EXPECT_TRUE(fs::is_empty("work")) << "nothing is written in the working folder";
    EXPECT_TRUE(fs::is_empty("home")) << "the XDG folders are used, not their defaults";
    // Covers files added, removed, resized or written again, since each of these changes the map.
    EXPECT_EQ(snapshot(prefix), installed) << "nothing is written in the installation";
}

TEST_F(DesktopProgramTest, InstalledThePackageToolIsBesideTheGameAndSkipsAJpegCutShort)
{
    const std::string prefix = testFolder + "/prefix";
    ASSERT_EQ(runCommand(std::string(PIXAROON_CMAKE) + " --install '" + PIXAROON_BUILD_DIR + "' --prefix '" + prefix +
                             "'",
                         "install.txt"),
              0)
        << readFile("install.txt");
    ASSERT_TRUE(fs::exists(prefix + "/bin/pixaroon")) << readFile("install.txt");
    const std::string tool = prefix + "/bin/pixaroon-pak";
    ASSERT_TRUE(fs::exists(tool)) << readFile("install.txt");

    fs::create_directories("photos");
    // The bytes of a good picture are made once and used for both files, so the only difference
    // between them is the cut.
    const std::string whole = photoFile("a.jpg", 640, 480, rgba(128, 128, 128), rgba(48, 192, 96));
    writeFile("photos/whole.jpg", whole);
    // The first half still begins like a JPEG, so the tool cannot turn it away by its opening
    // bytes alone.
    writeFile("photos/cut.jpg", whole.substr(0, whole.size() / 2));
    // A damaged picture is no failure of the whole run: the tool has to exit with status 0 and
    // still pack the rest.
    ASSERT_EQ(runCommand("'" + tool + "' picpak Mine.picpak photos", "tool.txt"), 0) << readFile("tool.txt");
    const std::string output = readFile("tool.txt");
    EXPECT_NE(output.find("skipped cut.jpg: it is cut short or damaged"), std::string::npos) << output;
    ASSERT_EQ(runCommand("'" + tool + "' list Mine.picpak", "list.txt"), 0) << readFile("list.txt");
    // Read back from the finished package, which shows what was stored and not only what the first
    // run reported.
    const std::string listed = readFile("list.txt");
    EXPECT_NE(listed.find("whole.jpg"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("cut.jpg"), std::string::npos) << listed;
}

/// Whether a saved game's file is in the store's folder of the working
/// folder.
bool aGameIsKept()
{
    // With the error code a folder that does not exist yet counts as an empty one and the answer
    // is false; without it the iterator would throw.
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(SavedGameStore::kFolderName, missing))
        if (entry.path().extension() == SavedGameStore::kExtension)
            return true;
    return false;
}

/// The terminal going away (or a logout) in the middle of a game: the game
/// is kept as at any other stop, and the log closes as usual.
TEST_F(DesktopProgramTest, AHangUpInTheMiddleOfAGameKeepsTheGame)
{
    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    ASSERT_TRUE(startFirstPicture(window)) << readFile("Maintenance.log");
    // One piece dropped from the first bucket: the move is counted.
    const std::vector<int> moves = rectangleOf("dlg_PlayScreen", "lbl_PlayScreen_Moves");
    // The pointer is moved before the reference picture is taken, so that its movement cannot be
    // the change that is awaited below.
    xdotool("mousemove --window " + std::to_string(window) + " 630 470");
    const std::vector<std::uint32_t> before = waitForStill(window, moves);
    ASSERT_FALSE(before.empty());
    xdotool("key 1");
    xdotool("key Return");
    // The signal is sent only after the label has changed; otherwise the stop could come before
    // the move was counted and the kept game would show 0 moves.
    ASSERT_TRUE(waitForChange(window, moves, before)) << readFile("Maintenance.log");
    // Together with the check after the stop this shows that the file was written because of the
    // signal.
    ASSERT_FALSE(aGameIsKept()) << "nothing is kept before the stop";

    ASSERT_EQ(kill(pid, SIGHUP), 0);
    EXPECT_EQ(exitStatusWithin(kStopLimit), 0) << readFile("output.txt");

    EXPECT_TRUE(aGameIsKept());
    // The store is opened by the test process itself, once the program has ended, and reads the
    // same folder under the working folder.
    const std::vector<SavedGame> kept = SavedGameStore(SavedGameStore::kFolderName).sweep(nullptr);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].placeMode);
    // The one piece dropped above: the kept game is the one in progress, with its latest move.
    EXPECT_EQ(kept[0].moves, 1);
    const std::string log = readFile("Maintenance.log");
    const std::size_t stopLine = log.find("Inform: Stopping on signal " + std::to_string(SIGHUP) + " (SIGHUP)\n");
    ASSERT_NE(stopLine, std::string::npos) << log;
    EXPECT_LT(stopLine, log.find(kShutDownLines));
    EXPECT_TRUE(endsWith(log, kLastLine)) << log;
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
}

/// A SIGPIPE, in the menu or in a game, changes nothing: the game goes on
/// and is quit as usual afterwards.
TEST_F(DesktopProgramTest, APipeSignalChangesNothing)
{
    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    // The default action of SIGPIPE ends a process silently, so a program that did nothing about
    // it would be gone here.
    ASSERT_EQ(kill(pid, SIGPIPE), 0);
    // Starting a game is the proof that the program outlived the first signal; the second one is
    // then sent during that game.
    ASSERT_TRUE(startFirstPicture(window)) << readFile("Maintenance.log") << readFile("output.txt");
    ASSERT_EQ(kill(pid, SIGPIPE), 0);
    xdotool("key Escape"); // the question whether to leave
    ASSERT_TRUE(waitForScreen("dlg_LeaveGame")) << readFile("Maintenance.log") << readFile("output.txt");
    // Leaves the game for the main menu, from which the program is then quit in the ordinary way.
    xdotool("key Return");
    EXPECT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    // The signal must not be taken for a stop request either, even one that comes to nothing.
    EXPECT_EQ(log.find("Stopping on signal"), std::string::npos) << log;
    EXPECT_TRUE(endsWith(log, kLastLine)) << log;
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
}

} // namespace
} // namespace testing_support
