/*
 * Paints through an OpenGL display in a real window, reads the back buffer into memory and asserts
 * on that snapshot, next to checks of the scissor box, the texture registry and the log. The read
 * has to come before a flip or present, because a swap leaves the back buffer undefined. Images
 * travel from an SDL surface or raw bytes through tiles with power-of-two sides and back onto the
 * screen, where known colours show whether a tile was misplaced, blended wrongly or left unbound.
 * One group works on a ready, cleared 640 x 480 display; the others open their own plane and
 * window sizes. The fixture's display pointer is shared with TearDown, which deletes it, so a test
 * that destroys the display must leave the pointer null or on a new one.
 */
#include "Graphics/OpenGLDisplay.h"

#include "Graphics/SurfaceUtilities.h"
#include "ImageFiles.h"
#include "OpenGLDisplayFixture.h"
#include "TestSupport.h"
#include "UI/Font.h"
#include "UI/UISystem.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using testing_support::encodePng;
using testing_support::fillPixels;
using testing_support::logText;
using testing_support::makeRgbaSurface;
using testing_support::makeRgbSurface;
using testing_support::OpenGLDisplayFixture;
using testing_support::putPixel;
using testing_support::rgba;
using testing_support::writePackage;

// Rectangles compare and print in test expectations; found by lookup on
// Rect, which lives in the global namespace.
static bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

static std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

// Read-back colours are 0xRRGGBB.
const std::uint32_t kBlack = 0x000000;
const std::uint32_t kRed = 0xff0000;
const std::uint32_t kGreen = 0x00ff00;
const std::uint32_t kBlue = 0x0000ff;
const std::uint32_t kYellow = 0xffff00;
const std::uint32_t kWhite = 0xffffff;

// Each component of a and b differs by at most tolerance.
bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Casting to int before subtracting matters: as unsigned values a smaller minus a larger
    // component would wrap around. With tolerance 1, 0x00807f and 0x007f80 count as near, since
    // green and blue are each off by one.
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > tolerance)
            return false;
    return true;
}

// The helpers below work on the last grabbed snapshot, not on the live buffer, so drawing after a
// grab stays unseen until the next one.
class OpenGLDisplayTest : public OpenGLDisplayFixture {
protected:
    void SetUp() override
    {
        // The base setup comes first, since it initialises SDL's video, which the window opened
        // next depends on.
        OpenGLDisplayFixture::SetUp();
        ASSERT_NE(open(), nullptr);
        ASSERT_TRUE(display->ready);
        // Starts from a black frame; tests that check for untouched pixels count on it.
        display->clear();
    }

    // Replaces the previous snapshot.
    void grab() { pixels = frame(); }
    std::uint32_t at(int x, int y) const
    {
        // Rows are stepped by the plane's width although the frame is as wide as the window, so
        // this holds just for a window of the plane's size. Pixel (19, 40) is then entry 40 * 640
        // + 19 = 25619. Coordinates are not checked against the frame.
        return pixels[static_cast<std::size_t>(y) * display->width + x];
    }

