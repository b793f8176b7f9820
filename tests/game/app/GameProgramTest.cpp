// The real game program in a real window on a private X server, with the
// game's data as the build packed it, played through the X server's input:
// the pointer clicks Quit in the main menu and Enter confirms.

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

} // namespace
} // namespace testing_support
