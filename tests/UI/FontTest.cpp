/*
 * Tests bitmap fonts against small images whose pixels are painted in code, so that glyph widths,
 * pen positions and ink can be worked out by hand. The image builders return PNG bytes,
 * writePackage makes them available under font names, and a Font loaded from them is measured,
 * drawn and read back pixel by pixel or through the display's texture records. Further tests cover
 * character lists in UTF-8, sharper @2x and @3x variants on scaled displays, textures made on
 * first use, and unreadable files. A font gives its textures back to the display when destroyed,
 * so the tests that count them end the font's scope while the display is still alive.
 */
#include "UI/Font.h"

#include "DisplayFixture.h"
#include "Graphics/SDLDisplay.h"
#include "UI/FontText.h"
#include "UI/List.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using testing_support::DisplayFixture;
using testing_support::encodePng;
using testing_support::fillPixels;
using testing_support::logText;
using testing_support::makeRgbSurface;
using testing_support::pixelAt;
using testing_support::putPixel;
using testing_support::rgba;
using testing_support::writePackage;

namespace {

const char* const kFontName = "fonts\\test.png";
const Uint32 kMarker = rgba(255, 0, 255);
const Uint32 kBackground = rgba(0, 200, 200);
const Uint32 kBlack = rgba(0, 0, 0);
const Uint32 kYellow = rgba(255, 255, 0);
const Uint32 kOrange = rgba(255, 128, 0);
const Uint32 kGreen = rgba(0, 255, 0);
const Uint32 kBlue = rgba(0, 0, 255);

// A 13 x 5 SFont image. Marker row:
//   columns 0-1 '!' (no marker before it), 2-3 two markers, 4-6 '"',
//   7 marker, 8 '#', 9 marker, 10-11 '$', 12 marker (the last column).
// Glyph cells are background-coloured (the bottom-left pixel, so
// transparent) with a few ink pixels each.
std::string fontImage()
{
    SDL_Surface* image = makeRgbSurface(13, 5);
    fillPixels(image, 0, 0, 13, 5, kBackground);
    for (int x : {2, 3, 7, 9, 12})
        putPixel(image, x, 0, kMarker);
    // The ink is laid out so that each glyph has its own colour: 3 yellow pixels for '!', 4 orange
    // for '"', 1 green for '#' and 2 blue for '$'. Orange leads, which decides the colour of the
    // box drawn for a character without a glyph.
    fillPixels(image, 1, 1, 1, 3, kYellow);
    fillPixels(image, 4, 1, 1, 2, kOrange);
    fillPixels(image, 6, 1, 1, 2, kOrange);
    putPixel(image, 8, 2, kGreen);
    fillPixels(image, 10, 3, 2, 1, kBlue);
    std::string bytes = encodePng(image, false);
    SDL_FreeSurface(image);
    return bytes;
}

// A font of two bands of 4 rows with its character list: band 1 holds '!'
// (columns 1-2) and 'é' (4-6), band 2 'ж' (1-2). At factor 2 every cell is
// twice as wide and high, with one marker column between glyphs.
const char* const kListedName = "fonts\\listed.png";
// One line per band, in UTF-8: '!' and é on the first, ж on the second. The number of lines tells
// the font how many bands to cut the image into.
const char* const kListedCharacters = "!\xc3\xa9\n\xd0\xb6\n";

// Paints the two-band font at the given factor. At factor 1 the image is 1 + 3 + 4 = 8 columns
// wide with markers at 0, 3 and 7, and at factor 2 it is 13 wide with markers at 0, 5 and 12.
// Marker columns stay one pixel wide at every factor. extraWidth widens the second glyph alone,
// which makes a variant whose widths are no multiple of the plain image's.
std::string listedImage(int factor, int extraWidth = 0)
{
    const int f = factor;
    const int bandHeight = 4 * f;
    const int width = 1 + (2 * f + 1) + (3 * f + extraWidth + 1);
    SDL_Surface* image = makeRgbSurface(width, 2 * bandHeight);
    fillPixels(image, 0, 0, width, 2 * bandHeight, kBackground);
    for (int x : {0, 1 + 2 * f, 2 + 5 * f + extraWidth})
        putPixel(image, x, 0, kMarker);
    fillPixels(image, 0, bandHeight, 1, 1, kMarker);
    // The rest of the second band's first row is filled with markers, so that no further glyph as
    // wide as a real one follows ж.
    fillPixels(image, 1 + 2 * f, bandHeight, width - 1 - 2 * f, 1, kMarker);
    fillPixels(image, 1 * f, 1 * f, f, f, kYellow);
    fillPixels(image, 2 + 2 * f + f, 2 * f, f, f, kOrange);
    fillPixels(image, 1 + f, bandHeight + 2 * f, f, f, kGreen);
    std::string bytes = encodePng(image, false);
    SDL_FreeSurface(image);
    return bytes;
}

// A font of one band of 4 rows and 500 glyphs, each 2 columns wide with a
// marker column after it: the characters 33 to 126 and 406 from U+0400 on.
// At factor 3 every cell is three times as wide and high.
const char* const kManyName = "fonts\\many.png";
const int kManyGlyphs = 500;
// 94 characters, from '!' to '~', which leaves 406 of the 500 glyphs for the range from U+0400.
const int kClassicGlyphs = 126 - 33 + 1;

// Everything goes on a single line because the image has a single band; the order must match the
// cells of manyImage from left to right.
std::string manyCharacters()
{
    std::string list;
    for (char32_t c = 33; c <= 126; ++c)
        list += zel::encodeUtf8(c);
    for (int i = 0; i < kManyGlyphs - kClassicGlyphs; ++i)
        list += zel::encodeUtf8(0x400 + i);
    return list + "\n";
}

std::string manyImage(int factor)
{
    // A glyph of 2 * factor columns plus one marker: 3 columns at factor 1 and 7 at factor 3, so
    // the images are 1500 x 4 and 3500 x 12.
    const int cell = 2 * factor + 1;
    SDL_Surface* image = makeRgbSurface(kManyGlyphs * cell, 4 * factor);
    fillPixels(image, 0, 0, image->w, image->h, kBackground);
    for (int glyph = 0; glyph < kManyGlyphs; ++glyph) {
        putPixel(image, glyph * cell + 2 * factor, 0, kMarker);
        fillPixels(image, glyph * cell, factor, factor, 2 * factor, kYellow);
    }
    std::string bytes = encodePng(image, false);
    SDL_FreeSurface(image);
    return bytes;
}

/// An SDL display whose logical plane is shown at a scale of its own.
class ScaledDisplay : public SDLDisplay {
public:
    // The display keeps the 640 x 480 plane of the others; only the answer of scale() differs,
    // which is what a font goes by when it picks a variant.
    explicit ScaledDisplay(double scale) : SDLDisplay(640, 480, 32, 0), scale_(scale) {}
    double scale() const override { return scale_; }

private:
    double scale_;
};

class FontTest : public DisplayFixture {
protected:
    // Besides the sound image, the package gets a copy that lacks its last 30 bytes, a file that
    // exists but cannot be decoded. The display is cleared because the ink checks take every pixel
    // that is not black as drawn.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        const std::string png = fontImage();
        writePackage({{kFontName, png}, {"fonts\\cut.png", png.substr(0, png.size() - 30)}});
        ASSERT_NE(open(32), nullptr);
        display->clear();
    }