    // The smallest rectangle holding every grabbed pixel of the colour, and
    // how many there are.
    Rect boundsOf(std::uint32_t colour, int* count = nullptr) const
    {
        // The limits start inverted, so the first match sets all four. right and bottom are
        // inclusive, hence the + 1 in the result: columns 10 to 39 give a width of 30.
        int left = display->width, top = display->height, right = -1, bottom = -1, found = 0;
        for (int y = 0; y < display->height; ++y)
            for (int x = 0; x < display->width; ++x)
                if (at(x, y) == colour) {
                    ++found;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // Written even when nothing matched, so a count reused between calls does not keep its old
        // value. Compared with the rectangle's area, it tells a solid box from one with holes.
        if (count)
            *count = found;
        return found ? Rect{left, top, right - left + 1, bottom - top + 1} : Rect{};
    }

    // How many grabbed pixels of the w x h area at (x, y) differ from
    // expected(column, row) by more than tolerance.
    template <class Expected>
    int mismatches(int x, int y, int w, int h, Expected expected, int tolerance = 1) const
    {
        // expected gets offsets within the area, not screen positions, so an image's own colour
        // function can be passed wherever the image was drawn. The area must lie inside the frame.
        int wrong = 0;
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
                if (!near(at(x + column, y + row), expected(column, row), tolerance))
                    ++wrong;
        return wrong;
    }

    // GL's own size of a tile's texture.
    static std::pair<int, int> glSize(GLuint texture)
    {
        GLint w = 0, h = 0;
        // The level queries answer for the bound texture, so it has to be bound first. It stays
        // bound afterwards, and a later draw has to bind its own tiles.
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        return {w, h};
    }

    // Takes over the surface: it is freed even if no texture could be made, and the caller must
    // not touch it again. Tests that need the surface afterwards call the display directly.
    int textureOf(SDL_Surface* surface)
    {
        const int id = display->createTexture(surface);
        SDL_FreeSurface(surface);
        return id;
    }

    std::vector<std::uint32_t> pixels;
};

TEST_F(OpenGLDisplayTest, FactoryOpensAnOpenGLWindowAndScissorsToTheScreen)
{
    EXPECT_EQ(Display::current, display);
    EXPECT_EQ(display->type, Display::kOpenGLDisplayType);
    EXPECT_EQ(display->width, 640);
    EXPECT_EQ(display->height, 480);
    ASSERT_NE(display->screen, nullptr);
    EXPECT_TRUE(display->screen->flags & SDL_OPENGL);
    EXPECT_EQ(display->surface(), display->screen);
    // Switching to windowed mode is refused, and the reported state stays as it was.
    EXPECT_FALSE(display->setWindowed(true));
    EXPECT_FALSE(display->isWindowed());
    ASSERT_EQ(display->clipStack.size(), 1u);
    EXPECT_EQ(display->clipStack[0], (Rect{0, 0, 640, 480}));

    // Returns GL's box as it stands, with y measured from the bottom of the window to the box's
    // lower edge.
    auto scissor = [] {
        GLint box[4];
        glGetIntegerv(GL_SCISSOR_BOX, box);
        return Rect{box[0], box[1], box[2], box[3]};
    };
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(scissor(), (Rect{0, 0, 640, 480}));
    // The lower edge in GL's rows is 480 - 20 - 50 = 410.
    display->setClipRect(10, 20, 100, 50);
    EXPECT_EQ(scissor(), (Rect{10, 410, 100, 50})) << "GL counts rows from the bottom";
    // y still uses the height as given, 480 - 20 - (-1) = 461, while the width and height are
    // raised to 0. glScissor rejects negative sizes with an error and would leave the previous box
    // in force.
    display->setClipRect(10, 20, -5, -1);
    EXPECT_EQ(scissor(), (Rect{10, 461, 0, 0})) << "a negative size clips everything away";
    EXPECT_EQ(logText().find("GLError"), std::string::npos);
}

TEST_F(OpenGLDisplayTest, FillRectPaintsItsBoxFromTheTopLeftWithoutBlending)
{
    // The blue ground makes blending visible: at alpha 10 a blended red box would come out almost
    // blue, with about 10 of 255 in red, and would not match kRed.
    display->fillRect(0, 0, 640, 480, 0, 0, 255, 255);
    display->fillRect(10, 20, 30, 40, 255, 0, 0, 10);
    display->fillRect(0, 0, 1, 1, 0, 255, 0, 255);
    // The last pixel of the plane; an offset of one to the right or down would lose it.
    display->fillRect(639, 479, 1, 1, 255, 255, 0, 255);
    display->fillRect(300, 300, 0, 0, 255, 255, 255, 255);
    grab();
    int count = 0;
    EXPECT_EQ(boundsOf(kRed, &count), (Rect{10, 20, 30, 40}));
    EXPECT_EQ(count, 30 * 40) << "the box is solid and its alpha is ignored";
    EXPECT_EQ(boundsOf(kGreen, &count), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(boundsOf(kYellow, &count), (Rect{639, 479, 1, 1}));
    EXPECT_EQ(boundsOf(kWhite, &count), (Rect{})) << "an empty box covers nothing";

    // After a frame full of colour, clear has to reach the whole plane, including the corners
    // painted above.
    display->clear();
    grab();
    EXPECT_EQ(boundsOf(kBlack, &count), (Rect{0, 0, 640, 480}));
}

TEST_F(OpenGLDisplayTest, LinesRunAlongPixelsWithoutBlending)
{
    // drawHLine and drawVLine take a start and a length, drawLine two points. Twenty pixels from
    // column 100 end at column 119; the diagonal from (400, 100) to (440, 140) ends at (439, 139).
    display->drawHLine(100, 50, 20, 255, 0, 0, 255);
    display->drawVLine(300, 200, 30, 0, 255, 0, 40);
    display->drawLine(400, 100, 440, 140, 0, 0, 255, 255);
    grab();

    // Each line starts on its first pixel and leaves out its last point.
    int count = 0;
    EXPECT_EQ(boundsOf(kRed, &count), (Rect{100, 50, 20, 1}));
    EXPECT_EQ(count, 20);
    EXPECT_EQ(boundsOf(kGreen, &count), (Rect{300, 200, 1, 30}));
    EXPECT_EQ(count, 30) << "the line's alpha does not fade it";
    EXPECT_EQ(boundsOf(kBlue, &count), (Rect{400, 100, 40, 40}));
    EXPECT_EQ(count, 40);
    // Bounds and count alone would also fit 40 pixels scattered over the square, so the diagonal
    // is checked pixel by pixel.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(at(400 + i, 100 + i), kBlue) << i;
}

TEST_F(OpenGLDisplayTest, ClipRectanglesCutFillsAndTextures)
{
    SDL_Surface* image = makeRgbSurface(300, 40);
    fillPixels(image, 0, 0, 300, 40, rgba(255, 255, 0));
    const int id = textureOf(image);

    // The clip covers columns 50 to 149 and rows 60 to 139. The image drawn at (120, 120) would
    // reach column 419 and row 159, so 30 x 20 of it remain.
    display->pushClipRect(Rect{50, 60, 100, 80});
    display->fillRect(0, 0, 640, 480, 255, 0, 0, 255);
    display->draw(id, 120, 120);
    grab();
    int count = 0;
    // Red keeps the clip's full bounds though yellow covers its lower right corner: the rows above
    // the image still reach column 149, and the columns left of it still reach row 139.
    EXPECT_EQ(boundsOf(kRed, &count), (Rect{50, 60, 100, 80}));
    EXPECT_EQ(boundsOf(kYellow, &count), (Rect{120, 120, 30, 20}));
    EXPECT_EQ(count, 30 * 20);

    display->popClipRect();
    // Lies wholly outside the popped rectangle, so it would vanish if the clip were still in
    // force.
    display->fillRect(600, 400, 10, 10, 0, 0, 255, 255);
    grab();
    EXPECT_EQ(boundsOf(kBlue), (Rect{600, 400, 10, 10})) << "the whole screen again";
    display->freeTexture(id);
}

TEST_F(OpenGLDisplayTest, SmallImageBecomesOneEnlargedTileDrawnAtItsOwnSize)
{
    // Four 50 x 15 quarters; a magenta-keyed block inside the last.
    SDL_Surface* image = makeRgbSurface(100, 30);
    fillPixels(image, 0, 0, 50, 15, rgba(255, 0, 0));
    fillPixels(image, 50, 0, 50, 15, rgba(0, 255, 0));
    fillPixels(image, 0, 15, 50, 15, rgba(255, 255, 0));
    fillPixels(image, 50, 15, 50, 15, rgba(255, 255, 255));
    fillPixels(image, 70, 20, 10, 5, rgba(240, 0, 240));
    // Has to precede the upload, because textureOf frees the surface.
    setTransparentKey(image);
    const int id = textureOf(image);
    ASSERT_NE(id, 0);

    EXPECT_EQ(display->textureSize(id).width, 100);
    EXPECT_EQ(display->textureSize(id).height, 30);
    const OpenGLDisplay::TextureInfo* texture = OpenGLDisplay::findTexture(id);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->tiles.size(), 1u);
    const OpenGLDisplay::Tile& tile = texture->tiles[0];
    EXPECT_EQ((Rect{tile.x, tile.y, tile.w, tile.h}), (Rect{0, 0, 100, 30}));
    // The tile keeps the image's own 100 x 30 while GL's texture is 256 x 128, so the image is
    // stretched on upload and shrunk back when drawn. That is why the colour checks below keep
    // clear of the edges.
    EXPECT_EQ(glSize(tile.glTexture), (std::pair<int, int>(256, 128)));

    display->fillRect(0, 0, 640, 480, 0, 0, 255, 255);
    // The image lands on columns 20 to 119 and rows 40 to 69, and its keyed block on columns 90 to
    // 99 and rows 60 to 64. The first quarter ends at column 69 and row 54, so its check of
    // columns 22 to 67 and rows 42 to 52 stays two pixels inside.
    display->draw(id, 20, 40);
    grab();
    // Inside each quarter, away from its edges, where filtering mixes.
    EXPECT_EQ(mismatches(22, 42, 46, 11, [](int, int) { return kRed; }), 0);
    EXPECT_EQ(mismatches(72, 42, 46, 11, [](int, int) { return kGreen; }), 0);
    EXPECT_EQ(mismatches(22, 57, 46, 11, [](int, int) { return kYellow; }), 0);
    EXPECT_EQ(mismatches(112, 57, 6, 11, [](int, int) { return kWhite; }), 0);
    EXPECT_EQ(mismatches(91, 61, 8, 3, [](int, int) { return kBlue; }), 0)
        << "magenta is transparent, from the first frame on";
    // The four points lie one pixel outside each side of the image, where the stretched texture
    // must not spill over.
    EXPECT_EQ(at(19, 40), kBlue);
    EXPECT_EQ(at(120, 40), kBlue);
    EXPECT_EQ(at(20, 39), kBlue);
    EXPECT_EQ(at(20, 70), kBlue);
    display->freeTexture(id);
}

// Columns told apart by colour: red counts x, blue its hundreds.
std::uint32_t columnColour(int x)
{
    // Column 299 gives 0x2b4064 and column 43 gives 0x2b4000: the blue part separates columns
    // whose red repeats after 256. The fixed green keeps column 0 different from the black
    // background.
    return std::uint32_t(x % 256) << 16 | 0x40 << 8 | std::uint32_t(x / 256 * 100);
}

TEST_F(OpenGLDisplayTest, OneLongSideIsCutIntoPowerOfTwoColumnsAndTheOtherEnlarged)
{
    SDL_Surface* image = makeRgbSurface(300, 40);
    // Surface colours carry alpha in the lowest byte, read-back colours have none, so a colour is
    // shifted up by 8 bits and given an opaque 0xff.
    for (int x = 0; x < 300; ++x)
        fillPixels(image, x, 0, 1, 40, columnColour(x) << 8 | 0xff);
    const int id = textureOf(image);
    const OpenGLDisplay::TextureInfo* texture = OpenGLDisplay::findTexture(id);
    ASSERT_NE(texture, nullptr);

    std::vector<Rect> tiles;
    std::vector<std::pair<int, int>> glSizes;
    for (const OpenGLDisplay::Tile& tile : texture->tiles) {
        tiles.push_back(Rect{tile.x, tile.y, tile.w, tile.h});
        glSizes.push_back(glSize(tile.glTexture));
    }
    // The long side is split into its powers of two, largest first: 300 = 256 + 32 + 8 + 4. The
    // tiles keep the height of 40, while GL's textures are 256 high.
    EXPECT_EQ(tiles, (std::vector<Rect>{{0, 0, 256, 40}, {256, 0, 32, 40}, {288, 0, 8, 40},
                                        {296, 0, 4, 40}}));
    EXPECT_EQ(glSizes,
              (std::vector<std::pair<int, int>>{{256, 256}, {32, 256}, {8, 256}, {4, 256}}));
    EXPECT_EQ(display->textureSize(id).width, 300);
    EXPECT_EQ(display->textureSize(id).height, 40);

    display->draw(id, 30, 100);
    grab();
    // The whole area can be compared, edges included: the image is stretched in height alone, and
    // colours do not change down a column, so filtering between rows has nothing to mix.
    EXPECT_EQ(mismatches(30, 100, 300, 40, [](int x, int) { return columnColour(x); }), 0);
    // The image covers columns 30 to 329 and rows 100 to 139; these four points lie just outside
    // it.
    EXPECT_EQ(at(29, 120), kBlack);
    EXPECT_EQ(at(330, 120), kBlack);
    EXPECT_EQ(at(100, 99), kBlack);
    EXPECT_EQ(at(100, 140), kBlack);
    display->freeTexture(id);
}

// Every pixel told apart: red counts x, green y, blue their hundreds.
std::uint32_t pixelColour(int x, int y)
{
    // Pixel (399, 299) gives 0x8f2b96: 399 - 256 = 143, 299 - 256 = 43, and 100 + 50 = 150. Blue
    // is 0, 100, 50 or 150 in the four blocks that a 400 x 300 image spans, so no two of its
    // pixels share a colour.
    return std::uint32_t(x % 256) << 16 | std::uint32_t(y % 256) << 8 |
           std::uint32_t(x / 256 * 100 + y / 256 * 50);
}

TEST_F(OpenGLDisplayTest, LargeImageIsTiledAtItsOwnSizeAndDrawnPixelForPixel)
{
    SDL_Surface* image = makeRgbSurface(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            putPixel(image, x, y, pixelColour(x, y) << 8 | 0xff);
    const int id = textureOf(image);
    const OpenGLDisplay::TextureInfo* texture = OpenGLDisplay::findTexture(id);
    ASSERT_NE(texture, nullptr);

    // 400 = 256 + 128 + 16 across and 300 = 256 + 32 + 8 + 4 down give twelve tiles. Their order
    // counts too: row by row from the top, left to right within a row.
    std::vector<Rect> expected;
    for (const auto& row : {std::pair<int, int>{0, 256}, {256, 32}, {288, 8}, {296, 4}})
        for (const auto& column : {std::pair<int, int>{0, 256}, {256, 128}, {384, 16}})
            expected.push_back(Rect{column.first, row.first, column.second, row.second});
    std::vector<Rect> tiles;
    for (const OpenGLDisplay::Tile& tile : texture->tiles) {
        tiles.push_back(Rect{tile.x, tile.y, tile.w, tile.h});
        // With both sides cut, neither is stretched, unlike in the 300 x 40 strip, so a tile's GL
        // size equals its share of the image.
        EXPECT_EQ(glSize(tile.glTexture), (std::pair<int, int>(tile.w, tile.h)));
    }
    EXPECT_EQ(tiles, expected);

    display->draw(id, 100, 90);
    grab();
    EXPECT_EQ(mismatches(100, 90, 400, 300, [](int x, int y) { return pixelColour(x, y); }), 0);
    // The image ends at column 499 and row 389; the three points lie just left of it, right of it
    // and below it.
    EXPECT_EQ(at(99, 90), kBlack);
    EXPECT_EQ(at(500, 389), kBlack);
    EXPECT_EQ(at(499, 390), kBlack);
    // Comes after the grab, since the swap gives up the frame. The log is searched last so that
    // errors noted while uploading, drawing or flipping are caught.
    display->flip();
    EXPECT_EQ(logText().find("GLError"), std::string::npos);
    display->freeTexture(id);
}

TEST_F(OpenGLDisplayTest, TexturesBlendByTheirAlpha)
{
    SDL_Surface* image = makeRgbaSurface(30, 10);
    fillPixels(image, 0, 0, 10, 10, rgba(255, 0, 0, 255));
    fillPixels(image, 10, 0, 10, 10, rgba(0, 255, 0, 128));
    fillPixels(image, 20, 0, 10, 10, rgba(255, 255, 255, 0));
    const int id = textureOf(image);

    // The second round repeats everything after a swap. fillRect paints without blending, so draw
    // has to switch blending on again whatever the previous calls left behind.
    for (int frame = 0; frame < 2; ++frame) {
        display->clear();
        display->fillRect(0, 0, 640, 480, 0, 0, 255, 255);
        display->draw(id, 100, 100);
        grab();
        EXPECT_EQ(mismatches(101, 101, 7, 8, [](int, int) { return kRed; }), 0) << frame;
        // Green at alpha 128 over blue gives 255 * 128 / 255 = 128 green and 255 * 127 / 255 = 127
        // blue, thus 0x00807f. The wider tolerance leaves room for rounding.
        EXPECT_EQ(mismatches(112, 101, 6, 8, [](int, int) { return 0x00807fu; }, 2), 0) << frame;
        EXPECT_EQ(mismatches(122, 101, 6, 8, [](int, int) { return kBlue; }), 0) << frame;
        display->flip();
    }
    display->freeTexture(id);
}

TEST_F(OpenGLDisplayTest, RawPixelsBecomeATextureOfTheirOwnSize)
{
    // 3 x 2 pixels, rows from the top: red, green, transparent; blue,
    // yellow, white.
    const std::uint8_t pixels[] = {255, 0,   0, 255, 0,   255, 0,   255, 9,   9,   9,   0,
                                   0,   0, 255, 255, 255, 255, 0,   255, 255, 255, 255, 255};
    const int id = display->createTextureFromPixels(pixels, 3, 2);
    ASSERT_NE(id, 0);
    EXPECT_EQ(display->textureSize(id).width, 3);
    EXPECT_EQ(display->textureSize(id).height, 2);
    std::vector<Rect> tiles;
    for (const OpenGLDisplay::Tile& tile : OpenGLDisplay::findTexture(id)->tiles)
        tiles.push_back(Rect{tile.x, tile.y, tile.w, tile.h});
    // Raw pixels are cut but not stretched, small as they are: 3 = 2 + 1 across, and 2 is a power
    // of two already.
    EXPECT_EQ(tiles, (std::vector<Rect>{{0, 0, 2, 2}, {2, 0, 1, 2}}));

    display->draw(id, 5, 7);
    grab();
    const std::uint32_t expected[2][3] = {{kRed, kGreen, kBlack}, {kBlue, kYellow, kWhite}};
    // With no stretching there is no filtering, so the comparison is exact and reaches the edges.
    // The third pixel has alpha 0 and must leave the background black rather than show its 9, 9,
    // 9.
    EXPECT_EQ(mismatches(5, 7, 3, 2, [&](int x, int y) { return expected[y][x]; }, 0), 0);

    // Missing pixels, a zero width or a missing surface yield id 0, which stands for no texture.
    EXPECT_EQ(display->createTextureFromPixels(nullptr, 3, 2), 0);
    EXPECT_EQ(display->createTextureFromPixels(pixels, 0, 2), 0);
    EXPECT_EQ(display->createTexture(nullptr), 0);
    display->freeTexture(id);
}

TEST_F(OpenGLDisplayTest, RegistrySharesTexturesByNameAndFreesThemWithTheLastUser)
{
    SDL_Surface* red = makeRgbSurface(8, 8);
    fillPixels(red, 0, 0, 8, 8, rgba(255, 0, 0));
    writePackage({{"images\\red.png", encodePng(red, false)}});
    SDL_FreeSurface(red);

    const int first = display->loadTexture("images\\red.png");
    ASSERT_NE(first, 0);
    // A second load under the same name adds a user instead of a texture, so it takes two releases
    // to free it.
    EXPECT_EQ(display->loadTexture("images\\red.png"), first);
    EXPECT_EQ(display->textureUsers("images\\red.png"), 2);
    ASSERT_EQ(OpenGLDisplay::findTexture(first)->tiles.size(), 1u);
    // Noted before the releases: once the last user is gone the entry can no longer be looked up,
    // and GL must still be asked whether the texture exists.
    const GLuint name = OpenGLDisplay::findTexture(first)->tiles[0].glTexture;
    EXPECT_TRUE(glIsTexture(name));

    display->releaseTexture(first);
    EXPECT_TRUE(glIsTexture(name)) << "one user is left";
    ASSERT_NE(OpenGLDisplay::findTexture(first), nullptr);
    display->releaseTexture(first);
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(OpenGLDisplay::findTexture(first), nullptr);
    EXPECT_FALSE(display->hasTexture(first));
    EXPECT_EQ(display->registeredNameCount(), 0u);
    EXPECT_EQ(display->textureCount(), 0u);

    EXPECT_EQ(display->loadTexture("images\\missing.png"), 0);
    EXPECT_NE(logText().find("Failed to load \"images\\missing.png\""), std::string::npos);

    // A stale id, id 0 and a second free have to be ignored. The frame is still black from the
    // setup, so a stray pixel would show.
    display->draw(first, 0, 0);
    display->draw(0, 0, 0);
    display->freeTexture(first);
    grab();
    EXPECT_EQ(boundsOf(kBlack), (Rect{0, 0, 640, 480})) << "unknown ids draw nothing";
}

TEST_F(OpenGLDisplayTest, TextureSizeIsTheImageSizeNotTheTileSizeAndZeroForUnknownIds)
{
    SDL_Surface* strip = makeRgbSurface(300, 40);
    // prepareTexture and createTexture leave the surface to the caller, so one strip serves both
    // and is freed once. They make separate textures; the count of 3 below is these two and raw.
    const int prepared = display->prepareTexture(strip, "strip");
    const int unnamed = display->createTexture(strip);
    SDL_FreeSurface(strip);
    const std::vector<std::uint8_t> pixels(5 * 3 * 4, 255);
    const int raw = display->createTextureFromPixels(pixels.data(), 5, 3);
    const int gone = display->createTextureFromPixels(pixels.data(), 2, 2);
    display->freeTexture(gone);

    struct Case {
        const char* what;
        int id;
        bool held;
        int width;
        int height;
        const char* name;
    };
    const Case cases[] = {
        {"prepared", prepared, true, 300, 40, "strip"},
        {"made without a name", unnamed, true, 300, 40, ""},
        {"from pixels", raw, true, 5, 3, ""},
        {"freed", gone, false, 0, 0, ""},
        {"none", 0, false, 0, 0, ""},
        {"never issued", raw + 1000, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(display->hasTexture(c.id), c.held);
        // The display's own query and the static lookup must agree, for held ids as well as freed
        // and unknown ones.
        EXPECT_EQ(display->hasTexture(c.id), OpenGLDisplay::findTexture(c.id) != nullptr);
        EXPECT_EQ(display->textureSize(c.id).width, c.width);
        EXPECT_EQ(display->textureSize(c.id).height, c.height);
        EXPECT_EQ(display->textureName(c.id), c.name);
    }
    EXPECT_EQ(display->textureCount(), 3u);

    // releaseTexture works on registered names, so a texture made without one has to go through
    // freeTexture. The prepared one has a single user, and releasing it removes both name and
    // texture.
    display->releaseTexture(unnamed);
    EXPECT_TRUE(display->hasTexture(unnamed)) << "only registered textures are released";
    display->freeTexture(unnamed);
    display->freeTexture(raw);
    display->releaseTexture(prepared);
    EXPECT_EQ(display->textureCount(), 0u);
    EXPECT_EQ(display->registeredNameCount(), 0u);
}

TEST_F(OpenGLDisplayTest, DrawBindsItsOwnTilesAfterOtherUploads)
{
    SDL_Surface* red = makeRgbSurface(16, 16);
    fillPixels(red, 0, 0, 16, 16, rgba(255, 0, 0));
    const int redId = display->prepareTexture(red, "");
    display->draw(redId, 10, 10);
    // Repainting the surface must not reach the first texture, which holds its own copy of the
    // pixels; it is drawn again in red below.
    fillPixels(red, 0, 0, 16, 16, rgba(0, 255, 0));
    const int greenId = display->prepareTexture(red, "");
    SDL_FreeSurface(red);
    ASSERT_NE(greenId, redId);
    // The two uploads get separate, counted names, so the second does not share the first one's
    // texture although both come from the same surface.
    EXPECT_EQ(display->textureName(redId), "Prepared001");
    EXPECT_EQ(display->textureName(greenId), "Prepared002");

    // The green upload touched GL's texture binding last. Were draw to rely on what is bound, this
    // square would come out green; alternating the ids checks the same between draws.
    display->draw(redId, 40, 10);
    display->draw(greenId, 70, 10);
    display->draw(redId, 100, 10);
    grab();
    int count = 0;
    // The red squares start at columns 10, 40 and 100, so the bounds run from 10 to 115, which is
    // 106 columns, with the green square in a gap.
    EXPECT_EQ(boundsOf(kRed, &count), (Rect{10, 10, 106, 16}));
    EXPECT_EQ(count, 3 * 16 * 16);
    EXPECT_EQ(boundsOf(kGreen, &count), (Rect{70, 10, 16, 16}));
    display->releaseTexture(redId);
    display->releaseTexture(greenId);
}

TEST_F(OpenGLDisplayTest, DrawScaledDrawsNothing)
{
    SDL_Surface* image = makeRgbSurface(20, 20);
    fillPixels(image, 0, 0, 20, 20, rgba(255, 0, 0));
    const int id = textureOf(image);
    // Tried at the image's own size and stretched, to show that neither case is passed on to a
    // plain draw.
    display->drawScaled(id, Rect{0, 0, 20, 20});
    display->drawScaled(id, Rect{50, 50, 40, 10});
    grab();
    EXPECT_EQ(boundsOf(kBlack), (Rect{0, 0, 640, 480}));
    display->freeTexture(id);
}

TEST_F(OpenGLDisplayTest, GLErrorsAreLoggedWithTheirPlace)
{
    // An unknown capability makes GL record GL_INVALID_ENUM, 0x500, the 500 in the log line. The
    // error stays pending until it is fetched, so it is reported from the upload that follows.
    glEnable(0x1234);
    SDL_Surface* image = makeRgbSurface(4, 4);
    const int id = textureOf(image);
    EXPECT_NE(id, 0) << "drawing goes on";
    const std::string log = logText();
    const std::string line = "Error: GLError: 500 - OpenGLDisplay(";
    const std::size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    // Searching on from the end of the first line shows that fetching the error also cleared it.
    EXPECT_EQ(log.find("GLError", at + line.size()), std::string::npos) << "one error, one line";
    display->freeTexture(id);
}

TEST_F(OpenGLDisplayTest, DestructionDeletesTexturesAndReportsUnreleasedNames)
{
    SDL_Surface* image = makeRgbSurface(300, 300);
    const int id = display->prepareTexture(image, "left over");
    SDL_FreeSurface(image);
    std::vector<GLuint> names;
    // The GL names are copied out first, because the entry and its tiles are gone once the display
    // is deleted.
    for (const OpenGLDisplay::Tile& tile : OpenGLDisplay::findTexture(id)->tiles)
        names.push_back(tile.glTexture);
    ASSERT_EQ(names.size(), 16u) << "columns and rows of 256, 32, 8 and 4";

    delete display;
    // TearDown deletes the pointer again, which does nothing for null.
    display = nullptr;
    EXPECT_EQ(Display::current, nullptr);
    for (GLuint name : names)
        EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(OpenGLDisplay::findTexture(id), nullptr);
    const std::string log = logText();
    EXPECT_NE(log.find("Error: not all textures released"), std::string::npos);
    EXPECT_NE(log.find("Error: ++++ left over"), std::string::npos);
}

// Window sizes, w x h, of 4:3 and of other aspects.
class OpenGLDisplayAspectTest : public OpenGLDisplayFixture,
                                public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(OpenGLDisplayAspectTest, PixelsMapOneToOneOntoTheWholeWindow)
{
    const int w = GetParam().first;
    const int h = GetParam().second;
    // Without a window size the window takes the plane's, so plane and window coordinates coincide
    // here.
    ASSERT_NE(open(w, h), nullptr);
    ASSERT_TRUE(display->ready);
    display->clear();
    display->fillRect(0, 0, 1, 1, 255, 0, 0, 255);
    display->fillRect(w - 1, h - 1, 1, 1, 0, 255, 0, 255);
    // In a 640 x 480 plane this covers columns 320 to 329 and rows 240 to 249. The checks below
    // take its first and last pixel and the neighbours beyond, so a box that is shifted or one
    // pixel too large fails.
    display->fillRect(w / 2, h / 2, 10, 10, 0, 0, 255, 255);
    const std::vector<std::uint32_t> pixels = frame();
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * w + x]; };
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(1, 0), kBlack);
    EXPECT_EQ(at(0, 1), kBlack);
    EXPECT_EQ(at(w - 1, h - 1), kGreen);
    EXPECT_EQ(at(w - 2, h - 1), kBlack);
    EXPECT_EQ(at(w - 1, h - 2), kBlack);
    EXPECT_EQ(at(w / 2, h / 2), kBlue);
    EXPECT_EQ(at(w / 2 + 9, h / 2 + 9), kBlue);
    EXPECT_EQ(at(w / 2 + 10, h / 2 + 9), kBlack);
    EXPECT_EQ(at(w / 2 + 9, h / 2 + 10), kBlack);
}

