/*
 * Checks the SDL display on the dummy video driver: what creating one sets up and logs, how
 * textures are shared, measured and freed, and what is left working without a video mode. Tests
 * get the display from the fixture's open, and TearDown deletes it. Named textures count their
 * users: loading or preparing a known name adds one, releaseTexture takes one away and the last
 * release frees the pixels. Textures made with createTexture have no name and go through
 * freeTexture instead.
 */
#include "Graphics/Display.h"

#include "DisplayFixture.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/ScaleVariants.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using testing_support::DisplayFixture;
using testing_support::encodeBmp;
using testing_support::fillPixels;
using testing_support::logText;
using testing_support::makeRgbSurface;
using testing_support::rgba;
using testing_support::writePackage;

namespace {

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes one character after the last hit, so overlapping occurrences count as
    // well.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class DisplayTest : public DisplayFixture {
protected:
    // A 4 x 3 image packed as "images\\a.bmp".
    static void writeImagePackage()
    {
        SDL_Surface* image = makeRgbSurface(4, 3);
        fillPixels(image, 0, 0, 4, 3, rgba(10, 200, 30));
        // The name is packed with a backslash, and the tests ask for it in the same spelling.
        writePackage({{"images\\a.bmp", encodeBmp(image)}});
        SDL_FreeSurface(image);
    }
};

TEST_F(DisplayTest, FactoryLogsTheVideoCapabilitiesAndMakesTheDisplayCurrent)
{
    ASSERT_NE(open(32), nullptr);
    EXPECT_TRUE(display->ready);
    EXPECT_EQ(Display::current, display);
    EXPECT_EQ(display->type, Display::kSDLDisplayType);
    EXPECT_EQ(display->width, 640);
    EXPECT_EQ(display->height, 480);
    EXPECT_EQ(display->bpp, 32);
    EXPECT_EQ(display->flags, 0u);
    ASSERT_NE(display->screen, nullptr);
    EXPECT_EQ(display->surface(), display->screen) << "a software screen is drawn on directly";
    EXPECT_EQ(display->surface()->format->BitsPerPixel, 32);
    // The key colour is stored as a pixel value of the screen's format, so it has to be mapped
    // before it is compared.
    EXPECT_EQ(display->keyColour, SDL_MapRGB(display->screen->format, 240, 0, 240));
    // The stack starts with the whole plane, so there is a clip rectangle in force before a caller
    // sets one.
    ASSERT_EQ(display->clipStack.size(), 1u);
    EXPECT_EQ(display->clipStack[0].w, 640);
    EXPECT_EQ(display->clipStack[0].h, 480);
    EXPECT_TRUE(display->isWindowed());

    // The dot does not match a newline in this regex grammar, so each .* covers just the time
    // stamp of the following line. The lines must therefore follow one another directly and in
    // this order, while the capability digits are free to vary with the driver.
    const std::string expected =
        "Inform: HW Available: [01]\n.*Inform: Accelerated HW->HW Blits: [01]\n"
        ".*Inform: Accelerated HW->HW Colorkey Blits: [01]\n"
        ".*Inform: Accelerated HW->HW ALPHA Blits: [01]\n"
        ".*Inform: Accelerated SW->HW Blits: [01]\n"
        ".*Inform: Accelerated SW->HW Colorkey Blits: [01]\n"
        ".*Inform: Accelerated SW->HW ALPHA Blits: [01]\n"
        ".*Inform: Accelerated Fills :[01]\n"
        ".*Inform: Screen is SW surface\n"
        ".*Inform: Rmask 00ff0000\n.*Inform: Gmask 0000ff00\n"
        ".*Inform: Bmask 000000ff\n.*Inform: Amask 00000000\n"
        ".*Inform: SDLDisplay created.\n";
    EXPECT_TRUE(std::regex_search(logText(), std::regex(expected))) << logText();

    delete display;
    // TearDown deletes this pointer too; null makes that second delete harmless.
    display = nullptr;
    EXPECT_EQ(Display::current, nullptr);
    EXPECT_NE(logText().find("Inform: Tearing down SDLDisplay"), std::string::npos);
    EXPECT_EQ(logText().find("not all textures released"), std::string::npos);
}

