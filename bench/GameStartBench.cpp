// A game started on a 4000 x 3000 camera photo (BenchPhotos.h) through the
// real game's screens on its packed data, the dummy video driver and the
// real clock: the photo chosen in a photo folder until its preview's first
// frame is presented (the photo decoded and fitted to the board, its
// fingerprint taken, the saved games looked up), and Play clicked on the
// preview until the play screen's first frame is presented. Place mode
// with its rules switched off, as a player who has read them has it.

#include "BenchGame.h"
#include "BenchPhotos.h"
#include "Core/Loop/DrawListener.h"
#include "UI/IniBasedDialog.h"
#include "UI/ScreenStack.h"
#include "game/app/OptionsFile.h"
#include "game/app/ScreenFlow.h"
#include "game/app/screens/FlowContext.h"
#include "game/app/screens/PreviewScreen.h"
#include "game/library/PhotoFolders.h"
#include "game/puzzle/GameDialog.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kFolder = "Camera";
const char* const kPreview = "dlg_Preview";
const char* const kPlayButton = "btn_Preview_Play";
const char* const kPlayScreen = "dlg_PlayScreen";

struct Game : bench_game::BenchGame {
    Game() : BenchGame({"pixaroon-game-start-bench", false, false})
    {
        const fs::path photos = fs::path(playerPicturesFolder()) / kFolder;
        fs::create_directories(photos);
        std::ofstream(photos / "IMG_1000.jpg", std::ios::binary) << bench_photos::cameraJpeg(4000, 3000, 0);
        IniFile options = loadOptions();
        options.section(kShowRulesSection).value(kDontShowPlaceKey) = "1";
        saveOptions(options);
        flow = std::make_unique<FlowContext>(game, services());
        flow->open();
        photo = loadPhotoFolder(kFolder).at(0);
    }

    std::unique_ptr<FlowContext> flow;
    std::string photo;
};

Game& theGame()
{
    static auto* shared = new Game;
    return *shared;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Watches every frame: clicks Play on the preview's first presented frame
/// and leaves once the play screen's first frame is presented, noting both
/// times.
class StartWatch : public DrawListener {
public:
    StartWatch(Game& game, Screen* preview) : game_(game), preview_(preview), chosen_(Clock::now()) {}

    void afterDraw() override
    {
        const long long presented = game_.game->display->presentedFrames;
        const bool newFrame = presented != presentedBefore_;
        presentedBefore_ = presented;
        const std::string front = screenInFront();
        if (previewMs < 0 && front == kPreview && newFrame) {
            previewMs = msSince(chosen_);
            auto* dialog = static_cast<IniBasedDialog*>(game_.ui->topModal());
            const UIThing* play = dialog->control<UIThing>(kPlayButton);
            const Rect at = play->getAbsoluteRect();
            pushButton(true, at.x + at.w / 2, at.y + at.h / 2);
            pushButton(false, at.x + at.w / 2, at.y + at.h / 2);
            pressed_ = Clock::now();
        } else if (previewMs >= 0 && playMs < 0 && front == kPlayScreen && newFrame) {
            playMs = msSince(pressed_);
            game_.ui->screens.pop(preview_);
        } else if (msSince(chosen_) > 60000) {
            game_.ui->screens.pop(preview_);
        }
    }

    double previewMs = -1;
    double playMs = -1;

private:
    std::string screenInFront() const
    {
        if (auto* dialog = dynamic_cast<IniBasedDialog*>(game_.ui->topModal()))
            return dialog->sectionName;
        if (!game_.ui->children.empty() && dynamic_cast<GameDialog*>(game_.ui->children.back()))
            return kPlayScreen;
        return {};
    }

    static void pushButton(bool down, int x, int y)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        SDL_PushEvent(&event);
    }

    Game& game_;
    Screen* preview_;
    Clock::time_point chosen_;
    Clock::time_point pressed_;
    long long presentedBefore_ = -1;
};

void gameOnACameraPhoto(benchmark::State& state)
{
    Game& g = theGame();
    for (auto _ : state) {
        auto preview = std::make_unique<PreviewScreen>(*g.flow, g.photo);
        StartWatch watch(g, preview.get());
        g.game->drawListener = &watch;
        g.ui->screens.push(std::move(preview));
        g.game->run();
        g.game->drawListener = nullptr;
        if (watch.playMs < 0) {
            state.SkipWithError("the play screen never showed");
            break;
        }
        state.SetIterationTime(watch.playMs / 1000.0);
        state.counters["preview_ms"] = watch.previewMs;
        state.counters["play_ms"] = watch.playMs;
    }
}
BENCHMARK(gameOnACameraPhoto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