// A 4:3 shape, one twice as wide as high and one higher than wide; all fit the server's 1024 x 768
// screen.
INSTANTIATE_TEST_SUITE_P(Sizes, OpenGLDisplayAspectTest,
                         ::testing::Values(std::pair<int, int>(640, 480),
                                           std::pair<int, int>(800, 400),
                                           std::pair<int, int>(300, 500)));

// A 13 x 5 SFont image: '!' at columns 0-1, '"' at 4-6 and '#' at 8, the
// rest markers. Cells are the transparent background colour with a few ink
// pixels.
std::string fontImage()
{
    const Uint32 marker = rgba(255, 0, 255);
    SDL_Surface* image = makeRgbSurface(13, 5);
    fillPixels(image, 0, 0, 13, 5, rgba(0, 200, 200));
    // Markers sit in the top row and separate the cells, so the ink below starts at row 1 to stay
    // clear of them.
    for (int x : {2, 3, 7, 9, 10, 11, 12})
        putPixel(image, x, 0, marker);
    // Within its own cell '!' has ink in column 1, '"' in columns 0 and 2, and '#' in column 0.
    // The offsets expected on the screen follow from these.
    fillPixels(image, 1, 1, 1, 3, rgba(255, 255, 0));
    fillPixels(image, 4, 1, 1, 2, rgba(255, 0, 0));
    fillPixels(image, 6, 1, 1, 2, rgba(255, 0, 0));
    putPixel(image, 8, 2, rgba(0, 255, 0));
    std::string bytes = encodePng(image, false);
    SDL_FreeSurface(image);
    return bytes;
}

