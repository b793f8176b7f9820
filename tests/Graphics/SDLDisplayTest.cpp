/*
 * Draws through SDLDisplay and reads the resulting pixels back from its surface. SDLDisplayTest
 * works on a 640 x 480 display, where logical and device pixels coincide; ScaledDisplayTest opens
 * larger windows, where calls still take logical coordinates but the pixels are read in device
 * coordinates. Textures are built from small surfaces with a distinct colour per pixel or quarter,
 * so a shifted, smoothed or wrongly keyed pixel shows up. The later tests also look at state
 * behind the picture: the cache of scaled copies, the margin colour and the count of presented
 * pixels.
 */
#include "Graphics/SDLDisplay.h"

#include "DisplayFixture.h"
#include "Graphics/SurfaceUtilities.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::DisplayFixture;
using testing_support::fillPixels;
using testing_support::logText;
using testing_support::makeRgbSurface;
using testing_support::makeTwoEdgedPicture;
using testing_support::pixelAt;
using testing_support::putPixel;
using testing_support::rgba;

namespace {

// The packed value has red in the top byte, then green, blue and alpha, which the shifts further
// down rely on.
const Uint32 kBlack = rgba(0, 0, 0);
const Uint32 kRed = rgba(255, 0, 0);
const Uint32 kMagenta = rgba(240, 0, 240);

class SDLDisplayTest : public DisplayFixture {
protected:
    // A failed assertion here keeps the test body from running, so the tests may use the display
    // without checking it. Clearing gives them a black surface to compare with.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_NE(open(32), nullptr);
        ASSERT_TRUE(display->ready);
        display->clear();
    }

    // Coordinates are those of the surface, so no scale or offset is applied.
    Uint32 at(int x, int y) { return pixelAt(display->surface(), x, y); }

    // Pixels of the w x h area at (x, y), row by row.
    std::vector<Uint32> area(int x, int y, int w, int h)
    {
        // The order matters to callers, which compare the result with a literal list or with
        // another area of the same shape.
        std::vector<Uint32> pixels;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                pixels.push_back(at(column, row));
        return pixels;
    }

