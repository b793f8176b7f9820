// A player's photo on its way to the board and the browser: a 4000 x 3000
// camera JPEG decoded, turned upright, fitted to 400 x 300 and shrunk to its
// 100 x 75 thumbnail, or fitted from its embedded copy; fitted to the board's
// 1600 x 1200; against SDL_image decoding the same bytes alone. The photos
// (BenchPhotos.h): 0 the fine-noise worst case, 1 a camera-like scene.

#include "BenchPhotos.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const int kPhotoWidth = 4000;
const int kPhotoHeight = 3000;

// Both photos are encoded on the first call, whichever kind is asked for, and kept until the
// process ends. The benchmarks therefore fetch their reference before the timed loop, which keeps
// the encoding out of the figures. Kind 0 gives the noise; any other value gives the camera scene.
const std::string& photoJpeg(int kind)
{
    static const std::string fineNoise = bench_photos::fineNoiseJpeg(kPhotoWidth, kPhotoHeight, 0);
    static const std::string camera = bench_photos::cameraJpeg(kPhotoWidth, kPhotoHeight, 0);
    return kind == 0 ? fineNoise : camera;
}

void describe(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "fine noise" : "camera-like");
    // Megabytes here are millions of bytes, not 1024 x 1024.
    state.counters["file_mb"] = static_cast<double>(photoJpeg(static_cast<int>(state.range(0))).size()) / 1e6;
}

void BM_DecodeWithSdlImage(benchmark::State& state)
{
    const std::string& jpeg = photoJpeg(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The closing 1 has IMG_Load_RW free the RWops itself, so no iteration leaves one behind.
        // The RWops only reads the string's bytes, which photoJpeg keeps alive.
        SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(jpeg.data(), static_cast<int>(jpeg.size())), 1);
        benchmark::DoNotOptimize(decoded);
        SDL_FreeSurface(decoded);
    }
    describe(state);
}
// With real time, the wall clock sets both the rates and the number of iterations, so work done on
// other threads would count too.
BENCHMARK(BM_DecodeWithSdlImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitToBoardAndMakeThumbnail(benchmark::State& state)
{
    const std::string& jpeg = photoJpeg(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SDL_Surface* fitted = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo.jpg", 400, 300);
        // A quarter of 400 x 300 is 100 x 75, the size checked next. A failed decode leaves both
        // pointers null, which SDL_FreeSurface ignores, so the frees below need no test.
        SDL_Surface* thumbnail = fitted ? zoomWithinLimits(fitted, 0.25, 0.25, SMOOTHING_ON) : nullptr;
        if (!thumbnail || thumbnail->w != 100 || thumbnail->h != 75)
            state.SkipWithError("the photo was not fitted");
        SDL_FreeSurface(thumbnail);
        SDL_FreeSurface(fitted);
    }
    describe(state);
}
BENCHMARK(BM_FitToBoardAndMakeThumbnail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailFromTheEmbeddedCopy(benchmark::State& state)
{
    // The kind is fixed at 1 because this benchmark is registered without an Arg. For the same
    // reason it must not call describe, which reads range(0).
    const std::string& jpeg = photoJpeg(1);
    // Only the file's first kHeaderBytes bytes are handed over, or the whole file when it is
    // shorter.
    const std::size_t start = std::min<std::size_t>(jpeg.size(), ImageGate::kHeaderBytes);
    for (auto _ : state) {
        SDL_Surface* thumbnail = fitExifThumbnail(reinterpret_cast<const unsigned char*>(jpeg.data()), start,
                                                  kPhotoWidth, kPhotoHeight, 100, 75);
        if (!thumbnail || thumbnail->w != 100 || thumbnail->h != 75)
            state.SkipWithError("the copy was not fitted");
        SDL_FreeSurface(thumbnail);
    }
}
BENCHMARK(BM_ThumbnailFromTheEmbeddedCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitToTheBoard(benchmark::State& state)
{
    const std::string& jpeg = photoJpeg(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // 1600 x 1200 keeps the photo's 4:3 shape at 0.4 of its size. Only a null result counts as
        // a failure here; the dimensions are not checked.
        SDL_Surface* fitted = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo.jpg", 1600, 1200);
        if (!fitted)
            state.SkipWithError("the photo was not fitted");
        SDL_FreeSurface(fitted);
    }
    describe(state);
}
BENCHMARK(BM_FitToTheBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
