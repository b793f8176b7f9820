/*
 * Exercises the SDL surface helpers: loading images from a package, creating blank surfaces,
 * quarter turns, alpha-composing blits and smooth scaling. The tests that load images encode small
 * surfaces, write them into a package and only then open the display, after which the helpers find
 * the images by package name. The drawing tests build tiny surfaces with known pixels, run one
 * helper and compare pixels, flags or error text. Smooth scaling is checked against a reference
 * built from SDL_gfx instead of fixed values. The helpers hand back new surfaces, so the tests
 * free both input and result.
 */
#include "Graphics/SurfaceUtilities.h"

#include "DisplayFixture.h"
#include "Graphics/Display.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using testing_support::DisplayFixture;
using testing_support::encodeBmp;
using testing_support::encodeJpeg;
using testing_support::encodePng;
using testing_support::fillPixels;
using testing_support::logText;
using testing_support::makeRgbaSurface;
using testing_support::makeRgbSurface;
using testing_support::pixelAt;
using testing_support::putPixel;
using testing_support::rgba;
using testing_support::writePackage;

namespace {

// Test colours are packed as 0xRRGGBBAA, with alpha in the low byte. That is why tests elsewhere
// mask with 0xffffff00 to ignore alpha or shift right by 24 to get red.
const Uint32 kRed = rgba(200, 30, 40);
const Uint32 kBlue = rgba(20, 40, 220);
// This has to equal the 240, 0, 240 colour key that loaded and blank surfaces are expected to
// carry, otherwise the painted corner would count as an ordinary pixel.
const Uint32 kMagenta = rgba(240, 0, 240);

// Compares red, green and blue separately and accepts a difference of up to the tolerance in each
// of them. Alpha is left out, so two colours that differ only in alpha count as near.
bool near(Uint32 a, Uint32 b, int tolerance)
{
    // Starting at 8 skips the alpha byte; the shifts 8, 16 and 24 pick blue, green and red.
    for (int shift = 8; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// An 8 x 6 image: left half red, right half blue, magenta at (0, 0).
SDL_Surface* testImage(bool withAlpha)
{
    // The magenta corner is painted last, since the red fill covers (0, 0) as well. The caller
    // owns the returned surface.
    SDL_Surface* image = withAlpha ? makeRgbaSurface(8, 6) : makeRgbSurface(8, 6);
    fillPixels(image, 0, 0, 4, 6, kRed);
    fillPixels(image, 4, 0, 4, 6, kBlue);
    putPixel(image, 0, 0, kMagenta);
    return image;
}

// Adds nothing to the fixture; it gives these tests their own suite name while they inherit
// members such as open and display.
class SurfaceUtilitiesTest : public DisplayFixture {};

// Runs each format through both routes, loadSurface and the display's texture loading, and expects
// the same key and colours. Even the PNG with an alpha channel must come back with the magenta
// colour key set.
TEST_F(SurfaceUtilitiesTest, ImagesOfEachFormatLoadFromAPackageWithTheMagentaKey)
{
    SDL_Surface* rgb = testImage(false);
    SDL_Surface* withAlpha = testImage(true);
    // A JPEG keeps colours only approximately, so it has no keyed corner.
    SDL_Surface* solid = makeRgbSurface(8, 6);
    fillPixels(solid, 0, 0, 4, 6, kRed);
    fillPixels(solid, 4, 0, 4, 6, kBlue);
    writePackage({{"images\\rgb.png", encodePng(rgb, false)},
                  {"images\\rgba.png", encodePng(withAlpha, true)},
                  {"images\\picture.bmp", encodeBmp(rgb)},
                  {"images\\photo.jpg", encodeJpeg(solid, 95)}});
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(withAlpha);
    SDL_FreeSurface(solid);
    open(32);

    struct Case {
        const char* name;
        // Largest difference allowed per colour channel: 0 for the lossless formats, 12 for the
        // JPEG.
        int tolerance;
        // Whether the image has magenta at (0, 0), and so whether the green background must show
        // through there.
        bool keyedCorner;
    };
    for (const Case& image : {Case{"images\\rgb.png", 0, true}, Case{"images\\rgba.png", 0, true},
                              Case{"images\\picture.bmp", 0, true},
                              Case{"images\\photo.jpg", 12, false}}) {
        SCOPED_TRACE(image.name);
        SDL_Surface* loaded = loadSurface(image.name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->w, 8);
        EXPECT_EQ(loaded->h, 6);
        EXPECT_TRUE(loaded->flags & SDL_SRCCOLORKEY);
        EXPECT_TRUE(loaded->flags & SDL_RLEACCELOK);
        // The key is compared as a mapped pixel value, because its bits depend on the channel
        // layout of the loaded surface.
        EXPECT_EQ(loaded->format->colorkey, SDL_MapRGB(loaded->format, 240, 0, 240));
        EXPECT_TRUE(near(pixelAt(loaded, 2, 3), kRed, image.tolerance));
        EXPECT_TRUE(near(pixelAt(loaded, 6, 3), kBlue, image.tolerance));
        SDL_FreeSurface(loaded);

        // Drawn as a texture, the keyed corner leaves the screen as it was.
        display->fillRect(0, 0, 20, 20, 0, 255, 0, 255);
        const int id = display->loadTexture(image.name);
        ASSERT_NE(id, 0);
        display->draw(id, 5, 5);
        // This surface belongs to the display, so unlike the loaded one it is not freed here.
        SDL_Surface* screen = display->surface();
        // Drawn at (5, 5), image pixel (0, 0) lands on screen (5, 5). In the same way (7, 8) shows
        // image pixel (2, 3), and (12, 10) shows (7, 5), the last one. Column 13 is the first past
        // the 8-pixel width and must still be green.
        EXPECT_EQ(pixelAt(screen, 5, 5) == rgba(0, 255, 0), image.keyedCorner);
        EXPECT_TRUE(near(pixelAt(screen, 7, 8), kRed, image.tolerance));
        EXPECT_TRUE(near(pixelAt(screen, 12, 10), kBlue, image.tolerance));
        EXPECT_EQ(pixelAt(screen, 13, 5), rgba(0, 255, 0));
        display->releaseTexture(id);
    }
}

// Checks that a bad image is reported by return value and log line through every loading route: a
// null surface from loadSurface and loadSurfaceScaled, and id 0 from loadTexture.
TEST_F(SurfaceUtilitiesTest, DamagedOrMissingImagesGiveNullAndALogLine)
{
    SDL_Surface* image = testImage(false);
    const std::string png = encodePng(image, false);
    const std::string bmp = encodeBmp(image);
    const std::string jpeg = encodeJpeg(image, 90);
    SDL_FreeSurface(image);
    // The files break at different depths. A PNG has an 8-byte signature followed by 8 bytes of
    // chunk length and type, so 20 bytes end inside the header fields, while half of the file gets
    // past that point. The noise file has no valid signature at all.
    writePackage({{"images\\cut.png", png.substr(0, png.size() / 2)},
                  {"images\\header.png", png.substr(0, 20)},
                  {"images\\cut.bmp", bmp.substr(0, 60)},
                  {"images\\noise.png", std::string(300, '\x5a')},
                  {"images\\empty.png", ""},
                  {"images\\cut.jpg", jpeg.substr(0, jpeg.size() / 2)}});
    open(32);

    for (const char* name : {"images\\cut.png", "images\\header.png", "images\\cut.bmp",
                             "images\\noise.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loadSurface(name), nullptr);
        // The search covers the whole log text, so the image name in the expected message is what
        // ties a match to this file and not to an earlier one in the loop.
        EXPECT_NE(logText().find(std::string("Error: Unable to decode image ") + name),
                  std::string::npos);
        EXPECT_EQ(display->loadTexture(name), 0);
        EXPECT_NE(logText().find(std::string("Error: Failed to load \"") + name + "\""),
                  std::string::npos);
        EXPECT_EQ(loadSurfaceScaled(name, 4, 4), nullptr);
    }
    EXPECT_EQ(loadSurface("images\\empty.png"), nullptr);
    EXPECT_EQ(loadSurface("images\\absent.png"), nullptr);
    EXPECT_NE(logText().find("images\\absent.png - file not found"), std::string::npos);

    // The JPEG decoder pads a cut stream; either way nothing breaks.
    if (SDL_Surface* partial = loadSurface("images\\cut.jpg")) {
        EXPECT_EQ(partial->w, 8);
        SDL_FreeSurface(partial);
    }
}

// Doubles the width and halves the height in one call, so that a mix-up of the two axes or any
// blending between columns shows up in the pixels.
TEST_F(SurfaceUtilitiesTest, ScaledLoadingResizesWithoutSmoothing)
{
    SDL_Surface* image = testImage(false);
    writePackage({{"images\\a.png", encodePng(image, false)}});
    SDL_FreeSurface(image);
    open(32);

    SDL_Surface* scaled = loadSurfaceScaled("images\\a.png", 16, 3);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->w, 16);
    EXPECT_EQ(scaled->h, 3);
    // With the width doubled from 8 to 16, target columns 6 and 7 come from source column 3, the
    // last red one, and columns 8 and 9 from column 4, the first blue one. A smoothing zoom would
    // mix the two colours here.
    EXPECT_EQ(pixelAt(scaled, 7, 1) & 0xffffff00, kRed & 0xffffff00);
    EXPECT_EQ(pixelAt(scaled, 8, 1) & 0xffffff00, kBlue & 0xffffff00) << "no blended edge";

    // Blitting onto green shows whether the corner is really transparent after scaling. Source
    // column 0 covers target columns 0 and 1, so (1, 0) must stay green and (2, 0) is the first
    // red pixel.
    SDL_Surface* green = makeRgbSurface(16, 3);
    fillPixels(green, 0, 0, 16, 3, rgba(0, 255, 0));
    SDL_BlitSurface(scaled, nullptr, green, nullptr);
    EXPECT_EQ(pixelAt(green, 1, 0), rgba(0, 255, 0)) << "the magenta corner stays transparent";
    EXPECT_TRUE(near(pixelAt(green, 2, 0), kRed, 1)) << "SDL blends alpha 255 to within one step";
    SDL_FreeSurface(green);
    SDL_FreeSurface(scaled);
}

// Without a format source the new surface follows the screen, but with no alpha mask; with one it
// takes that surface's masks, alpha included.
TEST_F(SurfaceUtilitiesTest, BlankSurfacesTakeTheMasksOfTheirFormatSource)
{
    open(32);
    SDL_Surface* likeScreen = display->createSurface(7, 5);
    ASSERT_NE(likeScreen, nullptr);
    EXPECT_EQ(likeScreen->format->BitsPerPixel, 32);
    EXPECT_EQ(likeScreen->format->Rmask, display->screen->format->Rmask);
    EXPECT_EQ(likeScreen->format->Amask, 0u);
    EXPECT_TRUE(likeScreen->flags & SDL_SRCCOLORKEY);
    EXPECT_TRUE(likeScreen->flags & SDL_RLEACCELOK);
    EXPECT_EQ(likeScreen->format->colorkey, SDL_MapRGB(likeScreen->format, 240, 0, 240));

    // Red sits in the low byte here, the reverse of the usual screen order, so that masks copied
    // from the screen by mistake would be noticed. Only the format matters, hence the 1 x 1 size.
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x000000ff, 0x0000ff00,
                                               0x00ff0000, 0xff000000);
    SDL_Surface* likeSource = display->createSurface(3, 2, source);
    ASSERT_NE(likeSource, nullptr);
    EXPECT_EQ(likeSource->format->Rmask, 0x000000ffu);
    EXPECT_EQ(likeSource->format->Amask, 0xff000000u);

    // SDL refuses a surface this wide, which makes creation fail without having to exhaust memory.
    EXPECT_EQ(display->createSurface(20000, 2), nullptr);
    EXPECT_NE(logText().find("Error: Failed to created SDL_Surface"), std::string::npos);
    SDL_FreeSurface(likeScreen);
    SDL_FreeSurface(likeSource);
    SDL_FreeSurface(source);
}

// A clockwise quarter turn sends (x, y) to (height - 1 - y, x) and swaps the sides. For the 3 x 2
// source, (0, 0) goes to (1, 0), the top right, and (2, 1) goes to (0, 2), the bottom left.
TEST_F(SurfaceUtilitiesTest, QuarterTurnMovesEachPixelClockwise)
{
    open(32);
    // Channel order unlike the screen's, to show the colours survive.
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0x000000ff, 0x0000ff00,
                                               0x00ff0000, 0xff000000);
    // Red depends on x and green on y, so all six pixels differ and a misplaced one cannot go
    // unnoticed.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            putPixel(source, x, y, rgba(10 + 80 * x, 20 + 100 * y, 30, 255));

    SDL_Surface* turned = rotateSurface90(source);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->w, 2);
    EXPECT_EQ(turned->h, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(turned, 2 - 1 - y, x), pixelAt(source, x, y)) << x << "," << y;

