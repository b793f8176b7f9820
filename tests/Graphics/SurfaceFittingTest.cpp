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
