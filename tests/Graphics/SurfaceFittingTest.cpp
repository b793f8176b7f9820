#include "Graphics/SurfaceFitting.h"

#include "ImageFiles.h"
#include "PngEncoder.h"
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {
namespace {

const Uint32 kRed = rgba(220, 30, 30);
const Uint32 kBlue = rgba(30, 30, 220);
const Uint32 kGreen = rgba(30, 220, 30);

/// The letters of a 32-bit surface's pixels, row by row ("ab/cd"), each
/// colour named by its index in palette.
std::string layoutOf(SDL_Surface* surface, const std::vector<Uint32>& palette)
{
    std::string layout;
    for (int y = 0; y < surface->h; ++y) {
        if (y > 0)
            layout += '/';
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 colour = pixelAt(surface, x, y);
            char letter = '?';
            for (std::size_t i = 0; i < palette.size(); ++i)
                if (palette[i] == colour)
                    letter = static_cast<char>('a' + i);
            layout += letter;
        }
    }
    return layout;
}

bool near(Uint32 a, Uint32 b, int tolerance = 12)
{
    for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

/// A w x h photo whose centred part of aspect 4:3 is red on its left half
/// and blue on its right half; the strips outside that part are green.
SDL_Surface* framedPhoto(int w, int h)
{
    SDL_Surface* photo = makeRgbSurface(w, h);
    fillPixels(photo, 0, 0, w, h, kGreen);
    int partW = w, partH = h;
    if (w * 3 > h * 4)
        partW = (h * 4 + 1) / 3;
    else
        partH = (w * 3 + 2) / 4;
    const int x = (w - partW) / 2, y = (h - partH) / 2;
    fillPixels(photo, x, y, partW / 2, partH, kRed);
    fillPixels(photo, x + partW / 2, y, partW - partW / 2, partH, kBlue);
    return photo;
}

TEST(SurfaceFittingTest, EachExifOrientationShowsTheStoredPixelsTheWayTheCameraMeantThem)
{
    const std::vector<Uint32> palette = {rgba(1, 0, 0), rgba(2, 0, 0), rgba(3, 0, 0),
                                         rgba(4, 0, 0), rgba(5, 0, 0), rgba(6, 0, 0)};
    SDL_Surface* stored = makeRgbSurface(3, 2);
    for (int i = 0; i < 6; ++i)
        putPixel(stored, i % 3, i / 3, palette[i]);
    ASSERT_EQ(layoutOf(stored, palette), "abc/def");

    struct Case {
        int orientation;
        const char* shown;
    };
    const Case cases[] = {
        {1, "abc/def"},   {2, "cba/fed"},   {3, "fed/cba"},   {4, "def/abc"},
        {5, "ad/be/cf"}, {6, "da/eb/fc"}, {7, "fc/eb/da"}, {8, "cf/be/ad"},
        {0, "abc/def"},   {9, "abc/def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        SDL_Surface* shown = orientSurface(stored, c.orientation);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(layoutOf(shown, palette), c.shown);
        SDL_FreeSurface(shown);
    }
    SDL_FreeSurface(stored);
    EXPECT_EQ(orientSurface(nullptr, 6), nullptr);
}

TEST(SurfaceFittingTest, TheOrientationIsReadFromTheExifBlockOfAJpegOnly)
{
    SDL_Surface* image = makeRgbSurface(16, 8);
    const std::string jpeg = encodeJpeg(image, 90);
    const std::string png = encodePng(image, false);
    SDL_FreeSurface(image);
    auto orientationOf = [](const std::string& bytes) {
        return exifOrientation(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    };
    struct Case {
        const char* what;
        std::string bytes;
        int orientation;
    };
    const Case cases[] = {
        {"no EXIF block", jpeg, 1},
        {"little-endian 6", withExifOrientation(jpeg, 6), 6},
        {"big-endian 6", withExifOrientation(jpeg, 6, true), 6},
        {"big-endian 8", withExifOrientation(jpeg, 8, true), 8},
        {"little-endian 3", withExifOrientation(jpeg, 3), 3},
        {"out of range", withExifOrientation(jpeg, 9), 1},
        {"zero", withExifOrientation(jpeg, 0), 1},
        {"a PNG", png, 1},
        {"a cut-off JPEG", withExifOrientation(jpeg, 6).substr(0, 12), 1},
        {"nothing", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(orientationOf(c.bytes), c.orientation);
    }
}

/// Any size becomes 400 x 300 by covering and cutting around the centre:
/// the green strips beyond the 4:3 centre never show, the red and blue
/// halves keep their places, and nothing is stretched.
TEST(SurfaceFittingTest, AnySizeIsCoveredAndCutAroundItsCentre)
{
    struct Case {
        int w, h;
    };
    const Case cases[] = {{1024, 768}, {1200, 300}, {300, 1200}, {64, 48},
                          {401, 300},  {400, 299},  {4000, 3000}, {3000, 4000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Surface* photo = framedPhoto(c.w, c.h);
        SDL_Surface* fitted = coverSurface(photo, 400, 300);
        SDL_FreeSurface(photo);
        ASSERT_NE(fitted, nullptr);
        ASSERT_EQ(fitted->w, 400);
        ASSERT_EQ(fitted->h, 300);
        int green = 0, wrongHalf = 0;
        for (int y = 0; y < 300; y += 3)
            for (int x = 0; x < 400; x += 3) {
                const Uint32 colour = pixelAt(fitted, x, y);
                green += ((colour >> 16) & 0xff) > 120;
                if (x < 190)
                    wrongHalf += !near(colour, kRed);
                else if (x > 210)
                    wrongHalf += !near(colour, kBlue);
            }
        EXPECT_EQ(green, 0) << "nothing outside the centre shows";
        EXPECT_EQ(wrongHalf, 0) << "the halves stay where they were";
        SDL_FreeSurface(fitted);
    }
    SDL_Surface* photo = framedPhoto(40, 30);
    EXPECT_EQ(coverSurface(photo, 0, 300), nullptr);
    EXPECT_EQ(coverSurface(nullptr, 400, 300), nullptr);
    SDL_FreeSurface(photo);
}

TEST(SurfaceFittingTest, FittingKeepsAnUprightPictureOfTheSizeAndTurnsTheRestBeforeCutting)
{
    SDL_Surface* exact = framedPhoto(400, 300);
    EXPECT_EQ(fitSurface(exact, 1, 400, 300), exact) << "used unchanged";
    SDL_FreeSurface(exact);

    // Stored lying on its side: red on top, blue below; orientation 6 turns
    // it a quarter clockwise into a portrait with blue left and red right.
    SDL_Surface* stored = makeRgbSurface(800, 600);
    fillPixels(stored, 0, 0, 800, 300, kRed);
    fillPixels(stored, 0, 300, 800, 300, kBlue);
    SDL_Surface* fitted = fitSurface(stored, 6, 400, 300);
    ASSERT_NE(fitted, nullptr);
    ASSERT_EQ(fitted->w, 400);
    ASSERT_EQ(fitted->h, 300);
    EXPECT_TRUE(near(pixelAt(fitted, 20, 150), kBlue));
    EXPECT_TRUE(near(pixelAt(fitted, 380, 150), kRed));
    EXPECT_TRUE(near(pixelAt(fitted, 100, 5), kBlue)) << "cut from the middle of the portrait";
    EXPECT_TRUE(fitted->flags & SDL_SRCCOLORKEY) << "keyed like every loaded image";
    EXPECT_FALSE(fitted->flags & SDL_SRCALPHA) << "a photo without alpha stays opaque";
    SDL_FreeSurface(fitted);
}

TEST(SurfaceFittingTest, LoadingFitsAFileAndTellsWhyNothingCameOfIt)
{
    SDL_Surface* photo = framedPhoto(640, 360);
    writeFile("wide.png", encodePng(photo, false));
    SDL_FreeSurface(photo);
    writeFile("broken.jpg", "not a picture at all");

    FitFailure failure = FitFailure::Unfittable;
    SDL_Surface* fitted = loadFittedSurface("wide.png", 400, 300, &failure);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(failure, FitFailure::None);
    EXPECT_EQ(fitted->w, 400);
    EXPECT_EQ(fitted->h, 300);
    EXPECT_TRUE(near(pixelAt(fitted, 10, 10), kRed));
    SDL_FreeSurface(fitted);

    SDL_Surface* lying = makeRgbSurface(800, 600);
    fillPixels(lying, 0, 0, 800, 300, kRed);
    fillPixels(lying, 0, 300, 800, 300, kBlue);
    writeFile("phone.jpg", withExifOrientation(encodeJpeg(lying, 90), 6));
    SDL_FreeSurface(lying);
    fitted = loadFittedSurface("phone.jpg", 400, 300, &failure);
    ASSERT_NE(fitted, nullptr);
    EXPECT_TRUE(near(pixelAt(fitted, 20, 150), kBlue)) << "turned upright from its EXIF block";
    EXPECT_TRUE(near(pixelAt(fitted, 380, 150), kRed));
    SDL_FreeSurface(fitted);

    // A palette image keeps its colours through averaging and smoothing.
    std::vector<std::uint8_t> indices(1000 * 750);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = (i % 1000) < 500 ? 0 : 1;
    writeFile("palette.png", encodePalettePng(1000, 750, indices, {220, 30, 30, 30, 30, 220}));
    fitted = loadFittedSurface("palette.png", 400, 300, &failure);
    ASSERT_NE(fitted, nullptr);
    EXPECT_TRUE(near(pixelAt(fitted, 20, 150), kRed)) << std::hex << pixelAt(fitted, 20, 150);
    EXPECT_TRUE(near(pixelAt(fitted, 380, 150), kBlue));
    SDL_FreeSurface(fitted);

    for (const char* name : {"broken.jpg", "missing.png"}) {
        SCOPED_TRACE(name);
        failure = FitFailure::None;
        EXPECT_EQ(loadFittedSurface(name, 400, 300, &failure), nullptr);
        EXPECT_EQ(failure, FitFailure::Undecodable);
    }
}

} // namespace
} // namespace testing_support