    // Each turn makes a new surface from the previous one, and four turns must restore the source
    // exactly. After two turns the far corner (2, 1) has come to (0, 0).
    SDL_Surface* half = rotateSurface90(turned);
    SDL_Surface* threeQuarters = rotateSurface90(half);
    SDL_Surface* whole = rotateSurface90(threeQuarters);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(pixelAt(half, 0, 0), pixelAt(source, 2, 1));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(whole, x, y), pixelAt(source, x, y));
    // A null source is passed through as a null result, so a failed load can be handed straight to
    // the rotation.
    EXPECT_EQ(rotateSurface90(nullptr), nullptr);
    for (SDL_Surface* surface : {source, turned, half, threeQuarters, whole})
        SDL_FreeSurface(surface);
}

TEST_F(SurfaceUtilitiesTest, ComposedBlitsFollowTheAlphaRule)
{
    struct Case {
        const char* what;
        Uint32 source;
        Uint32 destination;
        Uint32 expected;
    };
    // The expected alpha follows s + d - s * d / 255: for two halves, 128 + 128 - 64 = 192. Over a
    // fully transparent destination the source is copied unchanged. Otherwise the colours are
    // weighted by the source alpha alone, whatever the destination alpha, and end one step below
    // the exact mix: white at 128 over black gives 127 and not 128, and even a clear source turns
    // 100 into 99.
    const Case cases[] = {
        {"half alpha onto transparent", rgba(200, 100, 50, 128), rgba(0, 0, 0, 0),
         rgba(200, 100, 50, 128)},
        {"half alpha onto opaque", rgba(255, 0, 0, 128), rgba(0, 0, 255, 255),
         rgba(127, 0, 126, 255)},
        {"half alpha onto half alpha", rgba(255, 255, 255, 128), rgba(0, 0, 0, 128),
         rgba(127, 127, 127, 192)},
        {"opaque onto opaque", rgba(9, 8, 7, 255), rgba(100, 100, 100, 255), rgba(8, 7, 6, 255)},
        {"clear onto opaque", rgba(255, 255, 255, 0), rgba(100, 100, 100, 255),
         rgba(99, 99, 99, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* source = makeRgbaSurface(1, 1);
        SDL_Surface* destination = makeRgbaSurface(1, 1);
        putPixel(source, 0, 0, c.source);
        putPixel(destination, 0, 0, c.destination);
        // The return value follows SDL's blit convention: 0 for success, -1 for an error.
        EXPECT_EQ(composeBlit(source, nullptr, destination, 0, 0), 0);
        EXPECT_EQ(pixelAt(destination, 0, 0), c.expected);
        SDL_FreeSurface(source);
        SDL_FreeSurface(destination);
    }
}

// Covers sources without an alpha channel. Their alpha comes from the colour key, where a matching
// pixel is skipped, or from the value set for the whole surface with SDL_SetAlpha.
TEST_F(SurfaceUtilitiesTest, ComposedBlitsTakeAlphaFromTheColourKeyOrTheSurface)
{
    SDL_Surface* keyed = makeRgbSurface(2, 1);
    putPixel(keyed, 0, 0, rgba(240, 0, 240));
    putPixel(keyed, 1, 0, rgba(10, 20, 30));
    setTransparentKey(keyed);
    SDL_Surface* destination = makeRgbaSurface(2, 1);
    ASSERT_EQ(composeBlit(keyed, nullptr, destination, 0, 0), 0);
    EXPECT_EQ(pixelAt(destination, 0, 0) & 0xff, 0u) << "the keyed pixel stays transparent";
    // A pixel that does not match the key counts as fully opaque. The destination starts
    // transparent, so the colour arrives exactly, without the one-step loss seen over an opaque
    // pixel.
    EXPECT_EQ(pixelAt(destination, 1, 0), rgba(10, 20, 30, 255));

    SDL_Surface* faded = makeRgbSurface(1, 1);
    putPixel(faded, 0, 0, rgba(200, 200, 200));
    SDL_SetAlpha(faded, SDL_SRCALPHA, 64);
    SDL_Surface* clear = makeRgbaSurface(1, 1);
    ASSERT_EQ(composeBlit(faded, nullptr, clear, 0, 0), 0);
    // The surface-wide 64 has to end up as the alpha of the written pixel, with the colour itself
    // left undimmed.
    EXPECT_EQ(pixelAt(clear, 0, 0), rgba(200, 200, 200, 64));
    for (SDL_Surface* surface : {keyed, destination, faded, clear})
        SDL_FreeSurface(surface);
}

TEST_F(SurfaceUtilitiesTest, ComposedBlitsClipLikeSDLAndRefuseBadSurfaces)
{
    SDL_Surface* source = makeRgbaSurface(4, 4);
    fillPixels(source, 0, 0, 4, 4, rgba(1, 2, 3, 255));
    SDL_Surface* destination = makeRgbaSurface(10, 10);
    SDL_Rect clip = {2, 2, 5, 5};
    SDL_SetClipRect(destination, &clip);

    // The part of the source rectangle left of the source moves the
    // destination right; the clip rectangle cuts the rest.
    SDL_Rect part = {-1, 0, 4, 4};
    ASSERT_EQ(composeBlit(source, &part, destination, 0, 1), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // The rectangle starts at -1, so one column is lost: the width drops from 4 to 3 and
            // the target x moves from 0 to 1. That leaves columns 1 to 3 and rows 1 to 4. The clip
            // rectangle covers 2 to 6 on both axes, so columns 2 to 3 and rows 2 to 4 remain.
            const bool written = x >= 2 && x <= 3 && y >= 2 && y <= 4;
            EXPECT_EQ(pixelAt(destination, x, y), written ? rgba(1, 2, 3, 255) : rgba(0, 0, 0, 0))
                << x << "," << y;
        }
    // The clip rectangle ends at 6, so nothing is left to draw. That counts as success, not as an
    // error.
    EXPECT_EQ(composeBlit(source, nullptr, destination, 8, 8), 0) << "wholly clipped";
    EXPECT_EQ(pixelAt(destination, 8, 8), rgba(0, 0, 0, 0));

    EXPECT_EQ(composeBlit(nullptr, nullptr, destination, 0, 0), -1);
    // The error texts are compared word for word, because callers should see the same messages as
    // from SDL's own blit.
    EXPECT_STREQ(SDL_GetError(), "SDL_UpperBlit: passed a NULL surface");
    // The lock is held only for the refused blit; it must be released again before the surface is
    // used further.
    ASSERT_EQ(SDL_LockSurface(destination), 0);
    EXPECT_EQ(composeBlit(source, nullptr, destination, 0, 0), -1);
    EXPECT_STREQ(SDL_GetError(), "Surfaces must not be locked during blit");
    SDL_UnlockSurface(destination);

    SDL_Surface* threeBytes =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
    // A three-byte target is accepted with a result of 0 but stays black, so a return of 0 alone
    // does not prove that pixels were written.
    EXPECT_EQ(composeBlit(source, nullptr, threeBytes, 0, 0), 0);
    EXPECT_EQ(pixelAt(threeBytes, 1, 1), rgba(0, 0, 0, 255)) << "only 2- and 4-byte targets are written";
    for (SDL_Surface* surface : {source, destination, threeBytes})
        SDL_FreeSurface(surface);
}


// A source of every kind scaleSmoothly meets: colours varying from pixel to
// pixel, an alpha ramp with a transparent block, a magenta-keyed block, in
// four bytes or three.
enum class SourceKind { Opaque, AlphaEdges, ColourKey, ThreeBytesKeyed };

SDL_Surface* patternSource(SourceKind kind, int width, int height)
{
    SDL_Surface* image = kind == SourceKind::AlphaEdges ? makeRgbaSurface(width, height)
                         : kind == SourceKind::ThreeBytesKeyed
                             ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x00ff0000, 0x0000ff00,
                                                    0x000000ff, 0)
                             : makeRgbSurface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The ramp runs from 0 in the first column to 255 in the last. The lower bound of 1 on
            // the divisor avoids a division by zero for an image one pixel wide.
            const Uint8 alpha = kind == SourceKind::AlphaEdges ? static_cast<Uint8>(x * 255 / std::max(1, width - 1)) : 255;
            // The casts wrap at 256, which puts sharp jumps among the gentle slopes: in row 0, red
            // climbs to 222 at x = 6 and falls to 3 at x = 7.
            putPixel(image, x, y,
                     rgba(static_cast<Uint8>(x * 37 + y * 11), static_cast<Uint8>(y * 53), static_cast<Uint8>(200 - x * 3),
                          alpha));
        }
    if (kind == SourceKind::AlphaEdges) {
        fillPixels(image, width / 3, height / 3, std::max(1, width / 4), std::max(1, height / 4), rgba(0, 0, 0, 0));
        SDL_SetAlpha(image, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    }
    if (kind == SourceKind::ColourKey || kind == SourceKind::ThreeBytesKeyed) {
        // The block begins a third of the way in and is a quarter of each side, but at least one
        // pixel, so small images have one too. At 9 x 7 it starts at (3, 2) and is 2 wide and 1
        // high.
        fillPixels(image, width / 3, height / 3, std::max(1, width / 4), std::max(1, height / 4), kMagenta);
        setTransparentKey(image);
    }
    return image;
}

// The same scaling through SDL_gfx: its whole-factor shrink, then its
// smooth zoom, the last row and column extended where it rounds a side
// short.
SDL_Surface* scaledByTheLibrary(SDL_Surface* surface, int width, int height)
{
    bool opaque = true;
    SDL_Surface* source = alphaCopy(surface, opaque);
    // The integer quotient is the whole factor to shrink by, and it is at least 1 so that
    // enlarging skips the step. Going from 90 x 60 to 29 x 17 gives 3 and 3, so the image becomes
    // 30 x 20 and the zoom covers the small remainder.
    const int shrinkX = std::max(1, surface->w / width);
    const int shrinkY = std::max(1, surface->h / height);
    if (shrinkX > 1 || shrinkY > 1) {
        SDL_Surface* shrunk = shrinkSurface(source, shrinkX, shrinkY);
        // Only the private alpha copy or its shrunken successor is freed here; the surface passed
        // in stays with the caller.
        SDL_FreeSurface(source);
        source = shrunk;
    }
    SDL_Surface* zoomed = zoomSurface(source, static_cast<double>(width) / source->w,
                                      static_cast<double>(height) / source->h, SMOOTHING_ON);
    SDL_FreeSurface(source);
    SDL_Surface* exact = makeRgbaSurface(width, height);
    SDL_LockSurface(zoomed);
    SDL_LockSurface(exact);
    // Clamping the coordinates repeats the last zoomed row or column where the zoom came out
    // smaller than requested, so the result has exactly the size asked for.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            writePixel(exact, x, y, readPixel(zoomed, std::min(x, zoomed->w - 1), std::min(y, zoomed->h - 1)));
    SDL_UnlockSurface(exact);
    SDL_UnlockSurface(zoomed);
    SDL_FreeSurface(zoomed);
    return exact;
}

// Compares scaleSmoothly with the reference pixel by pixel, alpha included, and allows a
// difference of 2 per channel for rounding.
TEST_F(SurfaceUtilitiesTest, SmoothScalingMatchesTheLibrarysSmoothZoomAtEverySize)
{
    struct Case {
        SourceKind kind;
        int fromW, fromH, toW, toH;
    };
    // The sizes reach the different paths: plain enlargement, a shrink of less than half that
    // needs no whole-factor step (40 x 30 to 29 x 23), whole-factor shrinks with a remainder, a
    // change of height only, and a collapse to one pixel.
    const Case cases[] = {
        {SourceKind::Opaque, 8, 6, 27, 19},           {SourceKind::Opaque, 61, 47, 275, 212},
        {SourceKind::AlphaEdges, 61, 47, 275, 212},   {SourceKind::ColourKey, 61, 47, 275, 212},
        {SourceKind::ThreeBytesKeyed, 33, 21, 97, 64}, {SourceKind::Opaque, 40, 30, 29, 23},
        {SourceKind::ColourKey, 90, 60, 29, 17},      {SourceKind::AlphaEdges, 90, 61, 41, 19},
        {SourceKind::Opaque, 10, 10, 10, 3},          {SourceKind::ColourKey, 12, 8, 1, 1},
        {SourceKind::AlphaEdges, 320, 200, 741, 463}, {SourceKind::ColourKey, 320, 200, 741, 463},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + ": " + std::to_string(c.fromW) + "x" +
                     std::to_string(c.fromH) + " to " + std::to_string(c.toW) + "x" + std::to_string(c.toH));
        SDL_Surface* source = patternSource(c.kind, c.fromW, c.fromH);
        SDL_Surface* ours = scaleSmoothly(source, c.toW, c.toH);
        SDL_Surface* library = scaledByTheLibrary(source, c.toW, c.toH);
        ASSERT_NE(ours, nullptr);
        ASSERT_EQ(ours->w, c.toW);
        ASSERT_EQ(ours->h, c.toH);
        // The result must have blending switched on exactly when the source has transparency,
        // whether that came from an alpha channel or from a key.
        EXPECT_EQ((ours->flags & SDL_SRCALPHA) != 0, c.kind != SourceKind::Opaque);
        int worst = 0;
        int transparent = 0;
        SDL_LockSurface(ours);
        SDL_LockSurface(library);
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x) {
                const Uint32 a = readPixel(ours, x, y);
                const Uint32 b = readPixel(library, x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
                transparent += (a >> 24) == 0;
            }
        SDL_UnlockSurface(library);
        SDL_UnlockSurface(ours);
        EXPECT_LE(worst, 2);
        // A single target pixel averages the whole source, where the keyed block is only a small
        // part, so it cannot be fully transparent and is left out of this check.
        if (c.kind != SourceKind::Opaque && c.toW > 1) {
            EXPECT_GT(transparent, 0);
        }
        for (SDL_Surface* surface : {source, ours, library})
            SDL_FreeSurface(surface);
    }
}

