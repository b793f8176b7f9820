// Decoding a 400 x 300 picture as the game did before the image gate (SDL_image
// guessing the type) and through the gate (signature, header and chunk checks,
// then the format's own loader), for a JPEG and a PNG. Compare the medians:
//   image_gate_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// refuseAnOversizedFile loads a sparse 1.9 GB "big.jpg": the gate refuses it
// by its size before reading, so the load costs microseconds, not a stall.

#include "Graphics/ImageGate.h"
#include "JpegEncoder.h"
#include "PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const int kWidth = 400;
const int kHeight = 300;

// A photo-like picture: smooth colour gradients with fine noise, so both
// encoders produce files of a realistic size.
std::vector<std::uint8_t> picturePixels()
{
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kWidth * kHeight * 3);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>((noise >> 16) % 24) - 12;
            const double wave = std::sin(x * 0.031) * std::cos(y * 0.047);
            const int r = static_cast<int>(120 + 90 * wave) + grain;
            const int g = static_cast<int>(80 + 0.4 * y) + grain;
            const int b = static_cast<int>(60 + 0.35 * x) - grain;
            for (int channel : {r, g, b})
                pixels.push_back(static_cast<std::uint8_t>(channel < 0 ? 0 : channel > 255 ? 255 : channel));
        }
    }
    return pixels;
}

const std::string& pictureFile(bool png)
{
    static const std::string jpeg = encodeJpeg(kWidth, kHeight, 3, picturePixels(), 90);
    static const std::string pngFile = encodePng(kWidth, kHeight, 3, picturePixels());
    return png ? pngFile : jpeg;
}

void decodeGuessingTheType(benchmark::State& state)
{
    const std::string& file = pictureFile(state.range(0) == 1);
    for (auto _ : state) {
        SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        SDL_Surface* surface = IMG_Load_RW(stream, 1);
        if (!surface)
            state.SkipWithError("the picture does not decode");
        SDL_FreeSurface(surface);
    }
    state.SetLabel(state.range(0) == 1 ? "PNG" : "JPEG");
}

void decodeThroughTheGate(benchmark::State& state)
{
    const std::string& file = pictureFile(state.range(0) == 1);
    for (auto _ : state) {
        ImageGate::Result result = ImageGate::decode(file.data(), file.size(), "picture");
        if (!result.surface)
            state.SkipWithError("the gate refuses the picture");
        SDL_FreeSurface(result.surface);
    }
    state.SetLabel(state.range(0) == 1 ? "PNG" : "JPEG");
}

void refuseAnOversizedFile(benchmark::State& state)
{
    const char* const path = "big.jpg";
    std::FILE* file = std::fopen(path, "wb");
    if (!file || ::ftruncate(::fileno(file), static_cast<off_t>(1900) << 20) != 0) {
        state.SkipWithError("no sparse file");
        if (file)
            std::fclose(file);
        return;
    }
    std::fclose(file);
    for (auto _ : state) {
        ImageGate::Result result = ImageGate::load(path);
        if (result.surface || result.refusal != ImageRefusal::FileTooLarge)
            state.SkipWithError("the file was not refused by its size");
        SDL_FreeSurface(result.surface);
    }
    std::remove(path);
}

BENCHMARK(decodeGuessingTheType)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(decodeThroughTheGate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(refuseAnOversizedFile)->Unit(benchmark::kMicrosecond);

} // namespace
