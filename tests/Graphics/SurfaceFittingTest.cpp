#include "Graphics/SurfaceFitting.h"

#include "Core/Files/ResourceManager.h"
#include "Graphics/ImageGate.h"

#include "ExifBlock.h"
#include "ImageFiles.h"
#include "PngEncoder.h"
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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

/// A photo-like w x h picture: smooth gradients with a few soft-edged
/// discs, the kind of detail a camera gives at the sizes compared here.
SDL_Surface* gradientPhoto(int w, int h)
{
    SDL_Surface* photo = makeRgbSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 40 + 180 * x / w, g = 60 + 150 * y / h, b = 200 - 120 * (x + y) / (w + h);
            for (int disc = 0; disc < 3; ++disc) {
                const int cx = w * (disc + 1) / 4, cy = h * (disc % 2 + 1) / 3, radius = std::min(w, h) / 8;
                const int dx = x - cx, dy = y - cy;
                if (dx * dx + dy * dy < radius * radius) {
                    r = 250 - 60 * disc;
                    g = 40 + 70 * disc;
                    b = 30;
                }
            }
            putPixel(photo, x, y, rgba(static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b)));
        }
    return photo;
}

/// The largest difference of one colour byte between two surfaces of the
/// same size and the mean difference over all bytes; -1 when the sizes
/// differ.
struct Difference {
    int largest = -1;
    double mean = -1;
};

Difference differenceOf(SDL_Surface* a, SDL_Surface* b)
{
    Difference difference;
    if (a->w != b->w || a->h != b->h)
        return difference;
    long long total = 0;
    difference.largest = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 pa = pixelAt(a, x, y), pb = pixelAt(b, x, y);
            for (int shift = 8; shift < 32; shift += 8) {
                const int d = std::abs(int((pa >> shift) & 0xff) - int((pb >> shift) & 0xff));
                difference.largest = std::max(difference.largest, d);
                total += d;
            }
        }
    difference.mean = static_cast<double>(total) / (3.0 * a->w * a->h);
    return difference;
}

TEST(SurfaceFittingTest, AJpegDecodedAtTheScaleThatCoversTheSizeFitsAsTheWholeDecodeDoes)
{
    struct Case {
        int w, h, orientation, fitW, fitH, divisor;
    };
    const Case cases[] = {
        {2400, 1800, 1, 400, 300, 4},  // 600 x 450 covers; 1/8 would not
        {3300, 2200, 1, 400, 300, 4},  // wide: the sides are cut
        {1600, 2400, 1, 400, 300, 4},  // tall: top and bottom are cut
        {2000, 2000, 3, 400, 300, 4},  // square, upside down
        {2400, 1800, 6, 400, 300, 4},  // turned: 1800 rows cover 400
        {1800, 2400, 8, 400, 300, 4},
        {4000, 1000, 1, 400, 300, 2},  // a panorama needs its height
        {2400, 1800, 1, 100, 75, 8},   // a thumbnail
        {801, 601, 1, 400, 300, 2},    // rounded up: 401 x 301 still covers
        {797, 601, 1, 400, 300, 1},    // 399 x 301 at 1/2 no longer covers
        {600, 450, 1, 400, 300, 1},    // no scale covers: decoded whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " turn " << c.orientation << " to " << c.fitW
                                        << " x " << c.fitH);
        SDL_Surface* photo = gradientPhoto(c.w, c.h);
        const std::string jpeg = withExifOrientation(encodeJpeg(photo, 92), c.orientation);
        SDL_FreeSurface(photo);
        const bool turned = c.orientation >= 5;
        EXPECT_EQ(ImageGate::jpegScaleDivisor(c.w, c.h, turned ? c.fitH : c.fitW, turned ? c.fitW : c.fitH),
                  c.divisor);

        ImageGate::Result covering =
            ImageGate::decodeCovering(jpeg.data(), jpeg.size(), "photo", turned ? c.fitH : c.fitW,
                                      turned ? c.fitW : c.fitH);
        ASSERT_NE(covering.surface, nullptr);
        EXPECT_EQ(covering.surface->w, ImageGate::jpegScaledSide(c.w, c.divisor));
        EXPECT_EQ(covering.surface->h, ImageGate::jpegScaledSide(c.h, c.divisor));
        EXPECT_EQ(covering.header.width, c.w);
        SDL_FreeSurface(covering.surface);

        SDL_Surface* scaled = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo", c.fitW, c.fitH);
        SDL_Surface* whole = ImageGate::decode(jpeg.data(), jpeg.size(), "photo").surface;
        ASSERT_NE(whole, nullptr);
        SDL_Surface* fittedWhole = fitSurface(whole, c.orientation, c.fitW, c.fitH);
        ASSERT_NE(scaled, nullptr);
        ASSERT_NE(fittedWhole, nullptr);
        const Difference difference = differenceOf(scaled, fittedWhole);
        EXPECT_GE(difference.largest, 0) << "sizes differ";
        // Edges of the discs fall a little differently; the rest agrees.
        EXPECT_LE(difference.mean, 2.0);
        EXPECT_LE(difference.largest, 96);
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(fittedWhole);
    }
}

