/*
 * Turns encoded image bytes into an RGBA pixel grid that tests can compare, and measures how far
 * two areas of such grids differ. SDL_image decodes the bytes to a surface, whose size, depth and
 * byte count are recorded before a converted copy supplies the pixels. Reading from a path goes
 * through the same decoding of bytes in memory. A failed decode yields a result whose valid flag
 * is still false.
 */
#include "DecodedImage.h"

#include "TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

DecodedImage decodeImage(const std::string& bytes)
{
    DecodedImage out;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!surface)
        return out;
    // This one-pixel surface only lends its pixel format: red lies in the lowest byte and alpha in
    // the highest, which the shifts below rely on.
    SDL_Surface* format = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
    SDL_Surface* rgba = SDL_ConvertSurface(surface, format->format, SDL_SWSURFACE);
    out.width = surface->w;
    out.height = surface->h;
    out.bitsPerPixel = surface->format->BitsPerPixel;
    out.decodedBytes = surface->pitch * surface->h;
    if (rgba) {
        out.pixels = Image(rgba->w, rgba->h);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < rgba->w; ++x)
                out.pixels.setPixel(x, y,
                                    Colour{static_cast<std::uint8_t>(row[x]), static_cast<std::uint8_t>(row[x] >> 8),
                                           static_cast<std::uint8_t>(row[x] >> 16),
                                           static_cast<std::uint8_t>(row[x] >> 24)});
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        out.valid = true;
    }
    SDL_FreeSurface(format);
    SDL_FreeSurface(surface);
    return out;
}

DecodedImage decodeImageFile(const std::string& path)
{
    return decodeImage(testing_support::readFile(path));
}

double meanDifference(const Image& a, int ax, int ay, const Image& b, int bx, int by, int w, int h)
{
    long sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Colour p = a.pixel(ax + x, ay + y), q = b.pixel(bx + x, by + y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    // Alpha is left out, and the area must not be empty. Two pixels with a single channel off by 6
    // give 6 / (3 * 2 * 1) = 1.0.
    return static_cast<double>(sum) / (3.0 * w * h);
}
