// The jigsaw's play screen on the game's packed data and the dummy video
// driver. Dragging a group of 100 joined pieces across a table of 294: one
// iteration is one frame with one pointer motion (the frames a second the
// loop reaches, and the share of a core it would take at 60 frames a
// second). Left alone with 294 pieces on the table for 300 think ticks of
// driven game time: the frames presented and the pixels they carry (only
// the clock's label should change), and the CPU per second of game time.

#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/FrameWait.h"
#include "Core/Loop/ZK_Game.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/Screen.h"
#include "UI/ScreenStack.h"
#include "UI/UISystem.h"
#include "game/app/StartUp.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/puzzle/jigsaw/JigsawGameDialog.h"
#include "game/puzzle/jigsaw/JigsawTableView.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

const int kTicks = 300;
const int kPieces = 294;
/// The group dragged: a block of 10 x 10 pieces of the 21 x 14 grid.
const int kBlock = 10;
const char* const kPicture = "Fractals\\Mandelbrot.jpg";

std::uint32_t gameTime = 1000;
std::uint32_t runEnd = 0;

std::uint32_t drivenClock()
{
    return gameTime;
}

std::int64_t drivenCalendar()
{
    return 1000000 + gameTime / 1000;
}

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

struct Game {
    Game()
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / "pixaroon-jigsaw-bench";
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
        ui = startUserInterface();
        assetsFile.load();
        startAssets(assetsFile, *ui);
        registerGameControls();
        dialogs.load();
        ResourceManager::addPackage((folder / "Fractals.picpak").string());
        picture = std::make_unique<Picture>(*game->display, kPicture);
    }

    UIContext services() const { return UIContext{game->assets, ui.get(), game->display}; }

    ZK_Game* game = nullptr;
    std::unique_ptr<UISystem> ui;
    IniFile assetsFile{kAssetsFileName};
    IniFile dialogs{"UI\\Dialogs.ini"};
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