TEST(SurfaceFittingTest, OnlyJpegsAreDecodedAtAScaleAndADamagedOneIsRefusedAsByTheWholeDecode)
{
    SDL_Surface* photo = gradientPhoto(1600, 1200);
    const std::string png = encodePng(photo, false);
    const std::string jpeg = encodeJpeg(photo, 85);
    SDL_FreeSurface(photo);

    ImageGate::Result fromPng = ImageGate::decodeCovering(png.data(), png.size(), "photo.png", 100, 75);
    ASSERT_NE(fromPng.surface, nullptr);
    EXPECT_EQ(fromPng.surface->w, 1600);
    EXPECT_EQ(fromPng.surface->h, 1200);
    SDL_FreeSurface(fromPng.surface);

    // Cut inside the header: the gate refuses it before libjpeg sees it.
    ImageGate::Result cut = ImageGate::decodeCovering(jpeg.data(), 40, "cut.jpg", 100, 75);
    EXPECT_EQ(cut.surface, nullptr);
    EXPECT_NE(cut.refusal, ImageRefusal::None);

    // Scrambled after the header: no crash, and either a picture of the
    // scaled size or a refusal.
    std::string scrambled = jpeg;
    for (std::size_t i = jpeg.size() / 3; i < jpeg.size() - 2; i += 7)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    ImageGate::Result damaged = ImageGate::decodeCovering(scrambled.data(), scrambled.size(), "bad.jpg", 100, 75);
    if (damaged.surface) {
        EXPECT_EQ(damaged.surface->w, 200);
        EXPECT_EQ(damaged.surface->h, 150);
        SDL_FreeSurface(damaged.surface);
    } else {
        EXPECT_NE(damaged.refusal, ImageRefusal::None);
    }
}