    // A 4 x 3 texture: distinct colours per pixel, magenta at (1, 1).
    int patternTexture()
    {
        // The colour is (40 + 50x, 60 + 60y, 10), so the corners are (40, 60, 10) at (0, 0) and
        // (190, 180, 10) at (3, 2).
        SDL_Surface* surface = makeRgbSurface(4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                putPixel(surface, x, y, rgba(40 + 50 * x, 60 + 60 * y, 10));
        putPixel(surface, 1, 1, kMagenta);
        // The key has to be on the surface before the texture is prepared from it.
        setTransparentKey(surface);
        const int id = display->prepareTexture(surface, "pattern");
        // The caller still owns its surface after prepareTexture and frees it; later draws must
        // work without it.
        SDL_FreeSurface(surface);
        return id;
    }
};

TEST_F(SDLDisplayTest, DrawCopiesTheTextureAndLeavesKeyedPixels)
{
    const int id = patternTexture();
    // A blue ground lets the keyed pixel be told from one painted black. The extents are 639 and
    // 479 because fillRect includes the far corner.
    display->fillRect(0, 0, 639, 479, 0, 0, 200, 255);
    display->draw(id, 10, 20);
    EXPECT_EQ(at(10, 20), rgba(40, 60, 10));
    EXPECT_EQ(at(13, 22), rgba(190, 180, 10));
    EXPECT_EQ(at(11, 21), rgba(0, 0, 200)) << "magenta is transparent";
    EXPECT_EQ(at(14, 20), rgba(0, 0, 200));
    EXPECT_EQ(at(9, 20), rgba(0, 0, 200));

    display->clear();
    EXPECT_EQ(at(11, 21), kBlack);
    // Neither 0 nor 999 is the id of a texture here, and drawing them has to leave the surface as
    // it was.
    display->draw(0, 10, 20);
    display->draw(999, 10, 20);
    EXPECT_EQ(at(10, 20), kBlack) << "unknown ids draw nothing";
    display->releaseTexture(id);
}

TEST_F(SDLDisplayTest, FilledBoxesIncludeBothCorners)
{
    struct Case {
        int x, y, w, h;
    };
    // Extents count from the first pixel to the last: 0 x 0 paints one pixel, and 3 x 1 paints 4 x
    // 2 = 8.
    for (const Case& box : {Case{10, 10, 0, 0}, Case{20, 30, 3, 1}, Case{0, 0, 1, 4}}) {
        display->clear();
        display->fillRect(box.x, box.y, box.w, box.h, 255, 0, 0, 255);
        for (int y = box.y - 1; y <= box.y + box.h + 1; ++y)
            for (int x = box.x - 1; x <= box.x + box.w + 1; ++x) {
                // The scan takes in a border one pixel wide around the box; for the box at the
                // origin that border lies off the surface and cannot be read.
                if (x < 0 || y < 0)
                    continue;
                const bool inside =
                    x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
                EXPECT_EQ(at(x, y), inside ? kRed : kBlack)
                    << "box " << box.x << "," << box.y << " " << box.w << "x" << box.h << " at "
                    << x << "," << y;
            }
    }
}

TEST_F(SDLDisplayTest, TranslucentFillBlendsWithWhatIsBelow)
{
    display->fillRect(0, 0, 9, 9, 255, 0, 0, 128);
    const Uint32 blended = at(4, 4);
    const int red = blended >> 24;
    // Alpha 128 of 255 over black gives a red of about 128. The bounds leave room for differences
    // in rounding.
    EXPECT_GT(red, 100);
    EXPECT_LT(red, 160);
    // The mask keeps the green and blue bytes and ignores red and alpha.
    EXPECT_EQ(blended & 0x00ffff00, 0u);
}

TEST_F(SDLDisplayTest, LinesIncludeBothEnds)
{
    display->drawHLine(5, 7, 3, 255, 0, 0, 255);
    display->drawVLine(20, 2, 2, 255, 0, 0, 255);
    display->drawLine(30, 30, 33, 33, 255, 0, 0, 255);
    // A length of 3 reaches from x = 5 to x = 8, four pixels, with a black one read on either
    // side. The vertical line of length 2 covers rows 2 to 4 in the same way.
    EXPECT_EQ(area(4, 7, 6, 1),
              (std::vector<Uint32>{kBlack, kRed, kRed, kRed, kRed, kBlack}));
    EXPECT_EQ(area(20, 1, 1, 5), (std::vector<Uint32>{kBlack, kRed, kRed, kRed, kBlack}));
    for (int i = 30; i <= 33; ++i)
        EXPECT_EQ(at(i, i), kRed);
    EXPECT_EQ(at(31, 30), kBlack);
    EXPECT_EQ(at(34, 34), kBlack);
}

TEST_F(SDLDisplayTest, ClipStackLimitsDrawingUntilPopped)
{
    display->pushClipRect(Rect{100, 100, 10, 10});
    // The bottom entry stands for the whole screen, so one push makes two.
    ASSERT_EQ(display->clipStack.size(), 2u);
    // The fill reaches from 95 to 115, and the clip leaves 100 to 109 of it.
    display->fillRect(95, 95, 20, 20, 255, 0, 0, 255);
    const int id = patternTexture();
    // The texture would cover columns 108 to 111, but only 108 and 109 lie inside the clip; (110,
    // 108) therefore stays black.
    display->draw(id, 108, 108);
    EXPECT_EQ(at(99, 100), kBlack);
    EXPECT_EQ(at(100, 99), kBlack);
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(at(107, 107), kRed);
    EXPECT_EQ(at(108, 108), rgba(40, 60, 10)) << "a texture is clipped too";
    EXPECT_EQ(at(110, 108), kBlack);
    EXPECT_EQ(at(110, 110), kBlack);

    display->popClipRect();
    // One pop more than there were pushes must not remove the bottom entry, or later drawing would
    // have no clip to go by.
    display->popClipRect();
    ASSERT_EQ(display->clipStack.size(), 1u) << "the whole-screen entry stays";
    display->fillRect(0, 0, 639, 479, 255, 0, 0, 255);
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(639, 479), kRed);
    display->releaseTexture(id);
}

