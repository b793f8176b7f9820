// The jigsaw's play screen on the game's packed data and the dummy video
// driver. Dragging a group of 100 joined pieces across a table of 294: one
// iteration is one frame with one pointer motion (the frames a second the
// loop reaches, and the share of a core it would take at 60 frames a
// second). Left alone with 294 pieces on the table for 300 think ticks of
// driven game time: the frames presented and the pixels they carry (only
// the clock's label should change), and the CPU per second of game time.

#include "BenchGame.h"
#include "Core/Files/ResourceManager.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/Screen.h"
#include "UI/ScreenStack.h"
#include "UI/UISystem.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/puzzle/jigsaw/JigsawGameDialog.h"
#include "game/puzzle/jigsaw/JigsawTableView.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const int kTicks = 300;
const int kPieces = 294;
/// The group dragged: a block of 10 x 10 pieces of the 21 x 14 grid.
const int kBlock = 10;
const char* const kPicture = "Fractals\\Mandelbrot.jpg";

using bench_game::BenchGame;
using bench_game::gameTime;
using bench_game::runEnd;
using bench_game::threadSeconds;

/// The game with the Fractals package mounted and the picture played.
struct Game : BenchGame {
    Game() : BenchGame({"pixaroon-jigsaw-bench", true, false})
    {
        ResourceManager::addPackage((folder / "Fractals.picpak").string());
        picture = std::make_unique<Picture>(*game->display, kPicture);
    }

    std::unique_ptr<Picture> picture;
};

Game& theGame()
{
    static auto* shared = new Game;
    return *shared;
}

std::unique_ptr<JigsawGameDialog> jigsawOf(Game& g)
{
    JigsawGameDialog::Choices choices;
    choices.count = kPieces;
    auto screen = std::make_unique<JigsawGameDialog>(&g.dialogs, "dlg_JigsawPlay", choices, *g.picture, g.services());
    screen->deal(2026);
    return screen;
}

/// Lays the top-left block of kBlock x kBlock pieces out as one group
/// beside the frame, the rest where the deal put them.
bool joinBlock(JigsawBoard& board)
{
    std::vector<JigsawBoard::Place> places = board.places();
    const int columns = board.cut().columns();
    for (int row = 0; row < kBlock; ++row)
        for (int column = 0; column < kBlock; ++column) {
            const int piece = row * columns + column;
            const PixelBox home = board.homeBox(piece);
            places[static_cast<std::size_t>(piece)] = {home.x - board.table().frameX + 8,
                                                       home.y + 8, 0, 0};
        }
    std::vector<int> stacking = board.stacking();
    return board.restore(places, stacking, 0, 0);
}

void dragAGroupOf100(benchmark::State& state)
{
    Game& g = theGame();
    std::unique_ptr<JigsawGameDialog> screen = jigsawOf(g);
    if (!joinBlock(*screen->board())) {
        state.SkipWithError("the block could not be laid out as one group");
        return;
    }
    screen->view()->setDirty(true);
    screen->show();
    g.game->update();
    int x = 0, y = 0;
    const JigsawBoard& board = *screen->board();
    const PixelBox box = board.boxOnTable(0);
    screen->view()->screenPoint(box.x + box.width / 2.0, box.y + box.height / 2.0, x, y);
    SDL_Event press = {};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = static_cast<Uint16>(x);
    press.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&press);
    g.game->update();
    const long long framesBefore = g.game->display->presentedFrames;
    int step = 0;
    for (auto _ : state) {
        SDL_Event motion = {};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.state = SDL_BUTTON(1);
        motion.motion.x = static_cast<Uint16>(x + (step % 2 == 0 ? 6 : 0));
        motion.motion.y = static_cast<Uint16>(y + (step % 2 == 0 ? 4 : 0));
        SDL_PushEvent(&motion);
        g.game->update();
        ++step;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(step), benchmark::Counter::kIsRate);
    state.counters["presented"] = static_cast<double>(g.game->display->presentedFrames - framesBefore);
    state.counters["group"] = static_cast<double>(board.groupOf(0).size());
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&release);
    g.game->update();
    screen->hide();
}
BENCHMARK(dragAGroupOf100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

class UntilRunOver : public Screen {
public:
    void frame(ScreenStack& stack) override
    {
        if (gameTime >= runEnd)
            stack.pop(this);
    }
};

void jigsawOf294LeftAlone(benchmark::State& state)
{
    Game& g = theGame();
    std::unique_ptr<JigsawGameDialog> screen = jigsawOf(g);
    screen->show();
    g.game->update();
    for (auto _ : state) {
        const std::uint32_t start = gameTime;
        const long long frames = g.game->display->presentedFrames;
        const long long pixels = g.game->display->presentedPixels;
        const double cpu = threadSeconds();
        runEnd = gameTime + kTicks * ZK_Game::kThinkInterval;
        g.ui->screens.push(std::make_unique<UntilRunOver>());
        g.game->run();
        const double gameSeconds = (gameTime - start) / 1000.0;
        const long long shown = g.game->display->presentedFrames - frames;
        state.counters["frames_per_game_s"] = shown / gameSeconds;
        state.counters["pixels_per_frame"] =
            shown > 0 ? static_cast<double>(g.game->display->presentedPixels - pixels) / shown : 0.0;
        state.counters["cpu_ms_per_game_s"] = (threadSeconds() - cpu) * 1000.0 / gameSeconds;
    }
    screen->hide();
}
BENCHMARK(jigsawOf294LeftAlone)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