TEST_F(SurfaceUtilitiesTest, AlphaCopiesReadThreeAndFourBytesAlikeAndBleedKeyedPixels)
{
    SDL_Surface* four = patternSource(SourceKind::ColourKey, 9, 7);
    SDL_Surface* three = patternSource(SourceKind::ThreeBytesKeyed, 9, 7);
    // Both flags start at the opposite of the expected answer, so the checks fail if alphaCopy
    // does not set them. The opaque case further down starts at false for the same reason.
    bool fourOpaque = true;
    bool threeOpaque = true;
    SDL_Surface* fromFour = alphaCopy(four, fourOpaque);
    SDL_Surface* fromThree = alphaCopy(three, threeOpaque);
    ASSERT_NE(fromFour, nullptr);
    ASSERT_NE(fromThree, nullptr);
    EXPECT_FALSE(fourOpaque);
    EXPECT_FALSE(threeOpaque);
    // The keyed block is (3, 2) to (4, 2): its left pixel borders on
    // (2, 1), (2, 2), (2, 3), (3, 1), (3, 3), (4, 1) and (4, 3).
    int sumRed = 0;
    // The eighth neighbour, (4, 2), is keyed itself and does not count. The reds are 85, 96, 107,
    // 122, 144, 159 and 181, which add up to 894; divided by 7 that gives 127.
    for (const auto& [x, y] : {std::pair{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 3}, {4, 1}, {4, 3}})
        sumRed += static_cast<int>(pixelAt(four, x, y) >> 24);
    SDL_LockSurface(fromFour);
    SDL_LockSurface(fromThree);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(readPixel(fromFour, x, y), readPixel(fromThree, x, y)) << x << ", " << y;
    const Uint32 bled = readPixel(fromFour, 3, 2);
    const Uint32 plain = readPixel(fromFour, 0, 0);
    SDL_UnlockSurface(fromThree);
    SDL_UnlockSurface(fromFour);
    // A keyed pixel becomes transparent but takes the average colour of its unkeyed neighbours. If
    // it kept magenta, smooth scaling would mix that into the visible edge.
    EXPECT_EQ(bled >> 24, 0u);
    EXPECT_EQ((bled >> 16) & 0xff, static_cast<Uint32>(sumRed / 7));
    // readPixel yields 0xAARRGGBB, unlike pixelAt, so this is opaque with red 0, green 0 and blue
    // 200, the pattern's value at (0, 0).
    EXPECT_EQ(plain, 0xff0000c8u);
    bool opaque = false;
    SDL_Surface* solid = patternSource(SourceKind::Opaque, 5, 4);
    SDL_Surface* fromSolid = alphaCopy(solid, opaque);
    EXPECT_TRUE(opaque);
    for (SDL_Surface* surface : {four, three, fromFour, fromThree, solid, fromSolid})
        SDL_FreeSurface(surface);
}

} // namespace
