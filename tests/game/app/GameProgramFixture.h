#pragma once

// The real game program in a real window on a private X server, played
// through the X server's input.

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/StringTokenizer.h"
#include "TestSupport.h"
#include "X11Client.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

class GameProgramFixture : public ::testing::Test {
protected:
    /// Where the main menu's Quit button lies in the window.
    static constexpr int kQuitX = 88;
    static constexpr int kQuitY = 448;
    static constexpr int kQuitAttempts = 20;
    static constexpr auto kBetweenInputs = std::chrono::milliseconds(1500);
    static constexpr auto kExitWait = std::chrono::seconds(30);
    static constexpr const char* kWindowTitle = "Pixaroon!";

    /// The X server, and the game's data as the build packed it in the
    /// working folder (the portable layout).
    void SetUp() override
    {
        ASSERT_TRUE(server.start(640, 480)) << server.error();
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            fs::copy_file(entry.path(), entry.path().filename());
        testFolder = fs::current_path().string();
        // The test reads the game's definitions itself: its own log is made
        // now, before the game's (making a log deletes its file), and writes
        // nothing into the game's.
        gameLog().mask = 0;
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

    /// Starts program in the background in folder, with the variables of
    /// moreEnvironment ("NAME=value ...") besides environment(), and its
    /// output in "output.txt" of the test's folder.
    void launch(const std::string& arguments, const std::string& program = gamePath(),
                const std::string& moreEnvironment = "", const std::string& folder = ".")
    {
        const std::string line = "cd '" + folder + "' && exec env " + environment() + moreEnvironment + " " + program +
                                 " " + arguments + " > '" + testFolder + "/output.txt' 2>&1";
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

    /// The exit status when the game ends within limit, otherwise -1.
    int exitStatusWithin(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const int status = exitStatus(false);
            if (status >= 0 || std::chrono::steady_clock::now() >= deadline)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int xdotool(const std::string& arguments)
    {
        return runCommand("env " + environment() + "timeout 30 xdotool " + arguments, "xdotool.txt");
    }

    /// The game's window, once it has one; 0 when none comes within 30 s.
    unsigned long gameWindow()
    {
        X11Client client(server.display());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (client.connected() && std::chrono::steady_clock::now() < deadline) {
            if (const unsigned long window = client.findWindow(kWindowTitle))
                return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    /// Waits until the file holds text; false when it does not within 60 s
    /// or the game ended first.
    bool waitForText(const std::string& path, const std::string& text)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (readFile(path).find(text) != std::string::npos)
                return true;
            if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    /// Waits until the main menu takes input: its picture packages are
    /// loaded, and the splash, which stays at most three seconds from its
    /// creation before them, has gone.
    bool waitForMainMenu(const std::string& logPath = "Maintenance.log")
    {
        if (!waitForText(logPath, ".picpak\n"))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        return true;
    }

    /// The "Position" {x, y, w, h} of a section of the game's dialog
    /// definitions: a dialog's in window pixels, a control's in its dialog.
    static std::vector<int> positionOf(const std::string& section)
    {
        IniFile definitions("UI\\Dialogs.ini");
        definitions.load();
        const StringTokenizer numbers(definitions.section(section).value("Position"), " ,");
        std::vector<int> values;
        for (const std::string& number : numbers.tokens())
            values.push_back(std::stoi(number));
        values.resize(4, 0);
        return values;
    }

    /// A control's rectangle {x, y, w, h} in window pixels: its dialog's
    /// position plus its own.
    static std::vector<int> rectangleOf(const std::string& dialog, const std::string& control)
    {
        const std::vector<int> outer = positionOf(dialog);
        std::vector<int> inner = positionOf(control);
        inner[0] += outer[0];
        inner[1] += outer[1];
        return inner;
    }

    static std::pair<int, int> middleOf(const std::string& dialog, const std::string& control)
    {
        const std::vector<int> area = rectangleOf(dialog, control);
        return {area[0] + area[2] / 2, area[1] + area[3] / 2};
    }

    void clickAt(unsigned long window, int x, int y)
    {
        xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y) +
                " click 1");
    }

    void clickOn(unsigned long window, const std::string& dialog, const std::string& control)
    {
        const std::pair<int, int> at = middleOf(dialog, control);
        clickAt(window, at.first, at.second);
    }

    /// From the main menu into a game of its first picture: the first
    /// thumbnail, then Enter for Play in the preview and Enter for OK in
    /// the rules. False when the game does not start.
    bool startFirstPicture(unsigned long window, const std::string& logPath = "Maintenance.log")
    {
        // The first cell lies at the browser's top-left corner.
        const std::vector<int> browser = rectangleOf("dlg_MainMenu", "cus_MainMenu_Browser");
        clickAt(window, browser[0] + 40, browser[1] + 40);
        if (!waitForText(logPath, "picture is: "))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        xdotool("key Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        xdotool("key Return");
        return waitForText(logPath, "playing: ");
    }

    /// Waits for the game's window, then clicks Quit and presses Enter
    /// until the game has ended; its exit status, or -1 when it would not
    /// end. Input sent while the splash is up waits in the queue, so the
    /// pair is repeated: a stray Enter in the menu and a stray click beside
    /// the confirmation do nothing.
    int quitThroughTheMenu()
    {
        const unsigned long window = gameWindow();
        if (!window)
            return -1;
        for (int attempt = 0; attempt < kQuitAttempts; ++attempt) {
            clickAt(window, kQuitX, kQuitY);
            std::this_thread::sleep_for(kBetweenInputs);
            xdotool("key Return");
            std::this_thread::sleep_for(kBetweenInputs);
            const int status = exitStatus(false);
            if (status >= 0)
                return status;
        }
        return exitStatusWithin(std::chrono::duration_cast<std::chrono::milliseconds>(kExitWait));
    }

    XvfbServer server;
    pid_t pid = -1;
    std::string testFolder;
};

} // namespace testing_support
