#pragma once

// The real game as the benchmarks start it: on the game's packed data and
// the dummy video drivers, in a fresh working folder of its own, with the
// user interface, assets, controls and dialogs that start-up loads, and the
// main menu when asked for. Game time may be driven instead of waited for:
// the loop's wait then moves a clock of game time on to the time it would
// have woken at (the play clock's calendar follows it), so only the work
// done between waits is measured.

#include "BenchWindow.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/FrameWait.h"
#include "Core/Loop/ZK_Game.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/UISystem.h"
#include "game/app/StartUp.h"
#include "game/library/MainMenuDlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace bench_game {

/// Driven game time, in milliseconds, and where the run being measured ends.
inline std::uint32_t gameTime = 1000;
inline std::uint32_t runEnd = 0;

inline std::uint32_t drivenClock()
{
    return gameTime;
}

inline std::int64_t drivenCalendar()
{
    return 1000000 + gameTime / 1000;
}

/// Waking for nothing (no timer pending) would sleep until input: the rest
/// of the run passes at once.
inline void sleepDriven(int timeoutMs)
{
    if (timeoutMs < 0)
        gameTime = std::max(gameTime, runEnd);
    else
        gameTime += static_cast<std::uint32_t>(timeoutMs);
}

/// Starts a run of the given think ticks of game time.
inline void startRun(int ticks)
{
    runEnd = gameTime + static_cast<std::uint32_t>(ticks) * ZK_Game::kThinkInterval;
}

inline bool runOver()
{
    return gameTime >= runEnd;
}

/// The CPU time of the calling thread.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Options {
    /// The working folder's name under the temporary folder.
    std::string folder;
    /// Game time driven (see above) rather than the real clock's.
    bool drivenTime = false;
    /// The window PIXAROON_BENCH_WINDOW names (BenchWindow.h).
    bool benchWindow = false;
};

class BenchGame {
public:
    explicit BenchGame(const Options& options)
    {
        namespace fs = std::filesystem;
        folder = fs::temp_directory_path() / options.folder;
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        fs::current_path(folder);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (options.drivenTime) {
            zel::setMillisecondSource(&drivenClock);
            zel::setCalendarSource(&drivenCalendar);
            FrameWait::replace(&sleepDriven);
        }
        MaintLog::get(kMaintenanceLogName).mask = Error | Fatal;
        ZK_Game::initialize(640, 480, 32, Display::kSDLDisplayType, 0);
        MaintLog::get(kMaintenanceLogName).mask = Error | Fatal;
        game = ZK_Game::instance();
        if (options.benchWindow)
            useBenchWindow(*game->display);
        ui = startUserInterface();
        assetsFile.load();
        startAssets(assetsFile, *ui);
        registerGameControls();
        dialogs.load();
    }

    /// Builds the main menu, which finds the picture packages and photo
    /// folders there are now.
    MainMenuDlg& startMenu()
    {
        menu = std::make_unique<MainMenuDlg>(&dialogs, "dlg_MainMenu", services());
        return *menu;
    }

    UIContext services() const { return UIContext{game->assets, ui.get(), game->display}; }

    std::filesystem::path folder;
    ZK_Game* game = nullptr;
    std::unique_ptr<UISystem> ui;
    IniFile assetsFile{kAssetsFileName};
    IniFile dialogs{"UI\\Dialogs.ini"};
    std::unique_ptr<MainMenuDlg> menu;
};

} // namespace bench_game
