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
using testing_support::pixelAt;
using testing_support::putPixel;
using testing_support::rgba;

namespace {

const Uint32 kBlack = rgba(0, 0, 0);
const Uint32 kRed = rgba(255, 0, 0);
const Uint32 kMagenta = rgba(240, 0, 240);

class SDLDisplayTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ASSERT_NE(open(32), nullptr);
        ASSERT_TRUE(display->ready);
        display->clear();
    }

    Uint32 at(int x, int y) { return pixelAt(display->surface(), x, y); }

    // Pixels of the w x h area at (x, y), row by row.
    std::vector<Uint32> area(int x, int y, int w, int h)
    {
        std::vector<Uint32> pixels;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                pixels.push_back(at(column, row));
        return pixels;
    }

    // A 4 x 3 texture: distinct colours per pixel, magenta at (1, 1).
    int patternTexture()
    {
        SDL_Surface* surface = makeRgbSurface(4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                putPixel(surface, x, y, rgba(40 + 50 * x, 60 + 60 * y, 10));
        putPixel(surface, 1, 1, kMagenta);
        setTransparentKey(surface);
        const int id = display->prepareTexture(surface, "pattern");
        SDL_FreeSurface(surface);
        return id;
    }
};

TEST_F(SDLDisplayTest, DrawCopiesTheTextureAndLeavesKeyedPixels)
{
    const int id = patternTexture();
    display->fillRect(0, 0, 639, 479, 0, 0, 200, 255);
    display->draw(id, 10, 20);
    EXPECT_EQ(at(10, 20), rgba(40, 60, 10));
    EXPECT_EQ(at(13, 22), rgba(190, 180, 10));
    EXPECT_EQ(at(11, 21), rgba(0, 0, 200)) << "magenta is transparent";
    EXPECT_EQ(at(14, 20), rgba(0, 0, 200));
    EXPECT_EQ(at(9, 20), rgba(0, 0, 200));

    display->clear();
    EXPECT_EQ(at(11, 21), kBlack);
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
    for (const Case& box : {Case{10, 10, 0, 0}, Case{20, 30, 3, 1}, Case{0, 0, 1, 4}}) {
        display->clear();
        display->fillRect(box.x, box.y, box.w, box.h, 255, 0, 0, 255);
        for (int y = box.y - 1; y <= box.y + box.h + 1; ++y)
            for (int x = box.x - 1; x <= box.x + box.w + 1; ++x) {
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
    EXPECT_GT(red, 100);
    EXPECT_LT(red, 160);
    EXPECT_EQ(blended & 0x00ffff00, 0u);
}

TEST_F(SDLDisplayTest, LinesIncludeBothEnds)
{
    display->drawHLine(5, 7, 3, 255, 0, 0, 255);
    display->drawVLine(20, 2, 2, 255, 0, 0, 255);
    display->drawLine(30, 30, 33, 33, 255, 0, 0, 255);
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
    ASSERT_EQ(display->clipStack.size(), 2u);
    display->fillRect(95, 95, 20, 20, 255, 0, 0, 255);
    const int id = patternTexture();
    display->draw(id, 108, 108);
    EXPECT_EQ(at(99, 100), kBlack);
    EXPECT_EQ(at(100, 99), kBlack);
    EXPECT_EQ(at(100, 100), kRed);
    EXPECT_EQ(at(107, 107), kRed);
    EXPECT_EQ(at(108, 108), rgba(40, 60, 10)) << "a texture is clipped too";
    EXPECT_EQ(at(110, 108), kBlack);
    EXPECT_EQ(at(110, 110), kBlack);

    display->popClipRect();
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
    EXPECT_EQ(area(50, 0, 5, 4), area(0, 0, 5, 4));

    display->drawScaled(id, Rect{100, 100, 0, 0});
    EXPECT_EQ(area(100, 100, 5, 4), std::vector<Uint32>(20, kBlack));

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
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    display->clear();
    display->draw(id, 600, 400);
    EXPECT_EQ(at(603, 402), rgba(190, 180, 10));
    EXPECT_EQ(display->surface()->clip_rect.w, 640);
    display->releaseTexture(id);
    EXPECT_EQ(SDLDisplay::findTexture(id), nullptr);
}

TEST_F(SDLDisplayTest, FullScreenLooksForAModeOfTheDisplaysOwnSize)
{
    SDL_Rect small{0, 0, 320, 240}, own{0, 0, 640, 480}, large{0, 0, 1920, 1080};
    SDL_Rect* withOwn[] = {&large, &own, &small, nullptr};
    SDL_Rect* withoutOwn[] = {&large, &small, nullptr};
    SDL_Rect* none[] = {nullptr};
    struct Case {
        SDL_Rect** modes;
        bool offered;
    };
    const Case cases[] = {{withOwn, true},
                          {withoutOwn, false},
                          {none, false},
                          {nullptr, false},
                          {reinterpret_cast<SDL_Rect**>(-1), true}};
    for (const Case& c : cases)
        EXPECT_EQ(SDLDisplay::offersMode(c.modes, 640, 480), c.offered);

    // The dummy driver takes any size: the display's own is used.
    ASSERT_TRUE(display->setWindowed(false));
    EXPECT_NE(logText().find("Inform: Full screen at 640 x 480"), std::string::npos) << logText();
    EXPECT_EQ(display->surface()->w, 640);
    EXPECT_EQ(std::getenv("SDL_VIDEO_X11_XRANDR"), nullptr) << "the setting is the player's again";
    ASSERT_TRUE(display->setWindowed(true));
}

TEST_F(SDLDisplayTest, LostVideoModeIsReportedAndLeavesTexturesAlone)
{
    const int id = patternTexture();
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(display->setWindowed(true));
    EXPECT_NE(logText().find("Error: Unable to set video mode. Expect to die soon."),
              std::string::npos);
    EXPECT_FALSE(display->ready);
    display->draw(id, 0, 0);
    display->fillRect(0, 0, 3, 3, 255, 0, 0, 255);
    display->flip();
    ASSERT_NE(SDLDisplay::findTexture(id), nullptr);
    EXPECT_EQ(pixelAt(SDLDisplay::findTexture(id)->surface, 0, 0), rgba(40, 60, 10));
    display->releaseTexture(id);
}

} // namespace