TEST_F(OpenGLDisplayTest, FontsDrawThroughGlyphTextures)
{
    const char* const fontName = "fonts\\gl.png";
    writePackage({{fontName, fontImage()}});
    {
        // The inner scope ends the font's life before the counts at the end of the test, which
        // check that its destructor gave the glyph textures back.
        Font font(fontName, display);
        ASSERT_TRUE(font.isLoaded());
        ASSERT_GE(font.glyphs().size(), 3u);
        // '!' is 2 wide, the space advances 2, '"' is 3 and '#' is 1, so the pen starts them at
        // 100, 102, 104 and 107 and the call returns 108.
        EXPECT_EQ(font.drawText(display, "! \"#", 100, 200, false), 100 + 2 + 2 + 3 + 1);
        // The three glyphs drawn are textures now.
        for (std::size_t i = 0; i < 3; ++i) {
            const int texture = font.glyphs()[i].texture;
            ASSERT_NE(OpenGLDisplay::findTexture(texture), nullptr) << i;
            EXPECT_EQ(display->textureName(texture),
                      std::string(fontName) + " " + std::to_string(i));
            EXPECT_EQ(display->textureSize(texture).width, font.glyphs()[i].width);
            EXPECT_EQ(display->textureSize(texture).height, 5);
        }

        grab();
        // Collected row by row, relative to the text's origin, from an area that extends past the
        // text on every side, so stray pixels around the glyphs fail as well. The '#' pixel in row
        // 2 appears as 7,2 because its glyph starts at 107.
        std::vector<std::string> ink;
        for (int y = 195; y < 210; ++y)
            for (int x = 95; x < 115; ++x)
                if (at(x, y) != kBlack)
                    ink.push_back(std::to_string(x - 100) + "," + std::to_string(y - 200) + "=" +
                                  std::to_string(at(x, y)));
        const std::string yellow = std::to_string(kYellow);
        const std::string red = std::to_string(kRed);
        const std::string green = std::to_string(kGreen);
        EXPECT_EQ(ink, (std::vector<std::string>{"1,1=" + yellow, "4,1=" + red, "6,1=" + red,
                                                 "1,2=" + yellow, "4,2=" + red, "6,2=" + red,
                                                 "7,2=" + green, "1,3=" + yellow}));
    }
    EXPECT_EQ(display->registeredNameCount(), 0u) << "the font releases its glyphs";
    EXPECT_EQ(display->textureCount(), 0u);
}

} // namespace

