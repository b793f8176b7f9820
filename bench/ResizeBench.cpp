// The window resized under the real main menu and a real place game, on the
// game's packed data and the dummy video driver: the wall time from a
// resize event, as the window system sends it, until the frame repainted at
// the new size is presented. The window starts each round at its first size
// (not measured) and is resized to the second; the skins and fonts of the
// new scale are made on the way, as in the game. Run with
// --benchmark_repetitions for medians.

#include "BenchGame.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/DialogScreen.h"
#include "UI/UISystem.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/MainMenuDlg.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Picture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const char* const kPicture = "Fractals\\Mandelbrot.jpg";
/// More frames than a resize can take: a resize not repainted by then is
/// reported as an error.
const int kFrameLimit = 20;

/// The game started as start-up starts it (BenchGame), resized as the
/// window system resizes it.
struct Game : bench_game::BenchGame {
    Game() : BenchGame(bench_game::Options{"pixaroon-resize-bench"}) {}

    /// Sends the window system's resize event and runs frames until one at
    /// the new size is presented; false when none is within kFrameLimit.
    /// At that size already, nothing is sent.
    bool resize(int width, int height)
    {
        Display& display = *game->display;
        if (display.mapping().deviceWidth() == width && display.mapping().deviceHeight() == height)
            return true;
        SDL_Event event = {};
        event.type = SDL_VIDEORESIZE;
        event.resize.w = width;
        event.resize.h = height;
        SDL_PushEvent(&event);
        long long presented = -1;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            game->update();
            const bool atNewSize = display.mapping().deviceWidth() == width && display.mapping().deviceHeight() == height;
            if (atNewSize && presented < 0)
                presented = display.presentedFrames;
            else if (atNewSize && display.presentedFrames > presented)
                return true;
        }
        return false;
    }
};

Game& theGame()
{
    static auto* shared = new Game;
    return *shared;
}

/// One round: the window at (from), then resized to (to), measured.
void resizeRounds(benchmark::State& state, Game& g)
{
    const int fromWidth = static_cast<int>(state.range(0));
    const int fromHeight = static_cast<int>(state.range(1));
    const int toWidth = static_cast<int>(state.range(2));
    const int toHeight = static_cast<int>(state.range(3));
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = g.resize(fromWidth, fromHeight);
        state.ResumeTiming();
        if (!started || !g.resize(toWidth, toHeight)) {
            state.SkipWithError("no frame at the new size was presented");
            break;
        }
    }
    state.counters["scale"] = g.game->display->scale();
}

void mainMenuResized(benchmark::State& state)
{
    Game& g = theGame();
    MainMenuDlg menu(&g.dialogs, "dlg_MainMenu", g.services());
    menu.show();
    g.ui->screens.push(std::make_unique<DialogScreen>(menu));
    for (int frame = 0; frame < 3; ++frame)
        g.game->update();
    resizeRounds(state, g);
    menu.endModal(0);
    g.game->update();
    menu.hide();
    g.resize(640, 480);
}

void placeGameResized(benchmark::State& state)
{
    Game& g = theGame();
    Picture picture(*g.game->display, kPicture);
    ChooseModeDlg preview(&g.dialogs, "dlg_Preview", &picture, g.services());
    GameDialog playScreen(&g.dialogs, "dlg_PlayScreen", &preview, g.services());
    playScreen.setPicture(&picture);
    playScreen.show();
    for (int frame = 0; frame < 3; ++frame)
        g.game->update();
    resizeRounds(state, g);
    playScreen.hide();
    g.resize(640, 480);
}

void windowSizes(benchmark::internal::Benchmark* bench)
{
    bench->Args({640, 480, 1920, 1440})
        ->Args({1920, 1440, 640, 480})
        ->Args({640, 480, 3840, 2160})
        ->Args({3840, 2160, 640, 480})
        ->Args({640, 480, 2560, 1440})
        ->Args({640, 480, 3000, 2000})
        ->ArgNames({"from_w", "from_h", "to_w", "to_h"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

BENCHMARK(mainMenuResized)->Apply(windowSizes);
BENCHMARK(placeGameResized)->Apply(windowSizes);

} // namespace