/// A JPEG that shrinks is read from its file or package entry a little at a
/// time; what comes of it is what decoding the bytes in memory gives, and
/// the entry after it in a package is never taken for part of it.
TEST(SurfaceFittingTest, AJpegReadFromItsStreamFitsAsTheSameBytesInMemory)
{
    struct Case {
        const char* name;
        int w, h, orientation;
    };
    const Case cases[] = {
        {"Camera\\wide.jpg", 1700, 1200, 1},
        {"Camera\\phone.jpg", 1200, 1700, 6},
        {"Camera\\small.jpg", 500, 380, 3},  // no scale covers: read whole
    };
    PackageFiles files;
    std::vector<std::string> jpegs;
    for (const Case& c : cases) {
        SDL_Surface* photo = gradientPhoto(c.w, c.h);
        jpegs.push_back(withExifOrientation(encodeJpeg(photo, 88), c.orientation));
        SDL_FreeSurface(photo);
        files.emplace_back(c.name, jpegs.back());
        // Bytes right after each photo that would spoil it if read as its
        // continuation.
        files.emplace_back(std::string(c.name) + ".after", std::string(5000, '\x5a'));
    }
    writePackage(files, "Camera.picpak");
    ResourceManager::addPackage("Camera.picpak");
    writeFile("loose.jpg", jpegs[0]);

    const std::pair<std::string, std::size_t> named[] = {
        {cases[0].name, 0}, {cases[1].name, 1}, {cases[2].name, 2}, {"loose.jpg", 0}};
    for (const auto& [name, index] : named) {
        SCOPED_TRACE(name);
        FitFailure failure = FitFailure::Unfittable;
        SDL_Surface* streamed = loadFittedSurface(name, 400, 300, &failure);
        SDL_Surface* inMemory = decodeFittedSurface(jpegs[index].data(), jpegs[index].size(), name, 400, 300);
        ASSERT_NE(streamed, nullptr);
        ASSERT_NE(inMemory, nullptr);
        EXPECT_EQ(failure, FitFailure::None);
        const Difference difference = differenceOf(streamed, inMemory);
        EXPECT_EQ(difference.largest, 0);
        SDL_FreeSurface(streamed);
        SDL_FreeSurface(inMemory);
    }

    // A package entry cut short ends where the entry ends: the photo is
    // decoded as far as it goes, never from the bytes after it.
    const std::string cut = jpegs[0].substr(0, jpegs[0].size() * 2 / 3);
    writePackage({{"Cut\\photo.jpg", cut}, {"Cut\\next.jpg", jpegs[1]}}, "Cut.picpak");
    ResourceManager::addPackage("Cut.picpak");
    SDL_Surface* fromStream = loadFittedSurface("Cut\\photo.jpg", 400, 300);
    SDL_Surface* fromBytes = decodeFittedSurface(cut.data(), cut.size(), "cut", 400, 300);
    ASSERT_EQ(fromStream != nullptr, fromBytes != nullptr);
    if (fromStream) {
        EXPECT_EQ(differenceOf(fromStream, fromBytes).largest, 0);
        SDL_FreeSurface(fromStream);
        SDL_FreeSurface(fromBytes);
    }
}

