// The real game program in a real window on a private X server, with the
// game's data as the build packed it, played through the X server's input:
// the pointer clicks Quit in the main menu and Enter confirms.

#include "../../Core/Files/FifoWatchdog.h"
#include "GameProgramFixture.h"
#include "ImageFiles.h"
#include "MalformedImages.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

namespace testing_support {
namespace {

using GameProgramTest = GameProgramFixture;

TEST_F(GameProgramTest, QuitConfirmedInTheMainMenuEndsTheGameWithStatusZero)
{
    launch("");
    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    const std::size_t engine =
        log.find("Inform: Width: 640, Height: 480, Bpp: 0, Type: SDL, Flags: 0x00000010\n");
    EXPECT_NE(engine, std::string::npos) << log;
    EXPECT_LT(log.find("Inform: Pixaroon! version "), engine);
    EXPECT_NE(log.find("Inform: SDLDisplay created.\n"), std::string::npos);
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("picture is: "), std::string::npos) << "no game was started";
    EXPECT_FALSE(std::filesystem::exists("options.ini"));
}

/// After the player confirms quitting, the screen keeps showing the last
/// frame until the window closes, in the window and in full screen; the
/// limit only tells a stop from a hang.
TEST_F(GameProgramTest, TheLastFrameStaysUntilTheWindowCloses)
{
    for (const char* fullscreen : {"0", "1"}) {
        SCOPED_TRACE(std::string("Fullscreen=") + fullscreen);
        writeFile("options.ini", std::string("[Video]\nFullscreen=") + fullscreen + "\n");
        // The log of the run before must not answer this run's waits.
        std::filesystem::remove("Maintenance.log");
        launch("");
        const unsigned long window = gameWindow();
        ASSERT_NE(window, 0u) << readFile("output.txt");
        ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
        X11Client& x = client();
        // The whole screen, which the game's window fills in full screen.
        const unsigned long screen = x.rootWindow();
        // Inside the question's panel, over the empty part of the package list.
        const std::vector<int> question = positionOf("dlg_AreYouSure");
        const std::vector<int> probe = {question[0] + 16, question[1] + 140, 1, 1};
        const std::vector<std::uint32_t> menu = waitForStill(screen, probe);
        clickAt(window, kQuitX, kQuitY);
        ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << readFile("Maintenance.log");
        // The last frame: the question painted, and nothing moving any more.
        ASSERT_TRUE(waitForChange(screen, probe, menu)) << "the question is on the screen";
        const std::vector<std::uint32_t> last = waitForStill(screen, {0, 0, 640, 480});
        ASSERT_EQ(last.size(), 640u * 480u);
        ASSERT_GT(std::count_if(last.begin(), last.end(), [](std::uint32_t c) { return c != 0; }), 640 * 480 / 2)
            << "the menu and the question are on the screen";

        xdotool("key Return");
        // Looked at back to back, so that no frame between goes unseen.
        const auto deadline = std::chrono::steady_clock::now() + kExitWait;
        int looks = 0, differing = 0;
        while (exitStatus(false) < 0 && std::chrono::steady_clock::now() < deadline) {
            const std::vector<std::uint32_t> now = x.area(screen, 0, 0, 640, 480);
            // Only a look taken while the window was still on the screen
            // counts: a window taken off whole shows nothing of its own.
            if (now.size() != last.size() || !x.viewable(window))
                continue;
            ++looks;
            int changed = 0;
            for (std::size_t i = 0; i < now.size(); ++i)
                changed += now[i] != last[i];
            differing = std::max(differing, changed);
        }
        EXPECT_EQ(pid, -1) << "the game ended";
        EXPECT_GT(looks, 0) << "the window was seen between the confirmation and the close";
        EXPECT_EQ(differing, 0) << "the window showed something other than the last frame";
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
}

TEST_F(GameProgramTest, WritesTheBannerAndLeavesTheOptionsAlone)
{
    // A loose file wins over the packed one.
    writeFile("Version.ini", "[Version]\nMajor=1\nMinor=0\nBuild=37\nTimestamp=today\n");
    writeFile("options.ini", "[Video]\nFullscreen=0\n");
    writeFile("Maintenance.log", "left by the previous run\n");
    const auto before = std::filesystem::last_write_time("options.ini");

    launch("bpp=16 --window");
    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    EXPECT_EQ(log.find("previous run"), std::string::npos);
    EXPECT_NE(log.find("Inform: Pixaroon! version 1.0.37\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Inform: Built today\n"), std::string::npos);
    EXPECT_NE(log.find("Inform: STR: bpp = 16\n"), std::string::npos);
    EXPECT_NE(log.find("Bpp: 16, Type: SDL"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time("options.ini"), before);
    EXPECT_EQ(readFile("options.ini"), "[Video]\nFullscreen=0\n");
}

// A picture package sorted first, so the menu shows it at once: its manifest
// includes nine files that each include the other eight, and its pictures
// are a PNG cut short after its first chunks (41 bytes) and a 1 x 40000 PNG.
// Each once froze or crashed the menu; now the menu shows placeholders and
// still answers a click on the bad picture (how fast is the benchmarks'
// business). Each line is in the log file as soon as it is written.
TEST_F(GameProgramTest, TheMenuKeepsAnsweringWhileItShowsABadPackage)
{
    PackageFiles files;
    std::string includes = "[Includes]\n";
    for (int i = 0; i < 9; ++i)
        includes += "Aardvark\\f" + std::to_string(i) + ".ini\n";
    for (int i = 0; i < 9; ++i)
        files.emplace_back("Aardvark\\f" + std::to_string(i) + ".ini",
                           includes + "[Part" + std::to_string(i) + "]\nk=1\n");
    files.emplace_back("Aardvark\\manifest.ini",
                       includes + "[Package]\nFiles = Aardvark\\short.png, Aardvark\\tall.png\n");
    files.emplace_back("Aardvark\\short.png", truncatedPng());
    files.emplace_back("Aardvark\\tall.png", solidPng(1, 40000, rgbaFromRgb(0x205080)));
    writePackage(files, "Aardvark.picpak");

    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
    ASSERT_TRUE(waitForText("Maintenance.log", "Unable to decode image Aardvark\\short.png: the image file is damaged\n"))
        << readFile("output.txt");
    ASSERT_TRUE(waitForText("Maintenance.log", "Unable to decode image Aardvark\\tall.png: the image is too large\n"))
        << readFile("output.txt");

    // The first cell of the browser (210, 84, 410 x 330; three columns, four rows).
    clickAt(window, 250, 120);
    EXPECT_TRUE(waitForText("Maintenance.log", "Inform: picture is: Aardvark\\short.png\n")) << whatHappened();
    EXPECT_TRUE(waitForText("Maintenance.log", "The picture Aardvark\\short.png could not be prepared: bad picture\n"));
    // The message that says so goes with Enter; then back in the menu, out.
    ASSERT_TRUE(waitForScreen("dlg_CannotOpen")) << readFile("output.txt");
    xdotool("key Return");
    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");
    const std::string log = readFile("Maintenance.log");
    const std::string tall = "Unable to decode image Aardvark\\tall.png";
    EXPECT_EQ(log.find(tall), log.rfind(tall)) << "a failed thumbnail is not tried again";
}

/// A FIFO named like a photo used to hold the menu in open() for ever. The
/// photo folder that holds one is listed, chosen with the keyboard, and its
/// one real photo answers a click with its preview; should the FIFO be
/// opened again, the watchdog lets the reader go at its deadline and the
/// test fails instead of hanging.
TEST_F(GameProgramTest, APhotoFolderWithAFifoLeavesTheMenuAnswering)
{
    std::filesystem::create_directories("pictures/Trip");
    FifoWatchdog fifo("pictures/Trip/a.jpg");
    ASSERT_TRUE(fifo.made());
    writeFile("pictures/Trip/b.jpg", photoFile("b.jpg", 400, 300, rgbaFromRgb(0xC87828), rgbaFromRgb(0x2878C8)));

    launch("");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << readFile("output.txt");
    ASSERT_TRUE(waitForMainMenu()) << whatHappened();
    // The four shipped packages come first, then the photo folder.
    const std::vector<int> list = rectangleOf("dlg_MainMenu", "lst_MainMenu_PakList");
    clickAt(window, list[0] + 20, list[1] + 8);
    for (int row = 0; row < 4; ++row)
        xdotool("key Down");
    ASSERT_TRUE(waitForText("output.txt", "Warning: pictures\\Trip\\a.jpg - not a regular file, skipped\n"))
        << whatHappened();

    const std::vector<int> browser = rectangleOf("dlg_MainMenu", "cus_MainMenu_Browser");
    const auto clicked = std::chrono::steady_clock::now();
    clickAt(window, browser[0] + 40, browser[1] + 40);
    ASSERT_TRUE(waitForLog("picture is: pictures\\Trip\\b.jpg\n")) << whatHappened();
    const auto answered = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked);
    RecordProperty("ClickAnsweredAfterMs", static_cast<int>(answered.count()));
    ASSERT_TRUE(waitForScreen("dlg_Preview")) << whatHappened();
    xdotool("key Escape");
    EXPECT_EQ(quitThroughTheMenu(), 0) << whatHappened();
    EXPECT_FALSE(fifo.stop()) << "a reader waited in open() for a writer";
}

} // namespace
} // namespace testing_support

