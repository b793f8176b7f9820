#pragma once

// The real game program in a real window on a private X server, with the
// game's data as the build packed it, played through the X server's input.

#include "TestSupport.h"
#include "XWindowPixels.h"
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

/// Where the main menu's Quit button lies in the window.
const int kQuitX = 88;
const int kQuitY = 448;
const int kQuitAttempts = 20;
const auto kBetweenInputs = std::chrono::milliseconds(1500);
const auto kExitWait = std::chrono::seconds(30);

class GameProgramFixture : public ::testing::Test {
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
        if (!findWindow())
            return -1;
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
        return waitForExit();
    }

    /// Waits for the game's window and remembers its id; false when it does
    /// not come.
    bool findWindow()
    {
        if (xdotool("search --sync --name '^Pixaroon!$'") != 0)
            return false;
        const std::string found = readFile("xdotool.txt");
        window = found.substr(0, found.find('\n'));
        return !window.empty();
    }

    /// Presses the keys (xdotool names, e.g. "Tab", "shift+Tab", "1"), one
    /// after the other with pause between them.
    void keys(const std::string& names, std::chrono::milliseconds pause = std::chrono::milliseconds(250))
    {
        std::size_t start = 0;
        while (start < names.size()) {
            const std::size_t end = names.find(' ', start);
            const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!name.empty())
                xdotool("key --window " + window + " " + name);
            std::this_thread::sleep_for(pause);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }

    void clickAt(int x, int y)
    {
        xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }

    XWindowPixels grab() { return readWindowPixels(server.display(), std::stoul(window)); }

    /// Waits until path exists, running step (say, a key press) between
    /// looks; false after timeout.
    template <class Step>
    bool waitForFile(const std::string& path, std::chrono::seconds timeout, Step step)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(path))
                return true;
            step();
        }
        return std::filesystem::exists(path);
    }

    /// Waits for the game to end by itself; its exit status, -1 when it
    /// would not.
    int waitForExit()
    {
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
    std::string window;
};

} // namespace testing_support