/// The largest part of each photo with the board's aspect, its corner moved
/// into the photo; the centre is that part in the middle. A crop with no
/// photo size is the centre whatever else it holds.
TEST(SurfaceFittingTest, ACropIsTheLargestPartOfTheTargetsAspectHeldInsideThePhoto)
{
    struct Case {
        const char* what;
        int photoW, photoH, x, y;
        int expectedX, expectedY, expectedW, expectedH;
    };
    const Case cases[] = {
        {"portrait at its top", 3000, 4000, 0, 0, 0, 0, 3000, 2250},
        {"portrait further down", 3000, 4000, 0, 900, 0, 900, 3000, 2250},
        {"portrait past its bottom", 3000, 4000, 0, 5000, 0, 1750, 3000, 2250},
        {"portrait pushed sideways", 3000, 4000, 200, 100, 0, 100, 3000, 2250},
        {"portrait above its top", 3000, 4000, 0, -300, 0, 0, 3000, 2250},
        {"panorama at its left", 4000, 1000, 0, 0, 0, 0, 1333, 1000},
        {"panorama past its right", 4000, 1000, 9999, 0, 2667, 0, 1333, 1000},
        {"panorama at the right", 4000, 1000, 2667, 0, 2667, 0, 1333, 1000},
        {"of the board's shape", 1600, 1200, 30, 40, 0, 0, 1600, 1200},
        {"square", 1000, 1000, 0, 90, 0, 90, 1000, 750},
        {"one pixel high", 1000, 1, 500, 0, 500, 0, 1, 1},
        {"one pixel wide", 1, 1000, 0, 400, 0, 400, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FitCrop crop = cropAt(c.photoW, c.photoH, 400, 300, c.x, c.y);
        EXPECT_FALSE(crop.centred());
        EXPECT_EQ(crop.x, c.expectedX);
        EXPECT_EQ(crop.y, c.expectedY);
        EXPECT_EQ(crop.w, c.expectedW);
        EXPECT_EQ(crop.h, c.expectedH);
        EXPECT_EQ(crop.photoWidth, c.photoW);
        EXPECT_EQ(crop.photoHeight, c.photoH);
        const FitCrop centre = centredCrop(c.photoW, c.photoH, 400, 300);
        EXPECT_EQ(centre.w, c.expectedW);
        EXPECT_EQ(centre.h, c.expectedH);
        EXPECT_EQ(centre.x, (c.photoW - c.expectedW) / 2);
        EXPECT_EQ(centre.y, (c.photoH - c.expectedH) / 2);
    }
    EXPECT_TRUE(cropAt(0, 4000, 400, 300, 0, 0).centred());
    EXPECT_TRUE(cropAt(3000, 4000, 0, 300, 0, 0).centred());
    EXPECT_TRUE(FitCrop().centred());
    FitCrop sizeless = cropAt(3000, 4000, 400, 300, 0, 100);
    sizeless.photoWidth = 0;
    EXPECT_EQ(sizeless, FitCrop());
    EXPECT_NE(cropAt(3000, 4000, 400, 300, 0, 100), FitCrop());
    EXPECT_NE(cropAt(3000, 4000, 400, 300, 0, 100), cropAt(3000, 4000, 400, 300, 0, 101));
    EXPECT_NE(cropAt(3000, 4000, 400, 300, 0, 100), cropAt(3000, 4001, 400, 300, 0, 100));
    EXPECT_EQ(cropAt(3000, 4000, 400, 300, 0, 100), cropAt(3000, 4000, 4, 3, 0, 100));
}

/// The colour of cell (column, row) of a grid photo, each of its own.
Uint32 cellColour(int column, int row)
{
    const int k = column + 16 * row;
    return rgba(static_cast<Uint8>((k * 97) % 256), static_cast<Uint8>((k * 53 + 80) % 256),
                static_cast<Uint8>((k * 151 + 30) % 256));
}

/// A photo of w x h upright pixels in cells of side cell pixels, each cell
/// of its own colour (cellColour).
SDL_Surface* gridPhoto(int w, int h, int cell)
{
    SDL_Surface* photo = makeRgbSurface(w, h);
    for (int y = 0; y < h; y += cell)
        for (int x = 0; x < w; x += cell)
            fillPixels(photo, x, y, std::min(cell, w - x), std::min(cell, h - y), cellColour(x / cell, y / cell));
    return photo;
}

/// How many of the cells lying whole inside the crop of a grid photo (cell
/// pixels a side) do not show their colour at their middle in fitted, a
/// fitW x fitH image of that crop; counted in checked.
int cellsAmiss(SDL_Surface* fitted, const FitCrop& crop, int cell, int& checked)
{
    int amiss = 0;
    checked = 0;
    for (int row = (crop.y + cell - 1) / cell; (row + 1) * cell <= crop.y + crop.h; ++row)
        for (int column = (crop.x + cell - 1) / cell; (column + 1) * cell <= crop.x + crop.w; ++column) {
            const int x = ((column * cell + cell / 2) - crop.x) * fitted->w / crop.w;
            const int y = ((row * cell + cell / 2) - crop.y) * fitted->h / crop.h;
            ++checked;
            if (!near(pixelAt(fitted, x, y), cellColour(column, row), 24)) {
                ++amiss;
                ADD_FAILURE() << "cell " << column << ", " << row << " at " << x << ", " << y << std::hex
                              << " shows " << pixelAt(fitted, x, y) << " for " << cellColour(column, row);
            }
        }
    return amiss;
}

/// The orientation whose turn undoes the turn of orientation.
int undoing(int orientation)
{
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

/// A crop is given in the pixels of the photo as it is seen upright: from a
/// JPEG stored in any orientation, loaded at the scale that covers the
/// board or decoded whole, the board shows the cells of that part of the
/// upright photo, each where it belongs.
TEST(SurfaceFittingTest, TheCropIsCutFromTheUprightPhotoWhateverItsOrientation)
{
    struct Case {
        int uprightW, uprightH, orientation, x, y;
    };
    const int cell = 100;
    const Case cases[] = {
        {1800, 2400, 1, 0, 0},     {1800, 2400, 1, 0, 1050},  {1800, 2400, 6, 0, 100},
        {1800, 2400, 8, 0, 1000},  {1800, 2400, 5, 0, 300},   {1800, 2400, 7, 0, 950},
        {1800, 2400, 3, 0, 200},   {1800, 2400, 2, 0, 700},   {1800, 2400, 4, 0, 1050},
        {3200, 800, 1, 300, 0},    {3200, 800, 6, 2100, 0},   {3200, 800, 3, 1200, 0},
        {600, 900, 8, 0, 400},     // too small to decode at a scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uprightW << " x " << c.uprightH << " turn " << c.orientation
                                        << " at " << c.x << ", " << c.y);
        SDL_Surface* upright = gridPhoto(c.uprightW, c.uprightH, cell);
        SDL_Surface* stored = orientSurface(upright, undoing(c.orientation));
        ASSERT_NE(stored, nullptr);
        SDL_Surface* seen = orientSurface(stored, c.orientation);
        ASSERT_EQ(seen->w, upright->w);
        ASSERT_EQ(seen->h, upright->h);
        EXPECT_EQ(pixelAt(seen, 150, 250), pixelAt(upright, 150, 250)) << "the stored photo turns back upright";
        SDL_FreeSurface(seen);
        SDL_FreeSurface(upright);
        const std::string jpeg = withExifOrientation(encodeJpeg(stored, 95), c.orientation);
        SDL_FreeSurface(stored);
        writeFile("photo.jpg", jpeg);

        int width = 0, height = 0;
        ASSERT_TRUE(uprightImageSize("photo.jpg", width, height));
        EXPECT_EQ(width, c.uprightW);
        EXPECT_EQ(height, c.uprightH);

        const FitCrop crop = cropAt(c.uprightW, c.uprightH, 400, 300, c.x, c.y);
        ASSERT_NE(crop, centredCrop(c.uprightW, c.uprightH, 400, 300)) << "a case of the centre proves nothing";
        FitFailure failure = FitFailure::Unfittable;
        SDL_Surface* loaded = loadFittedSurface("photo.jpg", 400, 300, &failure, crop);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(failure, FitFailure::None);
        ASSERT_EQ(loaded->w, 400);
        ASSERT_EQ(loaded->h, 300);
        SDL_Surface* whole = ImageGate::decode(jpeg.data(), jpeg.size(), "photo").surface;
        ASSERT_NE(whole, nullptr);
        SDL_Surface* fittedWhole = fitSurface(whole, c.orientation, 400, 300, crop);
        ASSERT_NE(fittedWhole, nullptr);
        for (SDL_Surface* fitted : {loaded, fittedWhole}) {
            SCOPED_TRACE(fitted == loaded ? "loaded" : "decoded whole");
            int checked = 0;
            EXPECT_EQ(cellsAmiss(fitted, crop, cell, checked), 0);
            EXPECT_GE(checked, 6) << "enough cells lie in the part";
        }
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(fittedWhole);
    }
}

/// How many pixels of a differ from b by more than tolerance in a colour
/// byte although no pixel next to them in b (one step in x or y) is within
/// tolerance of them: differences that a shift of an edge by less than a
/// pixel does not explain.
int beyondEdgeShift(SDL_Surface* a, SDL_Surface* b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Uint32 colour = pixelAt(a, x, y);
            if (near(colour, pixelAt(b, x, y), tolerance))
                continue;
            bool explained = false;
            const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            for (const auto& step : steps) {
                const int nx = x + step[0], ny = y + step[1];
                if (nx >= 0 && ny >= 0 && nx < b->w && ny < b->h && near(colour, pixelAt(b, nx, ny), tolerance))
                    explained = true;
            }
            count += !explained;
        }
    return count;
}