    Uint32 at(int x, int y) { return pixelAt(display->surface(), x, y); }

    // Every pixel of the w x h area at (x, y) that is not black.
    std::vector<std::string> inkIn(int x, int y, int w, int h)
    {
        std::vector<std::string> ink;
        for (int row = y; row < y + h; ++row)
            for (int column = x; column < x + w; ++column)
                if (at(column, row) != kBlack)
                    ink.push_back(std::to_string(column - x) + "," + std::to_string(row - y));
        return ink;
    }
};

// The starts 0, 4, 8, 10 and 12 are the first columns of the glyphs; the doubled marker at 2 and 3
// makes no empty glyph between '!' and '"'.
TEST_F(FontTest, GlyphsAreCutFromTheMarkerRow)
{
    Font font(kFontName, display);
    ASSERT_TRUE(font.isLoaded());
    EXPECT_EQ(font.getHeight(), 5);
    EXPECT_EQ(font.byteSize(), font.image()->pitch * 5);
    EXPECT_EQ(font.glyphStarts(), (std::vector<int>{0, 4, 8, 10, 12}));
    EXPECT_EQ(font.textureCount(1), 0) << "a glyph's texture is made when it is first drawn";
    // The text holds all five characters, including '%' for the glyph of the last column, so that
    // each glyph has a texture by the time the loop looks at it.
    font.drawText(display, "!\"#$%", 0, 0, false);
    std::vector<int> widths;
    for (std::size_t i = 0; i < font.glyphs().size(); ++i) {
        const Glyph& glyph = font.glyphs()[i];
        widths.push_back(glyph.width);
        EXPECT_EQ(glyph.y, 0);
        // Every glyph is drawn as a texture of its own, on this display too.
        ASSERT_NE(glyph.texture, 0);
        EXPECT_EQ(display->textureName(glyph.texture), std::string(kFontName) + " " + std::to_string(i));
        EXPECT_EQ(display->textureSize(glyph.texture).width, glyph.width);
        EXPECT_EQ(display->textureDensity(glyph.texture), 1.0);
    }
    // The last column always ends the list as a glyph of its own.
    EXPECT_EQ(widths, (std::vector<int>{2, 3, 1, 2, 1}));
    // The transparent colour comes from the bottom-left pixel, here the background 0, 200, 200.
    EXPECT_EQ(font.image()->format->colorkey, SDL_MapRGB(font.image()->format, 0, 200, 200));
    // Without a character list the glyphs stand for 33, 34, ...
    EXPECT_EQ(font.characters(), (std::u32string{U'!', U'"', U'#', U'$', U'%'}));
}