namespace testing_support {
namespace {

/// An OpenGL display that hands the drawn frame to a test just before each
/// present swaps it away.
class GrabbingDisplay : public OpenGLDisplay {
public:
    GrabbingDisplay() : OpenGLDisplay(640, 480, 32, 0) {}
    void present(const std::vector<Rect>& damage) override
    {
        // Empty damage is passed on without a grab. The callback is tested as well, since calling
        // an empty std::function throws.
        if (beforeSwap && !damage.empty())
            beforeSwap();
        OpenGLDisplay::present(damage);
    }
    std::function<void()> beforeSwap;
};

TEST_F(OpenGLDisplayTest, TheUISystemDrawsTheCarriedImageAndSwapsOnlyWhenSomethingChanged)
{
    // The display from the setup goes first, and the pointer then moves to the new one, so that
    // grab, at and TearDown work on the display being drawn to.
    delete display;
    auto* grabbing = new GrabbingDisplay;
    display = grabbing;
    ASSERT_TRUE(display->ready);
    grabbing->beforeSwap = [this] { grab(); };
    SDL_Surface* image = makeRgbSurface(50, 50);
    fillPixels(image, 0, 0, 50, 50, rgba(255, 0, 0));
    const int id = textureOf(image);

    // Without a game object the pointer is at (0, 0): the image is centred
    // there, a quarter of it on the screen.
    UISystem ui(nullptr, nullptr);
    ui.setCarriedImage(id);
    ui.render(*display);
    EXPECT_EQ(display->presentedFrames, 1);
    // Centred on (0, 0), the 50 x 50 image reaches column and row 24, so (10, 10) lies inside it
    // and (30, 30) outside.
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(30, 30), kBlack);

