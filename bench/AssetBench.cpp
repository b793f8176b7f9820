// Fetching the frame of a loaded skin through its handle: every widget does
// this each time it paints, so it is the cost of the skin cache per draw.

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const char* const kFrameFile = "bench_skin.bmp";
const char* const kAssetsFile = "bench_assets.ini";

void writeFrameImage()
{
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 100, 40, 32, 0xff0000, 0x00ff00,
                                              0x0000ff, 0);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 40, 90, 200));
    SDL_SaveBMP(image, kFrameFile);
    SDL_FreeSurface(image);
}

// skins assets, each of three frames of the same image.
void writeAssets(int skins)
{
    std::ofstream file(kAssetsFile);
    for (int i = 0; i < skins; ++i)
        file << "[skn_" << i << "]\nType = Skin\nFrames = 3\nFPS = 10\nFrame01 = " << kFrameFile
             << "\nFrame02 = " << kFrameFile << "\nFrame03 = " << kFrameFile << "\n";
}

// Argument: how many skins the cache holds loaded; the measured handle's
// skin is the least recently used of them when the loop starts.
void currentTextureOfLoadedSkin(benchmark::State& state)
{
    const int skins = static_cast<int>(state.range(0));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    MaintLog::get(kMaintenanceLogName).mask = 0;
    SDL_Init(SDL_INIT_VIDEO);
    Display* display = Display::create(640, 480, 32, Display::kSDLDisplayType, 0);
    writeFrameImage();
    writeAssets(skins);
    {
        IniFile assets(kAssetsFile);
        assets.load();
        AssetManager manager(assets, display);
        SharedSkinHandle handle = manager.getSkin("skn_0", true);
        for (int i = 1; i < skins; ++i)
            manager.getSkin("skn_" + std::to_string(i), true);
        for (auto _ : state)
            benchmark::DoNotOptimize(handle.currentTexture());
        state.counters["loaded"] = static_cast<double>(manager.skinCache().recentlyUsed().size());
    }
    std::remove(kFrameFile);
    std::remove(kAssetsFile);
    delete display;
    SDL_Quit();
}
BENCHMARK(currentTextureOfLoadedSkin)->Arg(1)->Arg(32)->Arg(256);

} // namespace