TEST_F(FontTest, WidthsAddGlyphWidthsWithSpacesAsWideAsTheFirstGlyph)
{
    Font font(kFontName, display);
    struct Case {
        std::string text;
        int first, count, width;
    };
    // Characters without a glyph (and invalid bytes, read as the replacement
    // character) are as wide as the box drawn for them: 2, the median glyph
    // width; control characters count nothing.
    const Case cases[] = {
        {"", 0, 0, 0},          {"!", 0, 1, 2},        {"!\"#$", 0, 4, 8},
        {"   ", 0, 3, 6},       {"! !", 0, 3, 6},      {"!\"#$", 1, 2, 4},
        {"!\"#$", 3, 10, 2},    {"!\"#$", 9, 2, 0},    {"!\"", -1, 2, 2},
        {"\x01!\n\xc8&\xff", 0, 6, 8}, {"\xc2\xa0!", 0, 3, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.textWidth(c.text, c.first, c.count), c.width)
            << "'" << c.text << "' from " << c.first << " count " << c.count;
    }
    // Without a range the whole text counts: 8 for the four glyphs, 2 for the space and 1 for '%'.
    EXPECT_EQ(font.textWidth("!\"#$ %"), 8 + 2 + 1);
}

TEST_F(FontTest, DrawingCopiesEachGlyphWithoutItsTransparentColour)
{
    Font font(kFontName, display);
    // The result is the pen position after the text: 10 + 2 + 3 + 1 = 16.
    EXPECT_EQ(font.drawText("!\"#", 10, 20), 16);
    // The window starts 2 pixels left of and above the text, so '!' with its ink in column 1 and
    // rows 1 to 3 appears at 3,3 to 3,5. The background pixels of the cells are missing from the
    // list because they are transparent.
    EXPECT_EQ(inkIn(8, 18, 12, 9),
              (std::vector<std::string>{"3,3", "4,3", "6,3", "3,4", "4,4", "6,4", "7,4", "3,5"}));
    EXPECT_EQ(at(11, 21), kYellow);
    EXPECT_EQ(at(12, 21), kOrange);
    EXPECT_EQ(at(14, 21), kOrange);
    EXPECT_EQ(at(15, 22), kGreen);

    display->clear();
    EXPECT_EQ(font.drawText(display, "    ", 30, 30, false), 38);
    EXPECT_TRUE(inkIn(25, 25, 20, 12).empty()) << "spaces draw nothing";

    display->clear();
    // The ink of '$' is in row 3 of the glyph: from y 477 it would fall on row 480, one past the
    // last, and from y 476 it lands on row 479. The pen advances to 640 in both cases.
    EXPECT_EQ(font.drawText(display, "$", 638, 477, false), 640);
    EXPECT_TRUE(inkIn(630, 470, 10, 10).empty()) << "the ink row lies below the screen";
    EXPECT_EQ(font.drawText(display, "$", 638, 476, false), 640);
    EXPECT_EQ(inkIn(630, 470, 10, 10), (std::vector<std::string>{"8,9", "9,9"}));
}