/// With a crop as without one, the JPEG decoded at the scale that covers
/// the size gives what the whole decode gives, within what the scaled
/// decoding loses; read from its file it is the same bytes in memory.
TEST(SurfaceFittingTest, ACropDecodedAtTheScaleThatCoversTheSizeFitsAsTheWholeDecodeDoes)
{
    struct Case {
        int w, h, orientation, fitW, fitH, x, y;
    };
    const Case cases[] = {
        {1800, 2400, 1, 400, 300, 0, 0},     {1800, 2400, 1, 400, 300, 0, 1049},
        {2400, 1800, 6, 400, 300, 0, 1049},  {2400, 1800, 8, 400, 300, 0, 333},
        {1800, 2400, 3, 400, 300, 0, 777},   {4000, 1000, 1, 400, 300, 2667, 0},
        {1000, 4000, 5, 400, 300, 2000, 0},  {2400, 1800, 7, 100, 75, 0, 1200},
        {797, 1601, 1, 400, 300, 0, 901},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " turn " << c.orientation << " at " << c.x
                                        << ", " << c.y);
        SDL_Surface* photo = gradientPhoto(c.w, c.h);
        const std::string jpeg = withExifOrientation(encodeJpeg(photo, 92), c.orientation);
        SDL_FreeSurface(photo);
        writeFile("photo.jpg", jpeg);
        const bool turned = c.orientation >= 5;
        const FitCrop crop = cropAt(turned ? c.h : c.w, turned ? c.w : c.h, c.fitW, c.fitH, c.x, c.y);

        SDL_Surface* scaled = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo", c.fitW, c.fitH, nullptr, crop);
        SDL_Surface* streamed = loadFittedSurface("photo.jpg", c.fitW, c.fitH, nullptr, crop);
        SDL_Surface* whole = ImageGate::decode(jpeg.data(), jpeg.size(), "photo").surface;
        ASSERT_NE(whole, nullptr);
        SDL_Surface* fittedWhole = fitSurface(whole, c.orientation, c.fitW, c.fitH, crop);
        SDL_Surface* centre = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo", c.fitW, c.fitH);
        ASSERT_NE(scaled, nullptr);
        ASSERT_NE(streamed, nullptr);
        ASSERT_NE(fittedWhole, nullptr);
        ASSERT_NE(centre, nullptr);
        const Difference difference = differenceOf(scaled, fittedWhole);
        ASSERT_GE(difference.largest, 0) << "sizes differ";
        EXPECT_LE(difference.mean, 2.0);
        // A part of the decoded scale is whole pixels of that scale: a
        // disc's edge may fall a third of a pixel apart, and a pixel there
        // shows the colour of its neighbour across the edge.
        EXPECT_EQ(beyondEdgeShift(scaled, fittedWhole, 96), 0);
        EXPECT_EQ(differenceOf(streamed, scaled).largest, 0);
        EXPECT_GT(differenceOf(centre, scaled).mean, 4.0) << "another part than the centre";
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(streamed);
        SDL_FreeSurface(fittedWhole);
        SDL_FreeSurface(centre);
    }
}

