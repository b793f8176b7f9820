// A player's photo on its way to the board and the browser: a 4000 x 3000
// camera JPEG decoded, turned upright, fitted to 400 x 300 and shrunk to its
// 100 x 75 thumbnail, against SDL_image decoding the same bytes alone.

#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"
#include "JpegEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const int kPhotoWidth = 4000;
const int kPhotoHeight = 3000;

/// A camera-sized JPEG with detail everywhere (smooth gradients under a fine
/// pattern), so that decoding costs what a real photo costs.
const std::string& photoJpeg()
{
    static const std::string jpeg = [] {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
        std::size_t at = 0;
        for (int y = 0; y < kPhotoHeight; ++y)
            for (int x = 0; x < kPhotoWidth; ++x) {
                const int detail = ((x * 7) ^ (y * 13)) & 31;
                pixels[at++] = static_cast<std::uint8_t>(x * 200 / kPhotoWidth + detail);
                pixels[at++] = static_cast<std::uint8_t>(y * 200 / kPhotoHeight + detail);
                pixels[at++] = static_cast<std::uint8_t>((x + y) * 100 / kPhotoWidth + detail);
            }
        return encodeJpeg(kPhotoWidth, kPhotoHeight, 3, pixels, 90);
    }();
    return jpeg;
}

void BM_DecodeWithSdlImage(benchmark::State& state)
{
    const std::string& jpeg = photoJpeg();
    for (auto _ : state) {
        SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(jpeg.data(), static_cast<int>(jpeg.size())), 1);
        benchmark::DoNotOptimize(decoded);
        SDL_FreeSurface(decoded);
    }
}
BENCHMARK(BM_DecodeWithSdlImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitToBoardAndMakeThumbnail(benchmark::State& state)
{
    const std::string& jpeg = photoJpeg();
    for (auto _ : state) {
        SDL_Surface* fitted = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo.jpg", 400, 300);
        SDL_Surface* thumbnail = fitted ? zoomWithinLimits(fitted, 0.25, 0.25, SMOOTHING_ON) : nullptr;
        if (!thumbnail || thumbnail->w != 100 || thumbnail->h != 75)
            state.SkipWithError("the photo was not fitted");
        SDL_FreeSurface(thumbnail);
        SDL_FreeSurface(fitted);
    }
}
BENCHMARK(BM_FitToBoardAndMakeThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