TEST_F(FontTest, CentredTextIsPlacedAroundThePoint)
{
    Font font(kFontName, display);
    // "!\"" is 5 wide and the font 5 high: the pen starts at 100 - 2, the
    // top at 50 - 2.
    EXPECT_EQ(font.drawText(display, "!\"", 100, 50, true), 103);
    EXPECT_EQ(inkIn(98, 48, 5, 5),
              (std::vector<std::string>{"1,1", "2,1", "4,1", "1,2", "2,2", "4,2", "1,3"}));
}

TEST_F(FontTest, ControlCharactersAreSkipped)
{
    Font font(kFontName, display);
    // The text mixes control characters from three ranges, below 32, 127 and U+0085 in two bytes,
    // around one '!'. Only that one moves the pen, from 10 to 12.
    EXPECT_EQ(font.drawText(display, "\x01!\n\x7f\xc2\x85", 10, 10, false), 12);
    const std::vector<std::string> drawn = inkIn(0, 0, 40, 20);
    display->clear();
    font.drawText(display, "!", 10, 10, false);
    EXPECT_EQ(inkIn(0, 0, 40, 20), drawn);
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(logText().find("Warning"), std::string::npos);
}

// Two fonts are drawn three times each, the second with the character twice per call, yet the log
// must hold one warning for each font name.
TEST_F(FontTest, ACharacterWithoutGlyphIsABoxWithOneWarningPerFont)
{
    writePackage({{kFontName, fontImage()}, {"fonts\\other.png", fontImage()}});
    Font font(kFontName, display);
    Font other("fonts\\other.png", display);
    for (int time = 0; time < 3; ++time) {
        display->clear();
        // The box is as wide as the median glyph (2) and spans the rows
        // between the font's top and bottom rows, in the colour most glyph
        // pixels have (orange).
        EXPECT_EQ(font.drawText(display, "\xc3\xa9!", 10, 10, false), 14);
        EXPECT_EQ(inkIn(10, 10, 2, 5), (std::vector<std::string>{"0,1", "1,1", "0,2", "1,2", "0,3", "1,3"}));
        EXPECT_EQ(at(10, 11), kOrange);
        EXPECT_EQ(at(11, 13), kOrange);
        EXPECT_EQ(at(13, 11), kYellow) << "the glyph after the box";
        other.drawText(display, "\xc3\xa9\xc3\xa9", 100, 10, false);
    }
    const std::string log = logText();
    for (const char* name : {kFontName, "fonts\\other.png"}) {
        const std::string line = std::string("Warning: The font ") + name + " has no glyph for U+00E9";
        ASSERT_NE(log.find(line), std::string::npos) << name;
        // Equal positions from the front and from the back mean that the line occurs exactly once.
        EXPECT_EQ(log.find(line), log.rfind(line)) << name;
    }
}

