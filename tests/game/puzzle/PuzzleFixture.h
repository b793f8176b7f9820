#pragma once

#include "GameFixture.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

/// The pixels of a surface as 0xRRGGBB, row by row, read under one lock.
struct Pixels {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * w + x]; }
};

inline Pixels readPixels(SDL_Surface* surface)
{
    Pixels pixels;
    if (!surface)
        return pixels;
    pixels.w = surface->w;
    pixels.h = surface->h;
    SurfaceLock lock(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(readPixel(surface, x, y), surface->format, &r, &g, &b);
            pixels.rgb.push_back(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
        }
    return pixels;
}

/// The pixels of a texture of the SDL display; empty for an unknown id.
inline Pixels texturePixels(int textureId)
{
    const TextureInfo* texture = SDLDisplay::findTexture(textureId);
    return readPixels(texture ? texture->surface : nullptr);
}

/// True when each of the three components differs by at most tolerance.
inline bool nearColour(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

/// colour laid over base with alpha, one component at a time.
inline std::uint32_t blend(std::uint32_t base, std::uint32_t colour, int alpha)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int b = int((base >> shift) & 0xff);
        const int c = int((colour >> shift) & 0xff);
        result |= std::uint32_t(b + (c - b) * alpha / 255) << shift;
    }
    return result;
}

/// The game object with a package of test pictures. The picture images are
/// gradients that differ at every pixel: red grows to the right, green
/// downwards, and blue with the position inside each 50 x 50 square, so
/// every square is lopsided and shows which way it was turned.
class PuzzleFixture : public GameFixture {
protected:
    static constexpr const char* kPng = "images\\Test.png";
    static constexpr const char* kJpeg = "images\\Test.jpg";
    /// The test picture at 1600 x 1200.
    static constexpr const char* kDensePng = "images\\Dense.png";
    /// A picture as the shipped packages hold it: 400 x 300, with its
    /// 1600 x 1200 variant beside it.
    static constexpr const char* kShippedPng = "images\\Shipped.png";
    static constexpr const char* kShippedVariantPng = "images\\Shipped@4x.png";

    static std::uint32_t pictureColour(int x, int y)
    {
        const std::uint32_t r = x * 5 / 8;
        const std::uint32_t g = y * 5 / 6;
        const std::uint32_t b = 100 + x % 50 + (y % 50) / 2;
        return r << 16 | g << 8 | b;
    }

    static SDL_Surface* pictureSurface(int w, int h)
    {
        SDL_Surface* image = makeRgbSurface(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                putPixel(image, x, y, pictureColour(x, y) << 8 | 0xff);
        return image;
    }

    static std::string picturePng(int w, int h)
    {
        SDL_Surface* image = pictureSurface(w, h);
        std::string png = encodePng(image, false);
        SDL_FreeSurface(image);
        return png;
    }

    /// The w x h picture drawn at factor pixels per picture pixel: what
    /// picturePng(w, h) shows, factor times as dense.
    static std::string densePicturePng(int w, int h, int factor)
    {
        SDL_Surface* image = makeRgbSurface(w * factor, h * factor);
        for (int y = 0; y < h * factor; ++y)
            for (int x = 0; x < w * factor; ++x)
                putPixel(image, x, y, pictureColour(x / factor, y / factor) << 8 | 0xff);
        std::string png = encodePng(image, false);
        SDL_FreeSurface(image);
        return png;
    }
    static std::string pictureJpeg(int w, int h)
    {
        SDL_Surface* image = pictureSurface(w, h);
        std::string jpeg = encodeJpeg(image, 95);
        SDL_FreeSurface(image);
        return jpeg;
    }

    /// Writes the package (before any resource lookup), then starts the game.
    void SetUp() override
    {
        // The 1600 x 1200 pictures are made once per run: they take a while.
        static const std::string dense = densePicturePng(400, 300, 4);
        writePackage({{kPng, picturePng(400, 300)},
                      {kDensePng, dense},
                      {kShippedPng, picturePng(400, 300)},
                      {kShippedVariantPng, dense},
                      {kJpeg, pictureJpeg(400, 300)},
                      {"Nature\\Sunset.final.jpg", pictureJpeg(400, 300)},
                      {"images\\Short.png", picturePng(400, 280)},
                      {"images\\Square.png", picturePng(300, 300)},
                      {"images\\Large.jpg", pictureJpeg(640, 480)},
                      {"images\\Broken.png", "this is not an image"}});
        GameFixture::SetUp();
    }
};

} // namespace testing_support
