// A page of twelve 4000 x 3000 JPEGs in a photo folder, shown by the real
// main menu on the game's packed data and the dummy video driver, with the
// real clock: how long the page takes until every thumbnail is drawn,
// uncached (the cache folder emptied before each run) and cached (made in an
// earlier run), for camera photos with their embedded thumbnails, the same
// photos without (as some editors write them) and the fine-noise worst case
// (BenchPhotos.h); the CPU time the whole process spends per photo, the longest
// gap between two presented frames while the pointer moves over the menu the
// whole time (a step every 8 ms, as a mouse reports), and the
// peak resident memory during the run.

#include "BenchGame.h"
#include "BenchPhotos.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/FrameWait.h"
#include "Core/Loop/ZK_Game.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/DialogScreen.h"
#include "UI/List.h"
#include "UI/ModalFrameListener.h"
#include "UI/ScreenStack.h"
#include "UI/UISystem.h"
#include "game/app/StartUp.h"
#include "game/library/BrowserItem.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/PhotoFolders.h"
#include "game/library/PictureBrowser.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int kPhotos = 12;
const int kPhotoWidth = 4000;
const int kPhotoHeight = 3000;

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The photo folders of kPhotos photos each (BenchPhotos.h).
struct Folder {
    const char* name;
    std::string (*photo)(int seed);
};
const Folder kFolders[] = {
    {"Camera", [](int seed) { return bench_photos::cameraJpeg(kPhotoWidth, kPhotoHeight, seed); }},
    {"Edited", [](int seed) { return bench_photos::cameraJpeg(kPhotoWidth, kPhotoHeight, seed, false); }},
    {"Noise", [](int seed) { return bench_photos::fineNoiseJpeg(kPhotoWidth, kPhotoHeight, seed); }},
};

/// The game started as start-up starts it, in a working folder of its own
/// with the photo folders of kFolders.
struct Game : bench_game::BenchGame {
    Game() : BenchGame({"pixaroon-page-fill-bench", false, false})
    {
        for (const Folder& kind : kFolders) {
            const fs::path photos = fs::path(playerPicturesFolder()) / kind.name;
            fs::create_directories(photos);
            for (int i = 0; i < kPhotos; ++i) {
                std::ofstream out(photos / ("IMG_" + std::to_string(1000 + i) + ".jpg"), std::ios::binary);
                out << kind.photo(i);
            }
        }
        startMenu();
    }

    /// Shows the named folder's photos in the menu's browser.
    void choose(const char* name)
    {
        List& packages = *menu->packageList;
        for (std::size_t i = 0; i < packages.items.size(); ++i)
            if (packages.items[i].text == name)
                packages.setSelected(static_cast<int>(i));
    }
};

Game& theGame()
{
    static auto* shared = new Game;
    return *shared;
}

/// Wakes the frame loop every 8 ms, as a mouse's motion reports would; each
/// frame then moves the pointer on (SDL_WarpMouse belongs to the main thread).
class PointerClock {
public:
    PointerClock()
        : thread_([this] {
              while (!stop_) {
                  FrameWait::wake();
                  std::this_thread::sleep_for(std::chrono::milliseconds(8));
              }
          })
    {
    }
    ~PointerClock()
    {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// Ends the menu's run once every picture of the page has its thumbnail,
/// noting the time, the longest gap between presented frames and the peak
/// resident memory.
class UntilPageFilled : public ModalFrameListener {
public:
    UntilPageFilled(Game& game) : game_(game), start_(Clock::now()), lastFrame_(start_) {}
    void modalFrame(int) override
    {
        const Clock::time_point now = Clock::now();
        if (now - lastStep_ >= std::chrono::milliseconds(8)) {
            lastStep_ = now;
            ++step_;
            SDL_WarpMouse(static_cast<Uint16>(100 + (step_ * 7) % 440),
                          static_cast<Uint16>(100 + (step_ * 3) % 280));
        }
        const long long presented = game_.game->display->presentedFrames;
        if (presented != presentedBefore_) {
            longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - lastFrame_).count());
            lastFrame_ = now;
            presentedBefore_ = presented;
        }
        peakMb = std::max(peakMb, residentMb());
        const PictureBrowser& browser = *game_.menu->browser;
        const int shown = std::min(browser.pictureCount(), browser.picturesPerPage());
        int made = 0;
        for (int i = 0; i < shown; ++i)
            made += browser.items[i]->hasThumbnail() ? 1 : 0;
        if (made == shown || now - start_ > std::chrono::seconds(60)) {
            fillMs = std::chrono::duration<double, std::milli>(now - start_).count();
            game_.menu->endModal(0);
        }
    }

    double fillMs = 0;
    double longestGapMs = 0;
    double peakMb = 0;

private:
    Game& game_;
    Clock::time_point start_;
    Clock::time_point lastFrame_;
    long long presentedBefore_ = -1;
    int step_ = 0;
    Clock::time_point lastStep_;
};

void fillPage(benchmark::State& state, const char* folder, bool cached)
{
    Game& g = theGame();
    g.choose(folder);
    g.menu->show();
    const std::string cache = "cache";
    if (cached) {
        // One run makes the cache files.
        UntilPageFilled first(g);
        g.ui->screens.push(std::make_unique<DialogScreen>(*g.menu, DialogScreen::Completion(), &first));
        g.game->run();
    }
    for (auto _ : state) {
        if (!cached)
            fs::remove_all(cache);
        PointerClock pointer;
        const double cpu = processCpuSeconds();
        UntilPageFilled filled(g);
        g.ui->screens.push(std::make_unique<DialogScreen>(*g.menu, DialogScreen::Completion(), &filled));
        g.game->run();
        state.SetIterationTime(filled.fillMs / 1000.0);
        state.counters["fill_ms"] = filled.fillMs;
        state.counters["cpu_ms_per_photo"] = (processCpuSeconds() - cpu) * 1000.0 / kPhotos;
        state.counters["longest_frame_gap_ms"] = filled.longestGapMs;
        state.counters["peak_resident_mb"] = filled.peakMb;
    }
    g.menu->hide();
}

void uncachedPageOfCameraPhotos(benchmark::State& state)
{
    fillPage(state, "Camera", false);
}
BENCHMARK(uncachedPageOfCameraPhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void uncachedPageOfEditedPhotos(benchmark::State& state)
{
    fillPage(state, "Edited", false);
}
BENCHMARK(uncachedPageOfEditedPhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void uncachedPageOfNoisePhotos(benchmark::State& state)
{
    fillPage(state, "Noise", false);
}
BENCHMARK(uncachedPageOfNoisePhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void cachedPageOfCameraPhotos(benchmark::State& state)
{
    fillPage(state, "Camera", true);
}
BENCHMARK(cachedPageOfCameraPhotos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