// One name is missing from the package and the other is the shortened image. Both leave a font
// that answers -1 for its height, widths and pen positions and draws nothing, and the repeated
// calls add no second log line.
TEST_F(FontTest, UnreadableFontLogsOnceAndAnswersMinusOne)
{
    for (const char* name : {"fonts\\none.png", "fonts\\cut.png"}) {
        SCOPED_TRACE(name);
        Font font(name);
        EXPECT_FALSE(font.isLoaded());
        EXPECT_EQ(font.getHeight(), -1);
        EXPECT_EQ(font.textWidth("!!"), -1);
        EXPECT_EQ(font.drawText("!!", 10, 10), -1);
        EXPECT_EQ(font.drawText(display, "!!", 10, 10, true), -1);
        EXPECT_EQ(font.byteSize(), 0);
        EXPECT_TRUE(inkIn(0, 0, 40, 40).empty());
        const std::string line = std::string("Error: Unable to load SFont: ") + name;
        const std::string log = logText();
        EXPECT_NE(log.find(line), std::string::npos);
        EXPECT_EQ(log.find(line), log.rfind(line));
    }
}

TEST_F(FontTest, OnATexturedDisplayEachGlyphBecomesANamedTexture)
{
    // Only the type field changes; the display and its surface stay the same, so the ink can still
    // be read back and must equal that of the plain display.
    display->type = Display::kOpenGLDisplayType;
    {
        Font font(kFontName, display);
        ASSERT_EQ(font.glyphs().size(), 5u);
        EXPECT_EQ(font.drawText(display, "!\"#", 10, 20, false), 16);
        EXPECT_EQ(inkIn(8, 18, 12, 9),
                  (std::vector<std::string>{"3,3", "4,3", "6,3", "3,4", "4,4", "6,4", "7,4", "3,5"}));
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const int texture = font.glyphs()[i].texture;
            if (i >= 3) {
                EXPECT_EQ(texture, 0) << "not drawn, not made";
                continue;
            }
            ASSERT_NE(texture, 0);
            EXPECT_EQ(display->textureName(texture), std::string(kFontName) + " " + std::to_string(i));
            EXPECT_EQ(display->textureSize(texture).width, font.glyphs()[i].width);
            EXPECT_EQ(display->textureSize(texture).height, 5);
        }
    }
    // Checked after the inner scope has destroyed the font, while the display that holds the names
    // still exists.
    EXPECT_EQ(display->registeredNameCount(), 0u) << "the font releases its glyphs";
}

TEST_F(FontTest, ACharacterListNamesTheGlyphsOfEveryBand)
{
    // The list is found by the font's name with .chars in place of .png.
    writePackage({{kListedName, listedImage(1)}, {"fonts\\listed.chars", kListedCharacters}});
    Font font(kListedName, display);
    ASSERT_TRUE(font.isLoaded());
    EXPECT_EQ(font.getHeight(), 4);
    EXPECT_EQ(font.characters(), (std::u32string{U'!', U'\u00e9', U'\u0436'}));
    ASSERT_EQ(font.glyphs().size(), 3u) << "the padding glyphs past the list are not the font's";
    // Bands are 4 rows high, so the glyph of the second band begins at row 4 of the image.
    EXPECT_EQ(font.glyphs()[2].y, 4);
    EXPECT_TRUE(font.hasGlyph(U'\u0436'));
    EXPECT_FALSE(font.hasGlyph(U'"')) << "a listed font has only its listed characters";
    // é is 3 wide, the space as wide as the first glyph, 2, then ж and '!' 2 each: 9 in all.
    EXPECT_EQ(font.textWidth("\xc3\xa9 \xd0\xb6!"), 3 + 2 + 2 + 2);
    // A range that ends inside a character reads the cut bytes as invalid.
    EXPECT_EQ(font.textWidth("\xc3\xa9", 0, 1), 2);

    EXPECT_EQ(font.drawText(display, "\xd0\xb6\xc3\xa9!", 20, 30, false), 27);
    // The pen starts the glyphs at offsets 0, 2 and 5. ж has its ink in its second column and
    // third row, giving 1,2; é gives 3,2 in the same way, and '!' has its pixel in its first
    // column, giving 5,1.
    EXPECT_EQ(inkIn(20, 30, 7, 4), (std::vector<std::string>{"5,1", "1,2", "3,2"}));
    EXPECT_EQ(at(21, 32), kGreen) << "the glyph of \u0436, from the second band";
    EXPECT_EQ(at(23, 32), kOrange) << "the glyph of \u00e9";
    EXPECT_EQ(at(25, 31), kYellow) << "the glyph of !";
}