TEST_F(SDLDisplayTest, ScaledDrawsAtOwnSizeMatchPlainDrawsAndEmptySizeDrawsNothing)
{
    const int id = patternTexture();
    display->draw(id, 0, 0);
    display->drawScaled(id, Rect{50, 0, 4, 3});
    // The compared area is one column and one row larger than the texture, so a copy that is too
    // big would fail as well.
    EXPECT_EQ(area(50, 0, 5, 4), area(0, 0, 5, 4));

    display->drawScaled(id, Rect{100, 100, 0, 0});
    EXPECT_EQ(area(100, 100, 5, 4), std::vector<Uint32>(20, kBlack));

    // Doubling turns each texel into a 2 x 2 block with hard edges, so the plain draw at the
    // origin serves as reference through x / 2 and y / 2.
    display->drawScaled(id, Rect{200, 100, 8, 6});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(at(200 + x, 100 + y), at(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(at(208, 100), kBlack);
    EXPECT_EQ(at(200, 106), kBlack);
    display->releaseTexture(id);
}

TEST_F(SDLDisplayTest, SwitchingToFullScreenAndBackKeepsTexturesValid)
{
    const int id = patternTexture();
    ASSERT_TRUE(display->isWindowed());

    ASSERT_TRUE(display->setWindowed(false));
    EXPECT_FALSE(display->isWindowed());
    EXPECT_EQ(display->flags, 0u) << "the stored flags do not change";
    ASSERT_NE(display->surface(), nullptr);
    display->clear();
    display->draw(id, 3, 4);
    EXPECT_EQ(at(3, 4), rgba(40, 60, 10));
    EXPECT_EQ(at(4, 5), kBlack);
    display->flip();

    ASSERT_TRUE(display->setWindowed(true));
    EXPECT_TRUE(display->isWindowed());
    // The cursor must still be hidden after two changes of mode.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    display->clear();
    display->draw(id, 600, 400);
    EXPECT_EQ(at(603, 402), rgba(190, 180, 10));
    // The surface that comes with a new mode has to start with a clip of the full width.
    EXPECT_EQ(display->surface()->clip_rect.w, 640);
    display->releaseTexture(id);
    EXPECT_EQ(SDLDisplay::findTexture(id), nullptr);
}

TEST_F(SDLDisplayTest, FullScreenTakesTheScreensOwnSizeAndWindowedModeTheLastWindowSize)
{
    // The dummy driver knows no screen size; the one read at start-up is
    // given here.
    display->desktopWidth = 1920;
    display->desktopHeight = 1080;
    ASSERT_TRUE(display->resizeWindow(1000, 700));
    ASSERT_TRUE(display->setWindowed(false));
    EXPECT_NE(logText().find("Inform: Full screen at the screen's own 1920 x 1080"), std::string::npos)
        << logText();
    EXPECT_EQ(display->surface()->w, 1920);
    EXPECT_EQ(display->surface()->h, 1080);
    // 1080 / 480 = 2.25 is the smaller ratio. The plane becomes 1440 wide, which leaves (1920 -
    // 1440) / 2 = 240 on the left.
    EXPECT_DOUBLE_EQ(display->scale(), 2.25);
    EXPECT_EQ(display->mapping().offsetX(), 240);
    // The refused size must not replace the remembered 1000 x 700, which the return to windowed
    // mode below depends on.
    EXPECT_FALSE(display->resizeWindow(800, 600)) << "a full screen keeps its size";

    ASSERT_TRUE(display->setWindowed(true));
    EXPECT_EQ(display->surface()->w, 1000);
    EXPECT_EQ(display->surface()->h, 700);
    EXPECT_EQ(display->mapping().offsetX(), 33);
    EXPECT_EQ(display->windowedWidth(), 1000);
}

TEST_F(SDLDisplayTest, LostVideoModeIsReportedAndLeavesTexturesAlone)
{
    const int id = patternTexture();
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string kept = driver ? driver : "";
    // Video that cannot start again makes the next mode fail.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(display->setWindowed(false));
    // The variable is restored before the checks, so later tests in the same process find their
    // driver again.
    if (driver)
        setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(logText().find("Error: Unable to set video mode. Expect to die soon."),
              std::string::npos);
    EXPECT_FALSE(display->ready);
    // Without a video mode these calls have nothing to draw on and must return without harm, while
    // the texture's own pixels stay readable.
    display->draw(id, 0, 0);
    display->fillRect(0, 0, 3, 3, 255, 0, 0, 255);
    display->flip();
    ASSERT_NE(SDLDisplay::findTexture(id), nullptr);
    EXPECT_EQ(pixelAt(SDLDisplay::findTexture(id)->surface, 0, 0), rgba(40, 60, 10));
    display->releaseTexture(id);
}

/// A display of the 640 x 480 plane in a larger window.
class ScaledDisplayTest : public DisplayFixture {
protected:
    Uint32 at(int x, int y) { return pixelAt(display->surface(), x, y); }

    // The assertions make this a void function, and a failed one leaves only this helper, not the
    // test that called it.
    void openWindow(int width, int height)
    {
        ASSERT_NE(open(32, 0, width, height), nullptr);
        ASSERT_TRUE(display->ready);
        ASSERT_EQ(display->surface()->w, width);
        display->clear();
    }

    /// A texture of 2 x 2 quarters of side logical units, made at density:
    /// the top-left quarter red, the top-right green, the bottom-left
    /// keyed, the bottom-right blue.
    int quartersTexture(int density, int side = 1)
    {
        const int quarter = density * side;
        SDL_Surface* surface = makeRgbSurface(2 * quarter, 2 * quarter);
        // The index is (y / quarter) * 2 + x / quarter. With density 3 and side 1 the surface is 6
        // x 6, and pixel (4, 1) gives 0 * 2 + 1, green.
        const Uint32 colours[] = {kRed, rgba(0, 255, 0), kMagenta, rgba(0, 0, 255)};
        for (int y = 0; y < 2 * quarter; ++y)
            for (int x = 0; x < 2 * quarter; ++x)
                putPixel(surface, x, y, colours[(y / quarter) * 2 + x / quarter]);
        setTransparentKey(surface);
        const int id = display->createTexture(surface, density);
        SDL_FreeSurface(surface);
        return id;
    }

    // Pure red and pure blue pass as untinted because one of the two channels is zero; only a
    // pixel with both red and blue and hardly any green counts.
    bool magentaTinted(Uint32 pixel)
    {
        const int r = pixel >> 24, g = (pixel >> 16) & 0xff, b = (pixel >> 8) & 0xff;
        return r > 60 && b > 60 && g < 40;
    }
};

TEST_F(ScaledDisplayTest, TexturesOfTheScalesDensityAreDrawnPixelForPixel)
{
    for (int scale : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        openWindow(640 * scale, 480 * scale);
        display->fillRect(0, 0, 639, 479, 200, 200, 200, 255);
        const int id = quartersTexture(scale);
        display->draw(id, 10, 20);
        const Uint32 grey = rgba(200, 200, 200);
        // The third quarter is keyed, so the grey ground is expected there.
        const Uint32 expected[] = {kRed, rgba(0, 255, 0), grey, rgba(0, 0, 255)};
        for (int y = 0; y < 2 * scale; ++y)
            for (int x = 0; x < 2 * scale; ++x)
                ASSERT_EQ(at(10 * scale + x, 20 * scale + y), expected[(y / scale) * 2 + x / scale])
                    << x << "," << y;
        EXPECT_EQ(at(10 * scale - 1, 20 * scale), grey);
        EXPECT_EQ(at(12 * scale, 20 * scale), grey);
        EXPECT_EQ(at(10 * scale, 22 * scale), grey);
        EXPECT_TRUE(SDLDisplay::findTexture(id)->scaled.empty()) << "nothing had to be scaled";
        display->releaseTexture(id);
        // A new display is opened for the next scale, so this one goes first, and the pointer is
        // cleared to leave none dangling.
        delete display;
        display = nullptr;
        // The next window may be larger than this mode.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    }
}

TEST_F(ScaledDisplayTest, PlaneTexturesAreScaledSmoothlyKeepingTheirTransparencyAndCachedPerSize)
{
    openWindow(1920, 1440);
    display->fillRect(0, 0, 639, 479, 0, 0, 0, 255);
    // Quarters of 4 units make an 8 x 8 texture. Drawn at 100 with scale 3 it covers device pixels
    // 300 to 323, and red meets green between columns 311 and 312.
    const int id = quartersTexture(1, 4);
    display->draw(id, 100, 100);
    // The middle of each quarter is its own colour, the keyed quarter shows
    // the black below, and no magenta bleeds into the edges.
    EXPECT_EQ(at(306, 306), kRed);
    EXPECT_EQ(at(318, 306), rgba(0, 255, 0));
    EXPECT_EQ(at(306, 318), kBlack);
    EXPECT_EQ(at(318, 318), rgba(0, 0, 255));
    EXPECT_NE(at(311, 306), kRed) << "the edge between red and green is smoothed";
    for (int y = 296; y < 328; ++y)
        for (int x = 296; x < 328; ++x)
            EXPECT_FALSE(magentaTinted(at(x, y))) << x << "," << y << " " << std::hex << at(x, y);
    const TextureInfo* texture = SDLDisplay::findTexture(id);
    ASSERT_EQ(texture->scaled.size(), 1u);
    SDL_Surface* cached = texture->scaled.front().surface;
    EXPECT_EQ(cached->w, 24);

    display->draw(id, 300, 200);
    // Its own 8 x 8 size again means 24 x 24 device pixels, so the cached copy fits; the 16 x 16
    // draw below needs a second one of 48 x 48.
    display->drawScaled(id, Rect{0, 0, 8, 8});
    ASSERT_EQ(texture->scaled.size(), 1u) << "a repaint at a steady scale scales nothing again";
    EXPECT_EQ(texture->scaled.front().surface, cached);
    display->drawScaled(id, Rect{0, 0, 16, 16});
    EXPECT_EQ(texture->scaled.size(), 2u);
    EXPECT_EQ(at(10, 10), kRed);

    ASSERT_TRUE(display->resizeWindow(1280, 960));
    // The pointers into the old copies are not used from here on. At scale 2 a quarter is 8 device
    // pixels, so red starts at 200 and green at 208.
    EXPECT_TRUE(texture->scaled.empty()) << "a new scale drops the copies of the old one";
    display->clear();
    display->draw(id, 100, 100);
    EXPECT_EQ(at(203, 203), kRed);
    EXPECT_EQ(at(213, 203), rgba(0, 255, 0));
    display->releaseTexture(id);
}

TEST_F(ScaledDisplayTest, FillsLinesAndClipsCoverTheDevicePixelsOfTheirLogicalPixels)
{
    openWindow(1920, 1440);
    display->fillRect(10, 10, 0, 0, 255, 0, 0, 255);
    // Logical pixel 10 covers device pixels 30 to 32 at scale 3; the loop adds one pixel on each
    // side.
    for (int y = 29; y <= 33; ++y)
        for (int x = 29; x <= 33; ++x)
            EXPECT_EQ(at(x, y), x >= 30 && x <= 32 && y >= 30 && y <= 32 ? kRed : kBlack) << x << "," << y;
    // Logical columns 20 to 22 in row 5 become device columns 60 to 68 in rows 15 to 17.
    display->drawHLine(20, 5, 2, 0, 0, 255, 255);
    EXPECT_EQ(at(60, 15), rgba(0, 0, 255));
    EXPECT_EQ(at(68, 17), rgba(0, 0, 255));
    EXPECT_EQ(at(69, 15), kBlack);
    EXPECT_EQ(at(60, 18), kBlack);
    display->drawVLine(50, 50, 1, 0, 255, 0, 255);
    EXPECT_EQ(at(152, 155), rgba(0, 255, 0));
    EXPECT_EQ(at(153, 155), kBlack);
    display->drawLine(100, 100, 110, 110, 255, 255, 255, 255);
    // Logical pixel 105 covers 315 to 317, so its centre is 316.
    EXPECT_EQ(at(316, 316), rgba(255, 255, 255)) << "a slanted line runs through its pixels' centres";

    // The clip is given in logical units as well: 200 to 209 become 600 to 629.
    display->pushClipRect(Rect{200, 200, 10, 10});
    display->fillRect(190, 190, 30, 30, 255, 0, 0, 255);
    display->popClipRect();
    EXPECT_EQ(at(599, 600), kBlack);
    EXPECT_EQ(at(600, 600), kRed);
    EXPECT_EQ(at(629, 629), kRed);
    EXPECT_EQ(at(630, 629), kBlack);
}

TEST_F(ScaledDisplayTest, AdjacentBoxesMeetAtAFractionalScale)
{
    openWindow(1000, 700);
    // Boxes of uneven widths side by side along a row, alternating colours.
    int x = 0;
    int colour = 0;
    // Widths run 1 to 5 and start over, 15 units a round. After 42 rounds and boxes of 1, 2, 3 and
    // 4 the row ends at exactly 640. The extent passed is width - 1 because fillRect includes its
    // far edge.
    for (int width = 1; x < 640; width = width % 5 + 1, colour ^= 1) {
        display->fillRect(x, 3, width - 1, 2, colour ? 255 : 0, colour ? 0 : 255, 0, 255);
        x += width;
    }
    const PlaneMapping& map = display->mapping();
    for (int dx = map.deviceX(0); dx < map.deviceX(640); ++dx)
        ASSERT_NE(at(dx, map.deviceY(4)), kBlack) << "a gap at device column " << dx;
    EXPECT_EQ(at(map.deviceX(0) - 1, map.deviceY(4)), kBlack) << "the margin is not drawn on";
}

TEST_F(ScaledDisplayTest, MarginsTakeTheAverageColourOfAPicturesEdges)
{
    openWindow(1000, 700);
    // Edges half (40, 80, 120) and half (60, 100, 140), a middle that does not count.
    SDL_Surface* picture = makeTwoEdgedPicture();
    const int id = display->createTexture(picture);
    SDL_FreeSurface(picture);
    display->matchMarginsTo(id);
    // (40 + 60) / 2 = 50, and likewise 90 and 130; the middle of the picture would shift these
    // values if it were counted.
    EXPECT_EQ(display->marginColour().r, 50);
    EXPECT_EQ(display->marginColour().g, 90);
    EXPECT_EQ(display->marginColour().b, 130);
    display->present({});
    EXPECT_EQ(at(0, 0), rgba(50, 90, 130));
    display->matchMarginsTo(0);
    EXPECT_EQ(display->marginColour().r, 50) << "an unknown texture changes nothing";
    display->releaseTexture(id);
}

TEST_F(ScaledDisplayTest, MarginsShowTheirColourAndOnlyDamageAndNewMarginsArePresented)
{
    openWindow(1000, 700);
    display->setMarginColour(10, 20, 30);
    display->clear();
    EXPECT_EQ(at(0, 0), rgba(10, 20, 30));
    EXPECT_EQ(at(999, 699), rgba(10, 20, 30));
    EXPECT_EQ(at(500, 350), kBlack);
    display->present({});
    // The plane is 933 wide, which leaves 33 columns on the left and 34 on the right over the full
    // height of 700.
    const long long margins = (33LL + 34) * 700;
    EXPECT_EQ(display->presentedPixels, margins) << "the margins were due once";
    display->present({Rect{0, 0, 48, 48}});
    EXPECT_EQ(display->presentedPixels, margins + 70LL * 70) << "48 logical units are 70 device pixels";
    display->present({});
    // Three presents count as two frames, because the last one had neither damage nor margins to
    // show.
    EXPECT_EQ(display->presentedFrames, 2);

    display->setMarginColour(200, 100, 50);
    display->fillRect(0, 0, 639, 479, 255, 255, 255, 255);
    display->present({});
    EXPECT_EQ(at(0, 0), rgba(200, 100, 50)) << "a new colour is painted on the next present";
    // The plane occupies columns 33 to 965, so 33 is its first column and 966 is the first of the
    // right margin.
    EXPECT_EQ(at(33, 0), rgba(255, 255, 255));
    EXPECT_EQ(at(966, 699), rgba(200, 100, 50));
}

} // namespace