    ui.render(*display);
    EXPECT_EQ(display->presentedFrames, 1) << "nothing changed: no swap";

    ui.setCarriedImage(0);
    ui.render(*display);
    EXPECT_EQ(display->presentedFrames, 2) << "the image went away: the frame is drawn whole";
    // Reads the snapshot taken at the second swap; the image's old place has to be painted over
    // rather than left from an earlier frame.
    EXPECT_EQ(at(10, 10), kBlack);
    display->freeTexture(id);
}

} // namespace
/// The plane in a window of another shape: the same mapping as the SDL
/// display, centred at one scale, the margins in their colour.
class OpenGLWindowTest : public OpenGLDisplayFixture {};

TEST_F(OpenGLWindowTest, ThePlaneIsCentredAtOneScaleWithMarginsAndClipsMappedAlike)
{
    ASSERT_NE(open(640, 480, 1000, 700), nullptr);
    ASSERT_TRUE(display->ready);
    ASSERT_EQ(display->screen->w, 1000);
    // Set before clear, which paints the margins. 10, 20, 30 reads back as 0x0a141e.
    display->setMarginColour(10, 20, 30);
    display->clear();
    display->fillRect(0, 0, 320, 240, 255, 0, 0, 255);
    // The green box reaches 10 units past the clip to the left and above, and 20 to the right and
    // below. Black next to the clip thus comes from clipping, not from the end of the box.
    display->pushClipRect(Rect{400, 300, 10, 10});
    display->fillRect(390, 290, 40, 40, 0, 255, 0, 255);
    display->popClipRect();
    const std::vector<std::uint32_t> pixels = frame();
    // Rows are stepped by the window's 1000 columns here, not by the plane's 640.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 1000 + x]; };
    const PlaneMapping& map = display->mapping();
    // The scale is the smaller of 1000 / 640 and 700 / 480, about 1.458. The plane is then some
    // 933 pixels wide and leaves about 33 on either side, so columns 5 and 995 are margin.
    EXPECT_EQ(at(5, 350), 0x0a141eu) << "the left margin";
    EXPECT_EQ(at(995, 350), 0x0a141eu) << "the right margin";
    EXPECT_EQ(at(map.deviceX(0), 0), 0xff0000u);
    EXPECT_EQ(at(map.deviceX(0) - 1, 0), 0x0a141eu);
    // GL rasterizes the plane's own fractions: an edge may land one device
    // pixel off the integer mapping.
    EXPECT_EQ(at(map.deviceX(320) - 2, map.deviceY(240) - 2), 0xff0000u);
    EXPECT_EQ(at(map.deviceX(320) + 1, map.deviceY(100)), 0x000000u);
    // Ten plane units are about 14.6 device pixels, so offsets of one or two stay well within the
    // clip while allowing for rounding at its edges.
    EXPECT_EQ(at(map.deviceX(400) + 1, map.deviceY(300) + 1), 0x00ff00u) << "inside the clip";
    EXPECT_EQ(at(map.deviceX(410) - 2, map.deviceY(310) - 2), 0x00ff00u);
    EXPECT_EQ(at(map.deviceX(400) - 2, map.deviceY(305)), 0x000000u) << "left of the clip";
    EXPECT_EQ(at(map.deviceX(410) + 1, map.deviceY(305)), 0x000000u) << "right of the clip";
}


