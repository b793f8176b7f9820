// Drawing a line of text with a bitmap font: every label and button draws
// text this way each time it repaints.

#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/Font.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kFontFile = "bench_font.bmp";
const int kGlyphWidth = 8;
const int kGlyphHeight = 16;
const int kGlyphCount = 94;

// An SFont image of 94 glyphs, 8 x 16 each, one marker column before each.
void writeFontImage()
{
    // 94 cells of 9 columns plus one closing marker column: 94 * 9 + 1 = 847.
    const int width = kGlyphCount * (kGlyphWidth + 1) + 1;
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, width, kGlyphHeight, 32, 0xff0000,
                                              0x00ff00, 0x0000ff, 0);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 0, 0, 0));
    const Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    const Uint32 ink = SDL_MapRGB(image->format, 255, 255, 255);
    // One pass more than there are glyphs: the last, at x = 846, draws only the marker that closes
    // glyph 93.
    for (int glyph = 0; glyph <= kGlyphCount; ++glyph) {
        const int x = glyph * (kGlyphWidth + 1);
        SDL_Rect markerPixel = {static_cast<Sint16>(x), 0, 1, 1};
        SDL_FillRect(image, &markerPixel, marker);
        if (glyph < kGlyphCount) {
            // The glyph's cell spans x + 1 to x + 8; the stroke fills columns x + 2 to x + 5 and
            // rows 3 to 12, clear of the marker row at the top.
            SDL_Rect stroke = {static_cast<Sint16>(x + 2), 3, 4, 10};
            SDL_FillRect(image, &stroke, ink);
        }
    }
    SDL_SaveBMP(image, kFontFile);
    SDL_FreeSurface(image);
}

void drawTextLine(benchmark::State& state)
{
    // This must come before SDL_Init, which picks the driver. The final 0 keeps a driver already
    // set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    MaintLog::get(kMaintenanceLogName).mask = 0;
    SDL_Init(SDL_INIT_VIDEO);
    Display* display = Display::create(640, 480, 32, Display::kSDLDisplayType, 0);
    writeFontImage();
    {
        // The inner block destroys the font before the display is deleted and SDL shuts down.
        Font font(kFontFile);
        const std::string line = "The quick brown fox jumps over the lazy dog: 0123456789 ?!.;";
        for (auto _ : state)
            benchmark::DoNotOptimize(font.drawText(display, line, 10, 100, false));
        // Items are characters, 60 for each draw, so items_per_second reads as characters per
        // second.
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(line.size()));
        state.counters["characters"] = static_cast<double>(line.size());
    }
    std::remove(kFontFile);
    delete display;
    SDL_Quit();
}
BENCHMARK(drawTextLine);

} // namespace