namespace testing_support {
namespace {

/// The real program started by a German player: it reads the German
/// catalogue and its main menu's Quit button shows another text than the
/// English player's.
TEST_F(GameProgramTest, WithAGermanLocaleTheMainMenuSpeaksGerman)
{
    std::vector<std::vector<std::uint32_t>> buttons;
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        std::filesystem::remove("Maintenance.log");
        launch("", gamePath(), std::string("LANG=") + locale);
        const unsigned long window = gameWindow();
        ASSERT_NE(window, 0u) << readFile("output.txt");
        ASSERT_TRUE(waitForMainMenu()) << readFile("output.txt");
        buttons.push_back(waitForStill(window, positionOf("btn_MainMenu_Quit")));
        const std::string log = readFile("Maintenance.log");
        EXPECT_EQ(log.find("Texts in the language \"de\" from lang\\de.ini\n") != std::string::npos,
                  std::string(locale) != "C")
            << log;
        clickAt(window, kQuitX, kQuitY);
        ASSERT_TRUE(waitForScreen("dlg_AreYouSure")) << readFile("Maintenance.log");
        xdotool("key Return");
        ASSERT_EQ(exitStatusWithin(std::chrono::duration_cast<std::chrono::milliseconds>(kExitWait)), 0)
            << readFile("output.txt");
    }
    EXPECT_NE(buttons[0], buttons[1]) << "\"Beenden\" is not \"Quit\"";
}

} // namespace
} // namespace testing_support