/// A crop that reaches out of the photo (a photo edited since, a corner
/// written by hand) keeps its size and is moved inside: it cuts what the
/// crop held inside the photo cuts, never a stretched sliver.
TEST(SurfaceFittingTest, ACropReachingOutOfThePhotoIsMovedInsideIt)
{
    const int cell = 100;
    SDL_Surface* upright = gridPhoto(1800, 2400, cell);
    const std::string jpeg = encodeJpeg(upright, 95);
    writeFile("photo.jpg", jpeg);
    const FitCrop inside = cropAt(1800, 2400, 400, 300, 0, 1050);
    struct Case {
        const char* what;
        int x, y;
    };
    const Case cases[] = {
        {"below the bottom", 0, 1800},  {"far below", 0, 100000},     {"beyond the right", 900, 1050},
        {"left of the photo", -600, 1050}, {"both ways out", 5000, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FitCrop outside = inside;
        outside.x = c.x;
        outside.y = c.y;
        SDL_Surface* loaded = loadFittedSurface("photo.jpg", 400, 300, nullptr, outside);
        SDL_Surface* copy = SDL_ConvertSurface(upright, upright->format, SDL_SWSURFACE);
        SDL_Surface* fitted = fitSurface(copy, kUprightOrientation, 400, 300, outside);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(fitted, nullptr);
        FitCrop held = cropAt(1800, 2400, 400, 300, c.x, c.y);
        for (SDL_Surface* result : {loaded, fitted}) {
            int checked = 0;
            EXPECT_EQ(cellsAmiss(result, held, cell, checked), 0);
            EXPECT_GE(checked, 100);
        }
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(fitted);
    }

    // The part given to coverSurfacePart is moved inside as well, and kept
    // no larger than the source.
    struct Part {
        const char* what;
        SDL_Rect part, held;
    };
    const Part parts[] = {
        {"inside", {0, 1050, 1800, 1350}, {0, 1050, 1800, 1350}},
        {"below the bottom", {0, 2000, 1800, 1350}, {0, 1050, 1800, 1350}},
        {"beyond the right", {1000, 300, 1800, 1350}, {0, 300, 1800, 1350}},
        {"higher than the photo", {0, 0, 1800, 3000}, {0, 0, 1800, 2400}},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        SDL_Surface* covered = coverSurfacePart(upright, p.part, 400, 300);
        ASSERT_NE(covered, nullptr);
        const FitCrop held = {p.held.x, p.held.y, p.held.w, p.held.h, 1800, 2400};
        int checked = 0;
        EXPECT_EQ(cellsAmiss(covered, held, cell, checked), 0);
        EXPECT_GE(checked, 100);
        SDL_FreeSurface(covered);
    }
    EXPECT_EQ(coverSurfacePart(upright, {0, 0, 0, 300}, 400, 300), nullptr);
    EXPECT_EQ(coverSurfacePart(upright, {0, 0, 400, 300}, 0, 300), nullptr);
    EXPECT_EQ(coverSurfacePart(nullptr, {0, 0, 400, 300}, 400, 300), nullptr);
    SDL_FreeSurface(upright);
}

/// The camera's small copy of a photo, turned and fitted, looks as the photo
/// does fitted from its whole decode, whichever way the camera was held.
TEST(SurfaceFittingTest, AnEmbeddedThumbnailFitsAsThePhotoItIsACopyOf)
{
    struct Case {
        int w, h, orientation, fitW, fitH;
    };
    const Case cases[] = {
        {1600, 1200, 1, 100, 75}, {1600, 1200, 3, 100, 75}, {1600, 1200, 6, 100, 75},
        {1200, 1600, 8, 100, 75}, {1600, 1200, 1, 160, 120}, {1620, 1200, 1, 100, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " turn " << c.orientation << " to " << c.fitW
                                        << " x " << c.fitH);
        SDL_Surface* photo = gradientPhoto(c.w, c.h);
        SDL_Surface* copy = gradientPhoto(c.w / 10, c.h / 10);
        const std::string jpeg = withExifBlock(encodeJpeg(photo, 90), c.orientation, encodeJpeg(copy, 90));
        SDL_FreeSurface(photo);
        SDL_FreeSurface(copy);
        ASSERT_FALSE(jpeg.empty());
        const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.data());
        SDL_Surface* fromCopy = fitExifThumbnail(bytes, std::min<std::size_t>(jpeg.size(), ImageGate::kHeaderBytes),
                                                 c.w, c.h, c.fitW, c.fitH);
        SDL_Surface* fromPhoto = decodeFittedSurface(jpeg.data(), jpeg.size(), "photo", c.fitW, c.fitH);
        ASSERT_NE(fromCopy, nullptr);
        ASSERT_NE(fromPhoto, nullptr);
        const Difference difference = differenceOf(fromCopy, fromPhoto);
        EXPECT_GE(difference.largest, 0) << "sizes differ";
        EXPECT_LE(difference.mean, 4.0);
        SDL_FreeSurface(fromCopy);
        SDL_FreeSurface(fromPhoto);
    }
}

} // namespace
} // namespace testing_support
