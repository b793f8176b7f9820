// The real main menu and a real place game, on the game's packed data and
// the dummy video driver, left alone for 300 think ticks of game time (about
// 10 s): how many frames
// they present and how much CPU time the frame loop spends per second of
// game time. Game time is driven: the loop's wait moves the clock on to the
// time it would have woken at instead of sleeping (the play clock's calendar
// follows it), so only the work done between waits is measured. Entering
// the menu's modal loop repaints the menu and loads its thumbnails, which
// counts among the menu's frames. PIXAROON_BENCH_WINDOW ("1920x1440")
// measures the same in a larger window.

#include "BenchWindow.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/FrameWait.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/DialogScreen.h"
#include "UI/ModalFrameListener.h"
#include "UI/ScreenStack.h"
#include "UI/UISystem.h"
#include "game/app/StartUp.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/BrowserItem.h"
#include "game/library/PictureBrowser.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

const int kTicks = 300;
const char* const kPicture = "Fractals\\Mandelbrot.jpg";

std::uint32_t gameTime = 1000;

std::uint32_t drivenClock()
{
    return gameTime;
}

/// The play clock's calendar follows the driven game time.
std::int64_t drivenCalendar()
{
    return 1000000 + gameTime / 1000;
}

/// Where the run being measured ends in game time.
std::uint32_t runEnd = 0;

/// Waking for nothing (no timer pending) would sleep until input: the rest
/// of the run passes at once.
void sleepDriven(int timeoutMs)
{
    if (timeoutMs < 0)
        gameTime = std::max(gameTime, runEnd);
    else
        gameTime += static_cast<std::uint32_t>(timeoutMs);
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The game started as start-up starts it, in a working folder of its own
/// holding copies of the picture packages.
struct Game {
    Game()
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / "pixaroon-idle-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        fs::current_path(folder);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        zel::setMillisecondSource(&drivenClock);
        zel::setCalendarSource(&drivenCalendar);
        FrameWait::replace(&sleepDriven);
        MaintLog::get(kMaintenanceLogName).mask = Error | Fatal;
        ZK_Game::initialize(640, 480, 32, Display::kSDLDisplayType, 0);
        MaintLog::get(kMaintenanceLogName).mask = Error | Fatal;
        game = ZK_Game::instance();
        useBenchWindow(*game->display);
        ui = startUserInterface();
        assetsFile.load();
        startAssets(assetsFile, *ui);
        registerGameControls();
        dialogs.load();
        menu = std::make_unique<MainMenuDlg>(&dialogs, "dlg_MainMenu", services());
    }

    UIContext services() const { return UIContext{game->assets, ui.get(), game->display}; }

    ZK_Game* game = nullptr;
    std::unique_ptr<UISystem> ui;
    IniFile assetsFile{kAssetsFileName};
    IniFile dialogs{"UI\\Dialogs.ini"};
    std::unique_ptr<MainMenuDlg> menu;
};

Game& theGame()
{
    static auto* shared = new Game;
    return *shared;
}

/// Starts a run of kTicks think ticks of game time.
void startRun()
{
    runEnd = gameTime + kTicks * ZK_Game::kThinkInterval;
}

bool runOver()
{
    return gameTime >= runEnd;
}

/// Ends a modal loop once the run is over.
class EndOfRun : public ModalFrameListener {
public:
    explicit EndOfRun(DialogBox& dialog) : dialog_(dialog) {}
    void modalFrame(int) override
    {
        if (runOver())
            dialog_.endModal(0);
    }

private:
    DialogBox& dialog_;
};

/// Reports the frames presented and the CPU time spent per second of the
/// game time that passed since the given start.
void report(benchmark::State& state, long long frames, double cpuSeconds, std::uint32_t startTime)
{
    const double gameSeconds = (gameTime - startTime) / 1000.0;
    state.counters["game_s"] = gameSeconds;
    state.counters["frames_per_game_s"] = frames / gameSeconds;
    state.counters["cpu_ms_per_game_s"] = cpuSeconds * 1000.0 / gameSeconds;
}

void mainMenuLeftAlone(benchmark::State& state)
{
    Game& g = theGame();
    g.menu->show();
    for (auto _ : state) {
        const std::uint32_t start = gameTime;
        const long long frames = g.game->display->presentedFrames;
        const double cpu = threadSeconds();
        startRun();
        EndOfRun end(*g.menu);
        g.ui->screens.push(std::make_unique<DialogScreen>(*g.menu, DialogScreen::Completion(), &end));
        g.game->run();
        report(state, g.game->display->presentedFrames - frames, threadSeconds() - cpu, start);
    }
    g.menu->hide();
}
BENCHMARK(mainMenuLeftAlone)->Unit(benchmark::kMillisecond);

/// Keeps the loop running frames until runOver says so.
class UntilRunOver : public Screen {
public:
    void frame(ScreenStack& stack) override
    {
        if (runOver())
            stack.pop(this);
    }
};

void placeGameLeftAlone(benchmark::State& state)
{
    Game& g = theGame();
    Picture picture(*g.game->display, kPicture);
    ChooseModeDlg preview(&g.dialogs, "dlg_Preview", &picture, g.services());
    GameDialog playScreen(&g.dialogs, "dlg_PlayScreen", &preview, g.services());
    playScreen.setPicture(&picture);
    playScreen.show();
    for (auto _ : state) {
        const std::uint32_t start = gameTime;
        const long long frames = g.game->display->presentedFrames;
        const double cpu = threadSeconds();
        startRun();
        g.ui->screens.push(std::make_unique<UntilRunOver>());
        g.game->run();
        report(state, g.game->display->presentedFrames - frames, threadSeconds() - cpu, start);
    }
    playScreen.hide();
}
BENCHMARK(placeGameLeftAlone)->Unit(benchmark::kMillisecond);

/// A page whose thumbnails are all in the disk cache: the think tick after
/// the menu's loop starts loads it whole (the time is the tick's own).
void warmThumbnailPage(benchmark::State& state)
{
    Game& g = theGame();
    PictureBrowser* browser = g.menu->browser;
    if (!browser) {
        state.SkipWithError("the main menu has no picture browser");
        return;
    }
    browser->setPaused(false);
    ThinkScheduler::instance().tick();
    int loaded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        browser->releaseThumbnails();
        state.ResumeTiming();
        ThinkScheduler::instance().tick();
        state.PauseTiming();
        loaded = 0;
        for (int i = 0; i < browser->picturesPerPage() && i < browser->pictureCount(); ++i)
            loaded += browser->items[i]->hasThumbnail() ? 1 : 0;
        state.ResumeTiming();
    }
    browser->setPaused(true);
    browser->releaseThumbnails();
    state.counters["thumbnails_in_the_tick"] = loaded;
}
BENCHMARK(warmThumbnailPage)->Unit(benchmark::kMillisecond);

} // namespace
