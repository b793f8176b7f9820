// The real game program in a real window on a private X server, with the
// game's data as the build packed it, played through the X server's input:
// the pointer clicks Quit in the main menu and Enter confirms.

#include "ImageFiles.h"
#include "MalformedImages.h"
#include "TestSupport.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

/// Where the main menu's Quit button lies in the window.
const int kQuitX = 88;
const int kQuitY = 448;
const int kQuitAttempts = 20;
const auto kBetweenInputs = std::chrono::milliseconds(1500);
const auto kExitWait = std::chrono::seconds(30);

class GameProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start(640, 480)) << server.error();
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            fs::copy_file(entry.path(), entry.path().filename());
    }

    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    /// The X server, the driver that reaches it, and leak reports without
    /// those of the X libraries.
    std::string environment() const
    {
        return "DISPLAY=" + server.display() + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" +
               std::string(PIXAROON_LSAN_SUPPRESSIONS) + ":print_suppressions=0 ";
    }

    /// Starts the game in the background with its output in "output.txt".
    void launch(const std::string& arguments)
    {
        const std::string line = "exec env " + environment() + gamePath() + " " + arguments + " > output.txt 2>&1";
        pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
    }

    /// The game's exit status once it has ended, or -1 while it runs.
    int exitStatus(bool wait)
    {
        int status = 0;
        const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (done != pid)
            return -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int xdotool(const std::string& arguments)
    {
        return runCommand("env " + environment() + "timeout 30 xdotool " + arguments, "xdotool.txt");
    }

    /// Waits for the game's window, then clicks Quit and presses Enter
    /// until the game has ended; its exit status, or -1 when it would not
    /// end. Input sent while the splash is up waits in the queue, so the
    /// pair is repeated: a stray Enter in the menu and a stray click beside
    /// the confirmation do nothing.
    int quitThroughTheMenu()
    {
        if (xdotool("search --sync --name '^Pixaroon!$'") != 0)
            return -1;
        const std::string window = readFile("xdotool.txt").substr(0, readFile("xdotool.txt").find('\n'));
        for (int attempt = 0; attempt < kQuitAttempts; ++attempt) {
            xdotool("mousemove --window " + window + " " + std::to_string(kQuitX) + " " + std::to_string(kQuitY) +
                    " click 1");
            std::this_thread::sleep_for(kBetweenInputs);
            xdotool("key Return");
            std::this_thread::sleep_for(kBetweenInputs);
            const int status = exitStatus(false);
            if (status >= 0)
                return status;
        }
        const auto deadline = std::chrono::steady_clock::now() + kExitWait;
        while (std::chrono::steady_clock::now() < deadline) {
            const int status = exitStatus(false);
            if (status >= 0)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }

    /// Waits until the game's log holds text, at most timeout; true when it
    /// did. False at once when the game has ended. The log file is buffered,
    /// its copy on standard error is not: that copy is read.
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (readFile("output.txt").find(text) != std::string::npos)
                return true;
            if (exitStatus(false) >= 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    XvfbServer server;
    pid_t pid = -1;
};

TEST_F(GameProgramTest, QuitConfirmedInTheMainMenuEndsTheGameWithStatusZero)
{
    launch("");
    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    const std::size_t engine =
        log.find("Inform: Width: 640, Height: 480, Bpp: 0, Type: SDL, Flags: 0x00000000\n");
    EXPECT_NE(engine, std::string::npos) << log;
    EXPECT_LT(log.find("Inform: Pixaroon! version "), engine);
    EXPECT_NE(log.find("Inform: SDLDisplay created.\n"), std::string::npos);
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("picture is: "), std::string::npos) << "no game was started";
    EXPECT_FALSE(std::filesystem::exists("options.ini"));
}

TEST_F(GameProgramTest, WritesTheBannerAndLeavesTheOptionsAlone)
{
    // A loose file wins over the packed one.
    writeFile("Version.ini", "[Version]\nMajor=1\nMinor=0\nBuild=37\nTimestamp=today\n");
    writeFile("options.ini", "[Video]\nFullscreen=0\n");
    writeFile("Maintenance.log", "left by the previous run\n");
    const auto before = std::filesystem::last_write_time("options.ini");

    launch("bpp=16 -w");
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
// answers a click on the bad picture within a second.
TEST_F(GameProgramTest, TheMenuKeepsAnsweringWhileItShowsABadPackage)
{
    PackageFiles files;
    std::string includes = "[Includes]\n";
    for (int i = 0; i < 9; ++i)
        includes += "Aardvark\\f" + std::to_string(i) + ".ini\n";
    for (int i = 0; i < 9; ++i)
        files.emplace_back("Aardvark\\f" + std::to_string(i) + ".ini", includes + "[Part" + std::to_string(i) + "]\nk=1\n");
    files.emplace_back("Aardvark\\manifest.ini",
                       includes + "[Package]\nFiles = Aardvark\\short.png, Aardvark\\tall.png\n");
    files.emplace_back("Aardvark\\short.png", truncatedPng());
    files.emplace_back("Aardvark\\tall.png", solidPng(1, 40000, rgbaFromRgb(0x205080)));
    writePackage(files, "Aardvark.picpak");

    launch("");
    ASSERT_EQ(xdotool("search --sync --name '^Pixaroon!$'"), 0);
    const std::string window = readFile("xdotool.txt").substr(0, readFile("xdotool.txt").find('\n'));
    ASSERT_TRUE(waitForLog("Unable to decode image Aardvark\\short.png: the image file is damaged\n",
                           std::chrono::seconds(30)))
        << readFile("Maintenance.log") << readFile("output.txt");
    ASSERT_TRUE(waitForLog("Unable to decode image Aardvark\\tall.png: the image is too large\n",
                           std::chrono::seconds(5)))
        << readFile("Maintenance.log");

    // The first cell of the browser (210, 84, 410 x 330; three columns, four rows).
    const auto clicked = std::chrono::steady_clock::now();
    xdotool("mousemove --window " + window + " 250 120 click 1");
    EXPECT_TRUE(waitForLog("Inform: picture is: Aardvark\\short.png\n", std::chrono::seconds(1)))
        << readFile("Maintenance.log");
    EXPECT_LT(std::chrono::steady_clock::now() - clicked, std::chrono::seconds(1));
    EXPECT_TRUE(waitForLog("The picture Aardvark\\short.png could not be prepared: bad picture\n",
                           std::chrono::seconds(1)));

    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");
    const std::string log = readFile("Maintenance.log");
    const std::string tall = "Unable to decode image Aardvark\\tall.png";
    EXPECT_EQ(log.find(tall), log.rfind(tall)) << "a failed thumbnail is not tried again";
}

} // namespace
} // namespace testing_support
