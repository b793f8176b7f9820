#pragma once

// The real game program in a real window on a private X server, played
// through the X server's input. Every wait is for something the game shows
// or logs, bounded by a deadline that only tells a slow game from a stuck
// one.

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/StringTokenizer.h"
#include "TestSupport.h"
#include "X11Client.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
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
    /// The longest wait for one effect of the game: a screen, a log line,
    /// a change in the window, the end of the program.
    static constexpr auto kWaitLimit = std::chrono::seconds(60);
    static constexpr auto kExitWait = std::chrono::seconds(30);
    /// How long a window of the test's own is given to be taken in by a
    /// window manager before another is tried.
    static constexpr auto kProbeWait = std::chrono::milliseconds(2000);
    /// How often a wait looks again.
    static constexpr auto kPollInterval = std::chrono::milliseconds(20);
    static constexpr const char* kWindowTitle = "Pixaroon!";
    static constexpr const char* kScreenShown = "Screen shown: ";

    /// The X server, and the game's data as the build packed it in the
    /// working folder (the portable layout).
    void SetUp() override
    {
        ASSERT_TRUE(server.start(screenWidth, screenHeight)) << server.error();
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
        if (windowManager > 0) {
            kill(windowManager, SIGTERM);
            waitpid(windowManager, nullptr, 0);
        }
    }

    /// Starts a window manager (openbox) on the server and waits until it
    /// takes windows in; false when it does not come up. The check window
    /// it names on the root shows only that it has started: a window mapped
    /// while it is still starting is never taken in, and SDL_SetVideoMode
    /// would wait for that map for ever. So windows of the test's own are
    /// mapped, each given kProbeWait, until the window manager takes one in;
    /// only then may the game start.
    bool startWindowManager()
    {
        const std::string line =
            "exec env DISPLAY=" + server.display() + " openbox --sm-disable > '" + testFolder + "/openbox.txt' 2>&1";
        windowManager = fork();
        if (windowManager == 0) {
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (windowManager <= 0 || !waitUntil([&] { return client().windowManagerRunning(); }))
            return false;
        return waitUntil([&] {
            const unsigned long probe = client().mapProbeWindow();
            const bool managed =
                probe && waitUntil([&] { return client().managedByWindowManager(probe); }, kProbeWait);
            client().destroyWindow(probe);
            return managed;
        });
    }

    /// The X server, the driver that reaches it, the game's English texts
    /// whatever the tester's locale, and leak reports without those of the
    /// X libraries.
    std::string environment() const
    {
        return "DISPLAY=" + server.display() + " LC_ALL= LC_MESSAGES= LANG=C" +
               " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" +
               std::string(PIXAROON_LSAN_SUPPRESSIONS) + ":print_suppressions=0 ";
    }

    /// Starts program in the background in folder, with the variables of
    /// moreEnvironment ("NAME=value ...") besides environment(), and its
    /// output in "output.txt" of the test's folder. waitForLog follows
    /// logPath from its start; a test that starts the game again moves the
    /// earlier run's log aside first, so that no wait is answered by it.
    void launch(const std::string& arguments, const std::string& program = gamePath(),
                const std::string& moreEnvironment = "", const std::string& folder = ".",
                const std::string& logPath = "Maintenance.log")
    {
        followedLog = logPath;
        followedTo = 0;
        const std::string line = "cd '" + folder + "' && exec env " + environment() + moreEnvironment + " " + program +
                                 " " + arguments + " > '" + testFolder + "/output.txt' 2>&1";
        exitedWith = -1;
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
        if (pid <= 0)
            return exitedWith;
        int status = 0;
        const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        if (done != pid)
            return -1;
        pid = -1;
        exitedWith = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitedWith;
    }

    bool running() { return pid > 0 && exitStatus(false) < 0; }

    /// Looks at done every kPollInterval until it holds; false when limit
    /// passes first.
    template <typename Condition>
    static bool waitUntil(Condition done, std::chrono::milliseconds limit = kWaitLimit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(kPollInterval);
        }
    }

    /// The exit status when the game ends within limit, otherwise -1.
    int exitStatusWithin(std::chrono::milliseconds limit)
    {
        waitUntil([this] { return exitStatus(false) >= 0; }, limit);
        return exitStatus(false);
    }

    /// Sends input through xdotool; each command, its status and output
    /// are noted for whatHappened().
    int xdotool(const std::string& arguments)
    {
        const int status = runCommand("env " + environment() + "timeout 30 xdotool " + arguments, "xdotool.txt");
        inputSent += "xdotool " + arguments + " -> " + std::to_string(status) + " " + readFile("xdotool.txt") + "\n";
        return status;
    }

    /// For a failure message: the game's log and its output, and the input
    /// sent to it.
    std::string whatHappened() const
    {
        return "log " + followedLog + ":\n" + readFile(followedLog) + "output:\n" + readFile(testFolder + "/output.txt") +
               "input:\n" + inputSent;
    }

    /// A connection to the X server for reading the window, kept for the
    /// test.
    X11Client& client()
    {
        if (!x11)
            x11 = std::make_unique<X11Client>(server.display());
        return *x11;
    }

    /// The game's window, once it has one; 0 when none comes within 30 s.
    unsigned long gameWindow()
    {
        unsigned long window = 0;
        waitUntil([&] { return (window = client().findWindow(kWindowTitle)) != 0 || !client().connected(); },
                  std::chrono::seconds(30));
        return window;
    }

    /// Waits until the file holds text; false when it does not within
    /// kWaitLimit or the game ended first.
    bool waitForText(const std::string& path, const std::string& text)
    {
        return waitUntil([&] {
            const bool ended = !running();
            return readFile(path).find(text) != std::string::npos || ended;
        }) && readFile(path).find(text) != std::string::npos;
    }

    /// Waits until the followed log (see launch) holds text after the line
    /// the last such wait found, and moves past it: the lines are awaited
    /// in the order the game writes them. False when text does not come
    /// within kWaitLimit or the game ended first.
    bool waitForLog(const std::string& text)
    {
        std::size_t found = std::string::npos;
        const auto look = [&] {
            found = readFile(followedLog).find(text, followedTo);
            return found != std::string::npos;
        };
        if (!waitUntil([&] {
                const bool ended = !running();
                return look() || ended;
            }) ||
            !look())
            return false;
        followedTo = found + text.size();
        return true;
    }

    /// Waits until the dialog screen of section (e.g. "dlg_MainMenu") is
    /// shown next. Its dialog loop runs from then on, so input sent now is
    /// the screen's.
    bool waitForScreen(const std::string& section) { return waitForLog(kScreenShown + section + "\n"); }

    /// Waits until the main menu is shown next: the splash is gone and the
    /// menu takes input.
    bool waitForMainMenu() { return waitForScreen("dlg_MainMenu"); }

    /// The colours of the area {x, y, w, h} of the window.
    std::vector<std::uint32_t> grab(unsigned long window, const std::vector<int>& area)
    {
        return client().area(window, area[0], area[1], area[2], area[3]);
    }

    /// Waits until the area {x, y, w, h} of the window shows something
    /// other than before; false when it does not within limit.
    bool waitForChange(unsigned long window, const std::vector<int>& area, const std::vector<std::uint32_t>& before,
                       std::chrono::milliseconds limit = kWaitLimit)
    {
        return waitUntil([&] { return grab(window, area) != before; }, limit);
    }

    /// Waits until the area {x, y, w, h} of the window has settled: the
    /// same in every look for kStillFor (a few frames, so a repaint or an
    /// animation under way is not taken for the result). The colours then
    /// shown; empty when the area does not settle within kWaitLimit.
    std::vector<std::uint32_t> waitForStill(unsigned long window, const std::vector<int>& area)
    {
        static constexpr auto kStillFor = std::chrono::milliseconds(300);
        std::vector<std::uint32_t> shown = grab(window, area);
        auto since = std::chrono::steady_clock::now();
        const bool settled = waitUntil([&] {
            std::vector<std::uint32_t> now = grab(window, area);
            if (now != shown) {
                shown = std::move(now);
                since = std::chrono::steady_clock::now();
                return false;
            }
            return !shown.empty() && std::chrono::steady_clock::now() - since >= kStillFor;
        });
        return settled ? shown : std::vector<std::uint32_t>();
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
    bool startFirstPicture(unsigned long window)
    {
        // The first cell lies at the browser's top-left corner.
        const std::vector<int> browser = rectangleOf("dlg_MainMenu", "cus_MainMenu_Browser");
        clickAt(window, browser[0] + 40, browser[1] + 40);
        if (!waitForLog("picture is: ") || !waitForScreen("dlg_Preview"))
            return false;
        xdotool("key Return");
        if (!waitForScreen("dlg_Rules"))
            return false;
        xdotool("key Return");
        return waitForLog("playing: ");
    }

    /// Waits for the game's window and its main menu, then clicks Quit and
    /// confirms with Enter; the exit status, or -1 when the game would not
    /// end.
    int quitThroughTheMenu()
    {
        const unsigned long window = gameWindow();
        if (!window || !waitForMainMenu())
            return -1;
        clickAt(window, kQuitX, kQuitY);
        if (!waitForScreen("dlg_AreYouSure"))
            return -1;
        xdotool("key Return");
        return exitStatusWithin(std::chrono::duration_cast<std::chrono::milliseconds>(kExitWait));
    }

    /// The X server's screen; a fixture that needs a larger one sets it
    /// before SetUp.
    int screenWidth = 640;
    int screenHeight = 480;
    XvfbServer server;
    pid_t pid = -1;
    pid_t windowManager = -1;
    std::string testFolder;

private:
    std::unique_ptr<X11Client> x11;
    int exitedWith = -1;
    std::string followedLog = "Maintenance.log";
    std::size_t followedTo = 0;
    std::string inputSent;
};

} // namespace testing_support