TEST_F(FontTest, AListThatDoesNotFitTheImageIsLeftAside)
{
    // Three bands do not divide an image of 8 rows.
    writePackage({{kListedName, listedImage(1)}, {"fonts\\listed.chars", "!\n\"\n#\n"}});
    Font font(kListedName, display);
    // With the list ignored the font is one band of the full 8 rows, and its characters count up
    // from '!' again.
    EXPECT_EQ(font.getHeight(), 8);
    EXPECT_EQ(font.characters().front(), U'!');
    EXPECT_EQ(font.characters()[1], U'"');
    EXPECT_NE(logText().find("Warning: The character list fonts\\listed.chars does not fit the font image "
                             "fonts\\listed.png"),
              std::string::npos);
}

TEST_F(FontTest, InvalidSequencesReadAsOneReplacementPerMaximalPart)
{
    // Each case gives the bytes and the characters they must decode to, with r standing for one
    // replacement. A sequence that is cut off but began correctly gives a single r, as E2 82 does,
    // while bytes that cannot begin or continue a valid sequence give one each, as C0 AF does.
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string characters;
    };
    const char32_t r = zel::kReplacementCharacter;
    const Case cases[] = {
        {"two bytes", "\xc3\xa9", {U'\u00e9'}},
        {"three bytes", "\xe2\x82\xac", {U'\u20ac'}},
        {"four bytes", "\xf0\x9d\x84\x9e", {U'\U0001d11e'}},
        {"lone continuation", "a\x80\xbf", {U'a', r, r}},
        {"truncated at the end", "\xe2\x82", {r}},
        {"truncated before a letter", "\xf0\x9d\x84z", {r, U'z'}},
        {"overlong two bytes", "\xc0\xaf", {r, r}},
        {"overlong three bytes", "\xe0\x80\xaf", {r, r, r}},
        {"surrogate", "\xed\xa0\x80", {r, r, r}},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {r, r, r, r}},
        {"five bytes", "\xf8\x88\x80\x80\x80", {r, r, r, r, r}},
        {"byte FF", "\xff!", {r, U'!'}},
    };
    writePackage({{kListedName, listedImage(1)}, {"fonts\\listed.chars", kListedCharacters}});
    Font font(kListedName, display);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string read;
        // decodeUtf8 moves pos past what it read, so the loop has no step of its own and relies on
        // each call consuming at least one byte.
        for (std::size_t pos = 0; pos < c.bytes.size();)
            read.push_back(zel::decodeUtf8(c.bytes, pos));
        EXPECT_EQ(read, c.characters);
        EXPECT_EQ(zel::characterCount(c.bytes), c.characters.size());
        // Each list holds both ends of the text: forward starts from 0 and appends, backward
        // starts from the size and inserts in front. For "a", 80, BF both must come to 0, 1, 2, 3.
        std::vector<std::size_t> forward{0}, backward{c.bytes.size()};
        for (std::size_t pos = 0; pos < c.bytes.size();)
            forward.push_back(pos = zel::nextCharacter(c.bytes, pos));
        for (std::size_t pos = c.bytes.size(); pos > 0;)
            backward.insert(backward.begin(), pos = zel::previousCharacter(c.bytes, pos));
        EXPECT_EQ(forward, backward) << "both directions find the same boundaries";

        // Measured and drawn from a buffer of exactly these bytes, so that a
        // read past them shows in the sanitizer build.
        const std::string exact(c.bytes);
        // The listed font has glyphs for '!', é and ж only; the other characters in the cases add
        // a box of 2. For FF followed by '!' that makes 2 + 2 = 4.
        int expected = 0;
        for (char32_t character : c.characters)
            expected += font.hasGlyph(character) ? font.textWidth(zel::encodeUtf8(character)) : 2;
        EXPECT_EQ(font.textWidth(exact), expected);
        EXPECT_EQ(font.drawText(display, exact, 10, 10, false), 10 + expected);
    }
}

