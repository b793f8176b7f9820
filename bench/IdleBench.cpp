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

#include "BenchGame.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/DialogScreen.h"
#include "UI/ModalFrameListener.h"
#include "UI/ScreenStack.h"
#include "UI/UISystem.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/BrowserItem.h"
#include "game/library/PictureBrowser.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Picture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const int kTicks = 300;
const char* const kPicture = "Fractals\\Mandelbrot.jpg";

using bench_game::BenchGame;
using bench_game::gameTime;
using bench_game::runOver;
using bench_game::threadSeconds;

BenchGame& theGame()
{
    static auto* shared = [] {
        auto* game = new BenchGame({"pixaroon-idle-bench", true, true});
        game->startMenu();
        return game;
    }();
    return *shared;
}

void startRun()
{
    bench_game::startRun(kTicks);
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
    BenchGame& g = theGame();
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
    BenchGame& g = theGame();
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
    BenchGame& g = theGame();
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
