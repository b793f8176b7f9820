/*
 * Draws small SDL surfaces pixel by pixel and turns them into PNG, JPEG or BMP bytes held in
 * strings. Colours travel as 0xRRGGBBAA whatever the surface's own layout: putPixel maps them into
 * the surface format and pixelAt maps them back. The PNG and JPEG paths flatten a surface through
 * componentRows before calling the global encoders, while BMP goes through SDL's writer. Functions
 * that return a surface hand it to the caller to free; those that return a string free their own.
 */
#include "ImageFiles.h"

#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"

#include "JpegEncoder.h"
#include "PngEncoder.h"

#include <cstdint>
#include <vector>

namespace testing_support {

namespace {

// Rows of 8-bit components, RGB or RGBA.
std::vector<std::uint8_t> componentRows(SDL_Surface* surface, bool withAlpha)
{
    const int channels = withAlpha ? 4 : 3;
    // The rows are packed without the surface's pitch padding. Width is widened first so that the
    // whole product is computed in size_t.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(surface->w) * surface->h * channels);
    std::size_t at = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 colour = pixelAt(surface, x, y);
            rows[at++] = static_cast<std::uint8_t>(colour >> 24);
            rows[at++] = static_cast<std::uint8_t>(colour >> 16);
            rows[at++] = static_cast<std::uint8_t>(colour >> 8);
            if (withAlpha)
                rows[at++] = static_cast<std::uint8_t>(colour);
        }
    }
    return rows;
}

} // namespace

SDL_Surface* makeRgbaSurface(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                0xff000000);
}

SDL_Surface* makeRgbSurface(int width, int height)
{
    // With an alpha mask of 0, SDL drops the alpha given to putPixel and reports 255 when the
    // pixel is read back.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                0);
}

void putPixel(SDL_Surface* surface, int x, int y, Uint32 colour)
{
    SurfaceLock lock(surface);
    // SDL_MapRGBA takes 8-bit components, so each shifted value is cut to its low byte: 0x0A141EFF
    // >> 16 is 0x0A14, which passes as 0x14.
    writePixel(surface, x, y,
               SDL_MapRGBA(surface->format, colour >> 24, colour >> 16, colour >> 8, colour));
}

SDL_Surface* makeTwoEdgedPicture()
{
    SDL_Surface* picture = makeRgbSurface(10, 6);
    fillPixels(picture, 0, 0, 10, 6, rgba(250, 250, 250));
    for (int x = 0; x < 10; ++x) {
        putPixel(picture, x, 0, rgba(40, 80, 120));
        putPixel(picture, x, 5, rgba(60, 100, 140));
    }
    // Rows 0 and 5 are skipped so the corners keep the colours of the top and bottom rows. Each
    // edge colour then covers 10 + 4 = 14 pixels, which puts the average exactly halfway between
    // them.
    for (int y = 1; y < 5; ++y) {
        putPixel(picture, 0, y, rgba(40, 80, 120));
        putPixel(picture, 9, y, rgba(60, 100, 140));
    }
    return picture;
}

Uint32 pixelAt(SDL_Surface* surface, int x, int y)
{
    SurfaceLock lock(surface);
    Uint8 r, g, b, a;
    SDL_GetRGBA(readPixel(surface, x, y), surface->format, &r, &g, &b, &a);
    return rgba(r, g, b, a);
}

void fillPixels(SDL_Surface* surface, int x, int y, int w, int h, Uint32 colour)
{
    // The right and bottom bounds are exclusive, and a width or height of zero draws nothing.
    // Nothing is clipped, so the rectangle must lie within the surface.
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            putPixel(surface, column, row, colour);
}

std::string encodePng(SDL_Surface* surface, bool withAlpha)
{
    // The leading :: is needed because this function hides the global encoder of the same name.
    return ::encodePng(surface->w, surface->h, withAlpha ? 4 : 3, componentRows(surface, withAlpha));
}

std::string encodeJpeg(SDL_Surface* surface, int quality)
{
    return ::encodeJpeg(surface->w, surface->h, 3, componentRows(surface, false), quality);
}

std::string encodeBmp(SDL_Surface* surface)
{
    // Four bytes per pixel plus 1024 for headers; the memory stream cannot grow beyond this.
    std::vector<char> buffer(1024 + static_cast<std::size_t>(surface->w) * surface->h * 4);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open after saving, so its position can still be read as the file's
    // length. A failure gives an empty string.
    if (!stream || SDL_SaveBMP_RW(surface, stream, 0) != 0) {
        if (stream)
            SDL_RWclose(stream);
        return {};
    }
    const int size = SDL_RWtell(stream);
    SDL_RWclose(stream);
    return std::string(buffer.data(), size);
}

std::string withExifOrientation(const std::string& jpeg, int orientation, bool bigEndian)
{
    std::string tiff;
    auto put16 = [&](unsigned value) {
        const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xff);
        tiff += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    auto put32 = [&](unsigned value) {
        put16(bigEndian ? value >> 16 : value & 0xffff);
        put16(bigEndian ? value & 0xffff : value >> 16);
    };
    tiff += bigEndian ? "MM" : "II";
    put16(42);
    put32(8);
    put16(1);
    put16(0x0112);
    put16(3);
    put32(1);
    put16(static_cast<unsigned>(orientation));
    // The value field is four bytes wide and a 16-bit value fills its first half, so two zero
    // bytes pad it in either byte order.
    put16(0);
    put32(0);
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes: 26 bytes of TIFF data and 6 of prefix give
    // 34.
    const std::size_t length = payload.size() + 2;
    const std::string segment = std::string{'\xff', '\xe1', static_cast<char>(length >> 8),
                                            static_cast<char>(length & 0xff)} +
                                payload;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string photoFile(const std::string& fileName, int width, int height, Uint32 background, Uint32 centre)
{
    SDL_Surface* image = makeRgbSurface(width, height);
    fillPixels(image, 0, 0, width, height, background);
    fillPixels(image, width * 3 / 8, height * 3 / 8, width / 4, height / 4, centre);
    auto endsWith = [&](const char* ending) {
        const std::string tail = ending;
        // The size check keeps the subtraction from wrapping on short names. The match is
        // case-sensitive, so ".PNG" falls through to JPEG.
        return fileName.size() >= tail.size() && fileName.compare(fileName.size() - tail.size(), tail.size(), tail) == 0;
    };
    const std::string bytes = endsWith(".png")   ? encodePng(image, false)
                              : endsWith(".bmp") ? encodeBmp(image)
                                                 : encodeJpeg(image, 92);
    SDL_FreeSurface(image);
    return bytes;
}

std::string solidPng(int width, int height, Uint32 colour, bool withAlpha)
{
    SDL_Surface* surface = withAlpha ? makeRgbaSurface(width, height) : makeRgbSurface(width, height);
    fillPixels(surface, 0, 0, width, height, colour);
    std::string png = encodePng(surface, withAlpha);
    SDL_FreeSurface(surface);
    return png;
}

} // namespace testing_support