TEST_F(FontTest, OnAScaledDisplayTheVariantsGlyphsAreDrawnAtTheirDensity)
{
    // The 3x image gets one extra column, so its é is 10 columns wide where 3 times 3 would be 9,
    // and the font has to reject it.
    writePackage({{kListedName, listedImage(1)},
                  {"fonts\\listed.chars", kListedCharacters},
                  {"fonts\\listed@2x.png", listedImage(2)},
                  {"fonts\\listed@3x.png", listedImage(3, 1)}});
    // Scale 2.5 also ends at factor 1: the 2x variant would be too coarse for it and the 3x one
    // does not match.
    for (double scale : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0}) {
        SCOPED_TRACE(scale);
        ScaledDisplay scaled(scale);
        {
            Font font(kListedName, &scaled);
            // 1.5 and 2 draw from the 2x variant; 3 has a variant whose
            // glyph widths do not fit and falls back to factor 1, as does 4,
            // which has none.
            const int factor = scale > 1.0 && scale <= 2.0 ? 2 : 1;
            EXPECT_EQ(font.drawingFactor(scaled), factor);
            ASSERT_EQ(font.glyphs(factor).size(), 3u);
            // Made at load: at factor 1 nothing, from a sharper image while
            // it is decoded the glyphs of 33 to 126, here the "!".
            EXPECT_EQ(font.textureCount(factor), factor == 1 ? 0 : 1);
            EXPECT_FALSE(font.holdsImage(factor == 1 ? 2 : factor)) << "a sharper image is let go";
            // Pen positions stay in the units of factor 1, 2 + 3 + 2 = 7, whichever image the
            // glyphs come from.
            EXPECT_EQ(font.drawText(&scaled, "!\xc3\xa9\xd0\xb6", 0, 0, false), 7);
            for (const Glyph& glyph : font.glyphs(factor)) {
                ASSERT_NE(glyph.texture, 0);
                EXPECT_EQ(scaled.textureDensity(glyph.texture), factor);
            }
            for (std::size_t i = 0; i < 3; ++i) {
                const int texture = font.glyphs(factor)[i].texture;
                // The texture reports its size in logical units: at factor 2 the '!' has 4 columns
                // of pixels but is still 2 wide.
                EXPECT_EQ(scaled.textureSize(texture).width, font.glyphs()[i].width);
                EXPECT_EQ(scaled.textureSize(texture).height, 4);
            }
            EXPECT_EQ(font.getHeight(), 4) << "metrics stay those of factor 1";
        }
        // The font is gone by now but scaled is not, so a glyph that was not released would still
        // be counted.
        EXPECT_EQ(scaled.registeredNameCount(), 0u) << "the font releases every glyph";
    }
    EXPECT_NE(logText().find("Warning: The font image fonts\\listed@3x.png does not match fonts\\listed.png"),
              std::string::npos);
}

TEST_F(FontTest, AFontWithoutVariantsDrawsItsOwnGlyphsOnAScaledDisplay)
{
    ScaledDisplay scaled(3);
    Font font(kFontName, &scaled);
    // The scale asks for a sharper image, but none is in the package, so the glyphs keep density 1
    // and the metrics of the plain font, 2 + 3 = 5.
    EXPECT_EQ(font.drawingFactor(scaled), 1);
    EXPECT_EQ(font.drawText(&scaled, "!\"", 0, 0, false), 5);
    ASSERT_NE(font.glyphs()[0].texture, 0);
    EXPECT_EQ(scaled.textureDensity(font.glyphs()[0].texture), 1.0);
    EXPECT_EQ(logText().find("Warning"), std::string::npos) << "a missing variant is no fault";
}