/// Where the pixels of colour lie in a grabbed frame of width columns: the
/// smallest rectangle holding them all.
Rect deviceBoundsOf(const std::vector<std::uint32_t>& pixels, int width, std::uint32_t colour)
{
    // The height is not passed in, so top starts at INT_MAX. Entry 288300 of a 960-wide frame is
    // column 300 of row 300.
    int left = width, top = INT_MAX, right = -1, bottom = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] == colour) {
            const int x = static_cast<int>(i % width);
            const int y = static_cast<int>(i / width);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

TEST_F(OpenGLWindowTest, AShiftedDrawMovesByWholeDevicePixelsWithinOneLogicalUnit)
{
    // A small plane, so that scale 3 fits the server's screen.
    ASSERT_NE(open(320, 240, 960, 720), nullptr);
    ASSERT_TRUE(display->ready);
    // 960 / 320 and 720 / 240 are both 3, so there are no margins and plane positions turn into
    // device positions by a plain factor.
    ASSERT_EQ(display->scale(), 3.0);
    SDL_Surface* square = makeRgbSurface(16, 16);
    fillPixels(square, 0, 0, 16, 16, rgba(0, 255, 0));
    const int id = display->createTexture(square);
    SDL_FreeSurface(square);
    ASSERT_NE(id, 0);

    struct Case {
        int dx, dy;
    };
    // 100 * 3 = 300 for the position and 16 * 3 = 48 for the size.
    const Rect unshifted = {300, 300, 48, 48};
    // The shifts stay below 3 device pixels, less than one plane unit, so no change of the plane
    // position could produce them. A shift of 1, 2 moves the square to (301, 302) and leaves its
    // size alone.
    for (const Case& shift : {Case{0, 0}, Case{1, 2}, Case{2, 0}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << "shift " << shift.dx << ", " << shift.dy);
        // Without clearing, the squares of earlier shifts would remain and widen the bounds.
        display->clear();
        display->drawShifted(id, 100, 100, shift.dx, shift.dy);
        const Rect drawn = deviceBoundsOf(frame(), 960, 0x00ff00u);
        EXPECT_EQ(drawn, (Rect{unshifted.x + shift.dx, unshifted.y + shift.dy, unshifted.w, unshifted.h}));
    }
    display->clear();
    display->draw(id, 100, 100);
    EXPECT_EQ(deviceBoundsOf(frame(), 960, 0x00ff00u), unshifted) << "draw is the shift by nothing";
    display->freeTexture(id);
}

TEST_F(OpenGLWindowTest, MarginsTakeTheAverageColourOfAPicturesEdges)
{
    ASSERT_NE(open(640, 480, 1000, 700), nullptr);
    ASSERT_TRUE(display->ready);
    // Edges half (40, 80, 120) and half (60, 100, 140), a middle that does not count.
    SDL_Surface* picture = makeTwoEdgedPicture();
    const int id = display->createTexture(picture);
    // The picture is freed before its edges are averaged, so the display has to manage with what
    // it kept from the upload.
    SDL_FreeSurface(picture);
    ASSERT_NE(id, 0);
    display->matchMarginsTo(id);
    EXPECT_EQ(display->marginColour().r, 50);
    EXPECT_EQ(display->marginColour().g, 90);
    EXPECT_EQ(display->marginColour().b, 130);
    // The new colour reaches the screen with this clear. 50, 90, 130 reads back as 0x325a82.
    display->clear();
    const std::vector<std::uint32_t> shown = frame();
    EXPECT_EQ(shown[350 * 1000 + 5], 0x325a82u) << "the left margin shows the colour";
    EXPECT_EQ(shown[350 * 1000 + 500], 0x000000u) << "the plane does not";

    // Raw pixels: a one-row picture is all edge.
    const std::vector<std::uint8_t> row = {0, 0, 0, 255, 100, 200, 50, 255};
    const int raw = display->createTextureFromPixels(row.data(), 2, 1);
    ASSERT_NE(raw, 0);
    // The two pixels average to (0 + 100) / 2 = 50, (0 + 200) / 2 = 100 and (0 + 50) / 2 = 25.
    display->matchMarginsTo(raw);
    EXPECT_EQ(display->marginColour().r, 50);
    EXPECT_EQ(display->marginColour().g, 100);
    EXPECT_EQ(display->marginColour().b, 25);
    display->matchMarginsTo(0);
    EXPECT_EQ(display->marginColour().g, 100) << "an unknown texture changes nothing";
    display->freeTexture(id);
    display->freeTexture(raw);
}

} // namespace testing_support