TEST_F(DisplayTest, UnknownTypeMakesNoDisplayAndKeepsTheCurrentOne)
{
    open(32);
    // The refusal must come before the current display is replaced, or a mistaken type would leave
    // the program without one.
    EXPECT_EQ(Display::create(640, 480, 32, 7, 0), nullptr);
    EXPECT_EQ(Display::current, display);
}

TEST_F(DisplayTest, DepthZeroOnTheDummyDriverGivesAnEightBitScreen)
{
    open(0);
    ASSERT_TRUE(display->ready);
    EXPECT_EQ(display->surface()->format->BitsPerPixel, 8);
    // The member keeps the depth that was asked for; the depth actually in use has to be read from
    // the surface.
    EXPECT_EQ(display->bpp, 0);
}

TEST_F(DisplayTest, LoadedTexturesAreSharedByNameAndFreedByTheLastRelease)
{
    writeImagePackage();
    open(32);
    const int id = display->loadTexture("images\\a.bmp");
    ASSERT_NE(id, 0);
    // A second load of the same name gives the same id and adds a user, so it takes two releases
    // to free the texture.
    EXPECT_EQ(display->loadTexture("images\\a.bmp"), id);
    EXPECT_EQ(display->textureUsers("images\\a.bmp"), 2);
    EXPECT_EQ(display->textureName(id), "images\\a.bmp");
    const TextureInfo* texture = SDLDisplay::findTexture(id);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->surface->w, 4);
    EXPECT_EQ(texture->surface->h, 3);

    display->releaseTexture(id);
    // The first release only lowers the count from 2 to 1, and the pixels stay for the other user.
    EXPECT_NE(SDLDisplay::findTexture(id), nullptr);
    EXPECT_EQ(display->textureUsers("images\\a.bmp"), 1);

    display->releaseTexture(id);
    EXPECT_EQ(SDLDisplay::findTexture(id), nullptr);
    EXPECT_EQ(display->registeredNameCount(), 0u);
    EXPECT_EQ(display->textureCount(), 0u);
    EXPECT_EQ(display->textureSize(id).width, 0) << "a freed texture has no size";

    display->releaseTexture(id);
    display->releaseTexture(12345);
    // Releasing an id that is already freed or was never issued is silent, unlike freeTexture,
    // which logs it.
    EXPECT_EQ(logText().find("Trying to free texture"), std::string::npos);
}

TEST_F(DisplayTest, PreparedTexturesWithoutNameAreNumberedInCallOrder)
{
    open(32);
    SDL_Surface* surface = makeRgbSurface(5, 2);
    const int first = display->prepareTexture(surface, "");
    const int second = display->prepareTexture(surface, "");
    const int named = display->prepareTexture(surface, "piece");
    ASSERT_NE(first, 0);
    EXPECT_NE(first, second);
    // The number comes from a counter of unnamed calls, not from the texture id.
    EXPECT_EQ(display->textureName(first), "Prepared001");
    EXPECT_EQ(display->textureName(second), "Prepared002");
    EXPECT_EQ(display->prepareTexture(nullptr, "piece"), named) << "a known name ignores the surface";
    EXPECT_EQ(display->textureUsers("piece"), 2);

    // Each texture is a copy; the caller's surface stays its own.
    EXPECT_NE(SDLDisplay::findTexture(first)->surface, surface);
    SDL_FreeSurface(surface);
    // Read after the caller's surface is gone, so this relies on the texture holding its own
    // pixels.
    EXPECT_EQ(SDLDisplay::findTexture(first)->surface->w, 5);

    // A failed call still uses up the next number and stays registered under it with id 0, as the
    // next check shows.
    EXPECT_EQ(display->prepareTexture(nullptr, ""), 0);
    EXPECT_GT(display->textureUsers("Prepared003"), 0);
    EXPECT_NE(logText().find("Error: Could not set color key on surface"), std::string::npos);
    // The id of "piece" is listed twice because it was prepared twice and has two users.
    for (int id : {first, second, named, named})
        display->releaseTexture(id);
    EXPECT_EQ(display->registeredNameCount(), 1u) << "only the failed Prepared003 is left";
}