TEST_F(FontTest, ListRowsCutLongNamesAfterWholeCharacters)
{
    writePackage({{kListedName, listedImage(1)}, {"fonts\\listed.chars", kListedCharacters}});
    Font font(kListedName, display);
    // zhe 2, e acute 3, alternating; the dots have no glyph and are boxes
    // of 2, so "..." is 6 wide.
    const std::string name = "\xd0\xb6\xc3\xa9\xd0\xb6\xc3\xa9\xd0\xb6\xc3\xa9";
    ASSERT_EQ(font.textWidth(name), 15);
    struct Case {
        int width;
        std::string shown;
    };
    // The full name needs 15. At 14 the first three characters take 7 and the dots 6, which makes
    // 13, and a fourth would make 16. At 8 one character and the dots fit exactly; at 7 and even
    // at 0 the dots stand alone, although at 0 they do not fit.
    const Case cases[] = {
        {15, name},
        {14, "\xd0\xb6\xc3\xa9\xd0\xb6..."},
        {13, "\xd0\xb6\xc3\xa9\xd0\xb6..."},
        {12, "\xd0\xb6\xc3\xa9..."},
        {10, "\xd0\xb6..."},
        {8, "\xd0\xb6..."},
        {7, "..."},
        {0, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List::fitted(font, name, c.width), c.shown) << c.width;
    // The first character, the blank and the dots would fill the 10 exactly, so the blank goes
    // because of its place before the dots, not for lack of room.
    EXPECT_EQ(List::fitted(font, "\xd0\xb6 \xc3\xa9\xc3\xa9\xc3\xa9", 10), "\xd0\xb6...") << "blanks before the dots go";
}

TEST_F(FontTest, AFontOfManyGlyphsMakesTexturesOnlyForTheGlyphsItDraws)
{
    writePackage({{kManyName, manyImage(1)}, {"fonts\\many.chars", manyCharacters()},
                  {"fonts\\many@3x.png", manyImage(3)}});
    for (int factor : {1, 3}) {
        SCOPED_TRACE(factor);
        ScaledDisplay scaled(factor);
        // Taken before the font is loaded, so the checks below measure only the names this font
        // adds, and the last one that it takes away the same number.
        const std::size_t before = scaled.registeredNameCount();
        {
            Font font(kManyName, &scaled);
            ASSERT_EQ(font.drawingFactor(scaled), factor);
            ASSERT_EQ(font.glyphs(factor).size(), static_cast<std::size_t>(kManyGlyphs));
            // From the sharper image, decoded once at load, the classic
            // glyphs; from the kept factor-1 image nothing yet.
            const int classic = factor == 1 ? 0 : kClassicGlyphs;
            EXPECT_EQ(font.textureCount(factor), classic);
            EXPECT_FALSE(font.holdsImage(3)) << "the sharper image is let go";
            EXPECT_TRUE(font.holdsImage(1));

            // made is the number of textures each text adds to those already there, so the order
            // of the rows matters: the last one repeats letters of the first and third and adds
            // none. The total runs 0, 6, 7, 11, 11 at factor 1 and 94, 100, 101, 101, 101 at
            // factor 3, where the letters of "Hello" were made at load.
            const struct {
                const char* text;
                int made;
            } draws[] = {
                {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", 6}, // "Moskva" in Cyrillic
                {"\xd0\x9c\xd0\xb0\xd0\xbc\xd0\xb0", 1},                 // "Mama": only its m is new
                {"Hello", factor == 1 ? 4 : 0},
                {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 Hello", 0},
            };
            int made = classic;
            for (const auto& draw : draws) {
                SCOPED_TRACE(draw.text);
                font.drawText(&scaled, draw.text, 0, 0, false);
                made += draw.made;
                EXPECT_EQ(font.textureCount(factor), made);
                EXPECT_EQ(scaled.registeredNameCount(), before + made);
                EXPECT_FALSE(font.holdsImage(3));
            }
            EXPECT_EQ(font.textureCount(factor == 1 ? 3 : 1), 0) << "nothing of the other factor";
            for (const Glyph& glyph : font.glyphs(factor)) {
                // Most glyphs were not drawn and have no texture to measure. Those that have one
                // are 4 high in logical units, at factor 3 as well, where the image has 12 rows.
                if (glyph.texture) {
                    EXPECT_EQ(scaled.textureSize(glyph.texture).height, 4);
                }
            }
        }
        EXPECT_EQ(scaled.registeredNameCount(), before) << "the font releases what it made";
    }
}

} // namespace
