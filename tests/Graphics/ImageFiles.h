#pragma once

#include <SDL.h>

#include <string>

// Test images made with SDL and encoded with the image libraries, so that
// tests read real files of each format the game loads.
namespace testing_support {

/// Packs r, g, b and a into 0xRRGGBBAA, the form the pixel helpers use.
constexpr Uint32 rgba(Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255)
{
    return Uint32(r) << 24 | Uint32(g) << 16 | Uint32(b) << 8 | a;
}

/// A 32-bit software surface with an alpha channel, all transparent black.
SDL_Surface* makeRgbaSurface(int width, int height);
/// A 32-bit software surface without an alpha channel, all black.
SDL_Surface* makeRgbSurface(int width, int height);

/// Sets or reads one pixel as 0xRRGGBBAA, locking the surface as needed.
void putPixel(SDL_Surface* surface, int x, int y, Uint32 colour);
Uint32 pixelAt(SDL_Surface* surface, int x, int y);
/// Fills the rectangle (x, y, w, h) with one colour.
void fillPixels(SDL_Surface* surface, int x, int y, int w, int h, Uint32 colour);

/// A 10 x 6 picture whose top row and left column are (40, 80, 120), whose
/// bottom row and right column are (60, 100, 140) and whose middle is near
/// white: the average of its edges is (50, 90, 130).
SDL_Surface* makeTwoEdgedPicture();

/// The surface as a PNG file (RGBA when withAlpha, else RGB).
std::string encodePng(SDL_Surface* surface, bool withAlpha);
/// The surface as a baseline JPEG file.
std::string encodeJpeg(SDL_Surface* surface, int quality);
/// The surface as SDL writes it to a BMP file.
std::string encodeBmp(SDL_Surface* surface);

/// The JPEG with an EXIF block right after its start marker whose first
/// directory holds only the orientation tag, written in big-endian ("MM")
/// or little-endian ("II") byte order, as cameras write it.
std::string withExifOrientation(const std::string& jpeg, int orientation, bool bigEndian = false);

/// A photo file of width x height in the background colour with a patch of
/// the centre colour (both rgba values) over its middle, w/4 x h/4 from
/// (3w/8, 3h/8), in the format fileName ends in: ".png", ".bmp", or else a
/// JPEG of quality 92.
std::string photoFile(const std::string& fileName, int width, int height, Uint32 background, Uint32 centre);

/// A PNG of width x height pixels of one colour (an rgba value), with an
/// alpha channel when withAlpha.
std::string solidPng(int width, int height, Uint32 colour, bool withAlpha = false);

/// The rgba value of an opaque colour written 0xRRGGBB.
constexpr Uint32 rgbaFromRgb(Uint32 rgb)
{
    return rgb << 8 | 0xff;
}

} // namespace testing_support