TEST_F(DisplayTest, TextureSizeIsTheDrawnSizeAndZeroForIdsTheDisplayDoesNotHold)
{
    writeImagePackage();
    open(32);
    SDL_Surface* strip = makeRgbSurface(7, 2);
    const int loaded = display->loadTexture("images\\a.bmp");
    const int prepared = display->prepareTexture(strip, "strip");
    const int unnamed = display->createTexture(strip);
    const int freed = display->prepareTexture(strip, "gone");
    SDL_FreeSurface(strip);
    // A failed load returns 0, so the table's failed row asks about id 0.
    const int failed = display->loadTexture("images\\missing.png");
    // Freed before the table is run, so that its row asks about an id that was once valid.
    display->releaseTexture(freed);
    ASSERT_FALSE(display->hasTexture(freed));

    struct Case {
        const char* what;
        int id;
        bool held;
        int width;
        int height;
        const char* name;
    };
    // For an id the display does not hold, the answer is a size of 0 x 0 and an empty name, never
    // an error. An empty name alone does not mean that: a texture made without a name has one too,
    // so hasTexture is the test to use.
    const Case cases[] = {
        {"loaded", loaded, true, 4, 3, "images\\a.bmp"},
        {"prepared", prepared, true, 7, 2, "strip"},
        {"made without a name", unnamed, true, 7, 2, ""},
        {"failed load", failed, false, 0, 0, ""},
        {"freed", freed, false, 0, 0, ""},
        {"never issued", unnamed + 1000, false, 0, 0, ""},
        {"negative", -1, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(display->hasTexture(c.id), c.held);
        EXPECT_EQ(display->textureSize(c.id).width, c.width);
        EXPECT_EQ(display->textureSize(c.id).height, c.height);
        EXPECT_EQ(display->textureName(c.id), c.name);
    }
    // The loaded, the prepared and the unnamed texture; the failed load is registered by name but
    // holds no texture.
    EXPECT_EQ(display->textureCount(), 3u);

    // A texture made without a name is not in the registry: releasing it
    // does nothing, freeing it drops its pixels and its size.
    display->releaseTexture(unnamed);
    EXPECT_TRUE(display->hasTexture(unnamed));
    // Releasing works by way of the registered name, so for an unnamed texture this is the call
    // that frees it.
    display->freeTexture(unnamed);
    EXPECT_FALSE(display->hasTexture(unnamed));
    EXPECT_EQ(SDLDisplay::findTexture(unnamed), nullptr);
    display->releaseTexture(prepared);
    display->releaseTexture(loaded);
    EXPECT_EQ(display->textureCount(), 0u);
    EXPECT_EQ(display->registeredNameCount(), 1u) << "the failed load stays registered";
}

TEST_F(DisplayTest, ATextureOfDenserPixelsIsDrawnAtItsLogicalSize)
{
    open(32);
    SDL_Surface* picture = makeRgbSurface(1600, 1200);
    SDL_Surface* odd = makeRgbSurface(7, 5);
    // Four pixels to a unit: 1600 x 1200 pixels are drawn as 400 x 300.
    const int dense = display->prepareTexture(picture, "dense", 4.0);
    const int halved = display->createTexture(odd, 2.0);
    const int plain = display->createTexture(odd, 0.0);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(odd);

    EXPECT_EQ(display->textureSize(dense).width, 400);
    EXPECT_EQ(display->textureSize(dense).height, 300);
    EXPECT_DOUBLE_EQ(display->textureDensity(dense), 4.0);
    EXPECT_EQ(display->textureSize(halved).width, 4) << "3.5 rounds away from zero";
    // 5 / 2 is 2.5 and rounds up to 3, so an odd-sized texture covers slightly more than its exact
    // share.
    EXPECT_EQ(display->textureSize(halved).height, 3);
    EXPECT_EQ(display->textureSize(plain).width, 7) << "a density of 0 counts as 1";
    EXPECT_DOUBLE_EQ(display->textureDensity(plain), 1.0);
    // An id that is not held answers 1, a density that leaves sizes unchanged when used as a
    // divisor.
    EXPECT_DOUBLE_EQ(display->textureDensity(dense + 1000), 1.0);
    display->releaseTexture(dense);
    display->freeTexture(halved);
    display->freeTexture(plain);
}

TEST(ScaleVariantsTest, VariantsAreNamedBeforeTheExtensionAndChosenAtOrAboveTheScale)
{
    EXPECT_EQ(zel::scaleVariantName("UI/Button.png", 1), "UI/Button.png");
    EXPECT_EQ(zel::scaleVariantName("UI/Button.png", 3), "UI/Button@3x.png");
    // The dot in the directory name is not an extension, so only what follows the last separator
    // is searched. Both kinds of slash count as separators, as the next case shows.
    EXPECT_EQ(zel::scaleVariantName("UI/v1.2/Button", 2), "UI/v1.2/Button@2x");
    EXPECT_EQ(zel::scaleVariantName("images\\v1.2\\Board", 2), "images\\v1.2\\Board@2x");
    EXPECT_EQ(zel::scaleVariantName("Fonts\\Title.bmp", 4), "Fonts\\Title@4x.bmp");
    // A scale is rounded up to the next whole factor and kept between 1 and 4, so a picture is
    // shrunk rather than enlarged until the largest variant runs out: 2.25 gives 3, and 6.0 gives
    // 4. The tiny excess in 1.0000001 is taken as rounding noise and stays at 1.
    const std::pair<double, int> factors[] = {{0.5, 1}, {1.0, 1}, {1.0000001, 1}, {1.2, 2},
                                              {2.0, 2}, {2.25, 3}, {3.0, 3}, {3.5, 4},
                                              {4.0, 4}, {6.0, 4}};
    for (const auto& [scale, factor] : factors)
        EXPECT_EQ(zel::scaleVariantFactor(scale), factor) << scale;
}

TEST_F(DisplayTest, TextureIdsAreNeverReusedByALaterDisplay)
{
    writeImagePackage();
    open(32);
    const int first = display->loadTexture("images\\a.bmp");
    display->releaseTexture(first);
    delete display;
    display = nullptr;
    open(32);
    const int second = display->loadTexture("images\\a.bmp");
    // If numbering began again with each display, an id kept from the old one would silently name
    // a different texture here.
    EXPECT_NE(second, first);
    EXPECT_FALSE(display->hasTexture(first));
    EXPECT_EQ(display->textureSize(second).width, 4);
    display->releaseTexture(second);
}

TEST_F(DisplayTest, FailedLoadIsRegisteredWithIdZeroAndReleasingZeroDoesNothing)
{
    writeImagePackage();
    open(32);
    const int good = display->loadTexture("images\\a.bmp");
    EXPECT_EQ(display->loadTexture("images\\missing.png"), 0);
    EXPECT_EQ(display->loadTexture("images\\missing.png"), 0);
    // The failure is remembered under the name, so the second call finds the entry and neither
    // tries nor logs again; it only adds a user.
    EXPECT_EQ(occurrences(logText(), "Error: Failed to load \"images\\missing.png\""), 1);
    EXPECT_EQ(display->textureUsers("images\\missing.png"), 2);

    // Failed names share id 0, so 0 cannot tell which entry is meant and no count may change.
    display->releaseTexture(0);
    EXPECT_EQ(display->textureUsers("images\\missing.png"), 2);
    EXPECT_EQ(display->textureUsers("images\\a.bmp"), 1);
    EXPECT_NE(SDLDisplay::findTexture(good), nullptr);
    EXPECT_EQ(logText().find("Trying to free texture"), std::string::npos);
}

TEST_F(DisplayTest, FreeingAnUnknownTextureIsLoggedAndReportListsLiveTextures)
{
    open(32);
    display->freeTexture(77);
    EXPECT_NE(logText().find("Error: Trying to free texture but TextureInfo for textureId 77 is null"),
              std::string::npos);

    SDL_Surface* surface = makeRgbSurface(12, 3);
    const int id = display->prepareTexture(surface, "strip");
    SDL_FreeSurface(surface);
    display->reportTextures();
    char line[64];
    // The id is padded to eight places and the sizes to three, so the expected text has to be
    // built with the same widths.
    std::snprintf(line, sizeof line, "Inform: Texture %8d ( 12x  3) SW", id);
    EXPECT_NE(logText().find(line), std::string::npos) << logText();
    display->releaseTexture(id);
}

TEST_F(DisplayTest, TeardownFreesTexturesAndNamesThoseStillRegistered)
{
    writeImagePackage();
    open(32);
    // Left unreleased so that teardown has a texture to free and a name to report.
    const int id = display->loadTexture("images\\a.bmp");
    ASSERT_NE(id, 0);
    delete display;
    display = nullptr;
    EXPECT_EQ(SDLDisplay::findTexture(id), nullptr);
    const std::string log = logText();
    const std::size_t teardown = log.find("Inform: Tearing down SDLDisplay");
    const std::size_t unreleased = log.find("Error: not all textures released");
    const std::size_t name = log.find("Error: ++++ images\\a.bmp");
    ASSERT_NE(teardown, std::string::npos);
    ASSERT_NE(unreleased, std::string::npos);
    ASSERT_NE(name, std::string::npos);
    // Positions in the log show the order: the teardown line, then the heading, then the name.
    EXPECT_LT(teardown, unreleased);
    EXPECT_LT(unreleased, name);
}

TEST_F(DisplayTest, DisplayWithoutVideoModeIsNotReadyAndDrawsNothing)
{
    // SDL picks its driver when video is initialised, so the running one has to be shut down
    // before the environment change can take effect.
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // A display object is returned even when no mode could be set, so a caller has to look at
    // ready and not just at the pointer.
    ASSERT_NE(open(32), nullptr);
    EXPECT_FALSE(display->ready);
    EXPECT_EQ(display->surface(), nullptr);
    EXPECT_NE(logText().find("Error: Failed to initialize Video"), std::string::npos);
    EXPECT_NE(logText().find("Inform: HW Available: 0"), std::string::npos);
    EXPECT_EQ(logText().find("SDLDisplay created."), std::string::npos);

    SDL_Surface* surface = makeRgbSurface(2, 2);
    // Textures can be prepared without a screen, which gives the drawing calls below an id to work
    // with.
    const int id = display->prepareTexture(surface, "");
    SDL_FreeSurface(surface);
    // There is no surface to draw on from here on, so each call has to return without touching it;
    // the test passes by getting through them.
    display->clear();
    display->draw(id, 0, 0);
    display->drawScaled(id, Rect{0, 0, 4, 4});
    display->fillRect(0, 0, 5, 5, 255, 0, 0, 255);
    display->drawLine(0, 0, 5, 5, 255, 0, 0, 255);
    display->setClipRect(0, 0, 5, 5);
    display->flip();
    display->releaseTexture(id);
    // Releasing works without a screen too and leaves no name registered for teardown to report.
    EXPECT_EQ(display->registeredNameCount(), 0u);
}

} // namespace
