// One frame of the game object over a screen of a few hundred widgets, with
// the pointer over one of them showing the root's cursor: with nothing dirty
// a frame should cost little more than the empty root; one dirty leaf adds
// one small repaint; everything dirty repaints all. A pointer that moves
// every frame (60 moves a second are 60 such frames), with the cursor or
// with a carried piece, repaints its old and new place. PIXAROON_BENCH_WINDOW
// ("1920x1440") measures the same in a larger window.

#include "BenchWindow.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/Container.h"
#include "UI/UISystem.h"
#include "UI/UIThing.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const int kDialogs = 20;
const int kLeavesPerDialog = 15;
const char* const kCursorImage = "bench_cursor.bmp";
const char* const kAssetsFile = "bench_assets.ini";
const char* const kAssets = "[mouse_Default]\nType=Skin\nFrame01=bench_cursor.bmp\nHotSpot=1,1\n";

/// A 16 x 16 cursor image and an assets file naming it "mouse_Default".
void writeCursorAssets()
{
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 250, 250, 250));
    SDL_SaveBMP(image, kCursorImage);
    SDL_FreeSurface(image);
    if (std::FILE* file = std::fopen(kAssetsFile, "w")) {
        std::fputs(kAssets, file);
        std::fclose(file);
    }
}

/// A control that fills its rectangle, about what a small button costs.
class Box : public UIThing {
public:
    explicit Box(Rect area) { rect = area; }
    void draw(Display& display) override
    {
        const Rect at = getAbsoluteRect();
        display.fillRect(at.x, at.y, at.w - 1, at.h - 1, 200, 120, 40, 255);
    }
};

/// The game object with one screen of kDialogs panels of kLeavesPerDialog
/// controls each, the pointer in the middle of the window.
struct Scene {
    Scene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        MaintLog::get(kMaintenanceLogName).mask = Error | Fatal;
        ZK_Game::initialize(640, 480, 32, Display::kSDLDisplayType, 0);
        game = ZK_Game::instance();
        MaintLog::get(kMaintenanceLogName).mask = Error | Fatal;
        scale = static_cast<int>(useBenchWindow(*game->display));
        ui = std::make_unique<UISystem>(game, game->display);
        game->setFrameClient(ui.get());

        writeCursorAssets();
        assetsFile.load();
        game->assets = new AssetManager(assetsFile, game->display);
        ui->setContext(UIContext{game->assets, ui.get(), game->display});
        ui->setMouseCursor("mouse_Default");

        screen.rect = Rect{0, 0, 640, 480};
        for (int d = 0; d < kDialogs; ++d) {
            auto panel = std::make_unique<Container>();
            panel->rect = Rect{(d % 5) * 128, (d / 5) * 120, 128, 120};
            for (int l = 0; l < kLeavesPerDialog; ++l) {
                auto leaf = std::make_unique<Box>(Rect{(l % 3) * 42 + 2, (l / 3) * 23 + 2, 40, 21});
                panel->addChild(leaf.get());
                leaves.push_back(std::move(leaf));
            }
            screen.addChild(panel.get());
            panels.push_back(std::move(panel));
        }
        warp(320, 240);
        game->update();
        game->update();
    }

    /// Puts the pointer on the device pixel of the logical point (x, y).
    void warp(int x, int y) const
    {
        SDL_WarpMouse(static_cast<Uint16>(x * scale + scale / 2), static_cast<Uint16>(y * scale + scale / 2));
    }

    void show(bool withScreen)
    {
        ui->children.clear();
        if (withScreen)
            ui->addChild(&screen);
        screen.setDirty(true);
        game->update();
    }

    ZK_Game* game = nullptr;
    int scale = 1;
    std::unique_ptr<UISystem> ui;
    IniFile assetsFile{kAssetsFile};
    Container screen;
    std::vector<std::unique_ptr<Container>> panels;
    std::vector<std::unique_ptr<Box>> leaves;
};

Scene& scene()
{
    static auto* shared = new Scene;
    return *shared;
}

void frameWithEmptyRoot(benchmark::State& state)
{
    Scene& s = scene();
    s.show(false);
    for (auto _ : state)
        s.game->update();
}
BENCHMARK(frameWithEmptyRoot);

void frameWithNothingDirty(benchmark::State& state)
{
    Scene& s = scene();
    s.show(true);
    for (auto _ : state)
        s.game->update();
    state.counters["widgets"] = static_cast<double>(s.leaves.size() + s.panels.size() + 1);
}
BENCHMARK(frameWithNothingDirty);

void frameWithOneDirtyLeaf(benchmark::State& state)
{
    Scene& s = scene();
    s.show(true);
    std::size_t next = 0;
    for (auto _ : state) {
        s.leaves[next]->setDirty(true);
        next = (next + 1) % s.leaves.size();
        s.game->update();
    }
}
BENCHMARK(frameWithOneDirtyLeaf);

void frameWithEverythingDirty(benchmark::State& state)
{
    Scene& s = scene();
    s.show(true);
    for (auto _ : state) {
        s.screen.setDirty(true);
        s.game->update();
    }
}
BENCHMARK(frameWithEverythingDirty);

/// The pointer walks to and fro over the middle of the screen, one step a
/// frame; with a carried image, that image stands in for the cursor.
void movePointerEveryFrame(benchmark::State& state, int carried)
{
    Scene& s = scene();
    s.show(true);
    s.ui->setCarriedImage(carried);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 80;
        const int x = 200 + (step < 40 ? step : 80 - step) * 6;
        s.warp(x, 200 + step % 7);
        s.game->update();
    }
    s.ui->setCarriedImage(0);
    s.warp(320, 240);
    s.game->update();
}

void frameWithThePointerMoving(benchmark::State& state)
{
    movePointerEveryFrame(state, 0);
}
BENCHMARK(frameWithThePointerMoving);

void frameDraggingAPiece(benchmark::State& state)
{
    Scene& s = scene();
    // A piece of a 400 x 300 board cut 8 x 6, with its tabs, made at the
    // window's scale as the game makes its pieces.
    SDL_Surface* piece = s.game->display->createSurface(70 * s.scale, 70 * s.scale);
    SDL_FillRect(piece, nullptr, SDL_MapRGB(piece->format, 90, 160, 220));
    const int texture = s.game->display->prepareTexture(piece, "bench_piece", s.scale);
    SDL_FreeSurface(piece);
    movePointerEveryFrame(state, texture);
    s.game->display->releaseTexture(texture);
}
BENCHMARK(frameDraggingAPiece);

} // namespace
