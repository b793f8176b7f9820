/*
 * Checks the bitmap fonts the data generator draws, from single strips up to sets with several
 * sizes and scripts, and then how the game draws with them. The tests find glyphs as a reader of
 * the format would: marker pixels in the top row of a strip or band separate the cells, and the
 * nth cell belongs to the nth character. Helpers turn marker rows into runs and join those with a
 * character list into a map of glyph places. The parameterised tests repeat the checks for several
 * faces and styles, while the last test compares the game's text drawing with plain SDL blits.
 */
#include "DecodedImage.h"
#include "DisplayFixture.h"

#include "tools/datagen/ContentGenerator.h"
#include "tools/datagen/ImageEncoding.h"
#include "tools/datagen/SFontWriter.h"
#include "tools/datagen/TrueTypeFont.h"

#include "Core/Files/ResourceManager.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SurfaceUtilities.h"
#include "UI/Font.h"
#include "UI/FontText.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both end characters have a glyph, hence the 1 added to the difference.
const int kGlyphCount = kSFontLastCharacter - kSFontFirstCharacter + 1;

// One glyph cell along a marker row: the column where it starts and its width, both in pixels,
// with the markers on either side left out.
struct GlyphRun {
    int start;
    int width;
};

std::string fontFile(const char* face)
{
    return std::string(kDefaultFontFolder) + "/" + face;
}

/// The runs of non-marker pixels in row 0, left to right.
std::vector<GlyphRun> glyphRuns(const Image& strip)
{
    std::vector<GlyphRun> runs;
    for (int x = 0; x < strip.width(); ++x) {
        if (strip.pixel(x, 0) == kSFontMarker)
            continue;
        // A column that does not directly follow the last run opens a new one with width 0, which
        // the increment below makes 1. With markers at columns 0 and 4, columns 1 to 3 give {1, 3}
        // and the next run starts at 5.
        if (runs.empty() || runs.back().start + runs.back().width != x)
            runs.push_back({x, 0});
        ++runs.back().width;
    }
    return runs;
}

/// Encodes the strip as a PNG and reads it back the way the game does.
Image writtenAndReadBack(const Image& strip)
{
    DecodedImage decoded = decodeImage(encodePng(strip));
    // ASSERT_TRUE can only be used in a function returning void, so a failed decode is recorded
    // here and the caller carries on with the pixels it gets.
    EXPECT_TRUE(decoded.valid);
    return decoded.pixels;
}

// One font to generate and check. The name becomes the suffix of the test's name, so it must be
// unique within the suite and use only characters GoogleTest accepts there.
struct StyleCase {
    const char* name;
    const char* face;
    int pointSize;
    SFontStyle style;
};

// GoogleTest finds this overload by argument type and prints the name for a failing case instead
// of the bytes of the struct.
void PrintTo(const StyleCase& style, std::ostream* out)
{
    *out << style.name;
}

class SFontStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(SFontStyleTest, StripReadsBackWithMarkersGlyphsAndTransparentCorner)
{
    const StyleCase& param = GetParam();
    TrueTypeFont face(fontFile(param.face), param.pointSize);
    ASSERT_TRUE(face.isOpen());
    const Image strip = writtenAndReadBack(makeSFont(face, param.style));
    ASSERT_GT(strip.height(), 2);

    const std::vector<GlyphRun> runs = glyphRuns(strip);
    // Asserted rather than expected, because the loops below index runs by character up to
    // kGlyphCount.
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kGlyphCount));
    EXPECT_EQ(strip.pixel(0, 0), kSFontMarker);
    EXPECT_EQ(strip.pixel(strip.width() - 1, 0), kSFontMarker);
    // A glyph at {1, 5} covers columns 1 to 5, so column 6 is the marker and the next glyph has to
    // start at 7.
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].start, runs[i - 1].start + runs[i - 1].width + 1) << "one marker between glyphs " << i;

    EXPECT_EQ(strip.pixel(0, strip.height() - 1), kSFontTransparent);
    // Markers may appear in the top row only. Above a glyph that row holds the transparent colour,
    // and below a marker the column is transparent down to the bottom, so neither leaks into drawn
    // text.
    for (int x = 0; x < strip.width(); ++x) {
        if (strip.pixel(x, 0) != kSFontMarker)
            EXPECT_EQ(strip.pixel(x, 0), kSFontTransparent) << "marker row at " << x;
        else
            for (int y = 1; y < strip.height(); ++y)
                ASSERT_EQ(strip.pixel(x, y), kSFontTransparent) << "marker column " << x << " row " << y;
    }

    for (int i = 0; i < kGlyphCount; ++i) {
        // The search starts below the marker row and stops at the first pixel with some alpha.
        // That pixel is also the one compared with the transparent colour, as a match would make
        // it disappear when keyed.
        bool inked = false;
        for (int y = 1; y < strip.height() && !inked; ++y)
            for (int x = runs[i].start; x < runs[i].start + runs[i].width && !inked; ++x) {
                const Colour pixel = strip.pixel(x, y);
                if (pixel.a > 0) {
                    inked = true;
                    EXPECT_FALSE(pixel.r == kSFontTransparent.r && pixel.g == kSFontTransparent.g &&
                                 pixel.b == kSFontTransparent.b)
                        << "glyph pixel with the transparent colour";
                }
            }
        EXPECT_TRUE(inked) << "character " << static_cast<char>(kSFontFirstCharacter + i) << " draws nothing";
    }
    // Cells must follow each glyph's own width. Subtracting the first character turns a character
    // into its index in runs.
    EXPECT_GT(runs['W' - kSFontFirstCharacter].width, runs['i' - kSFontFirstCharacter].width);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, SFontStyleTest,
    ::testing::Values(StyleCase{"Plain", "DejaVuSans.ttf", 12, SFontStyle{}},
                      StyleCase{"Shadow", "DejaVuSans-Bold.ttf", 13,
                                SFontStyle{Colour{245, 240, 225}, Colour{0, 0, 0, 200}, 1, false, 0}},
                      StyleCase{"Halo", "DejaVuSerif-Bold.ttf", 26,
                                SFontStyle{Colour{255, 222, 120}, Colour{40, 20, 10, 230}, 2, true, 0}},
                      StyleCase{"Small", "DejaVuSans.ttf", 8, SFontStyle{Colour{20, 20, 20}, {}, 1, false, 1}}),
    [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST(SFontWriter, LetterSpacingWidensEveryGlyph)
{
    TrueTypeFont face(fontFile("DejaVuSans.ttf"), 12);
    SFontStyle spaced;
    spaced.letterSpacing = 2;
    // Both strips come from the same open face, so letter spacing is the only difference between
    // them. A cell 7 pixels wide must become 9.
    const std::vector<GlyphRun> plain = glyphRuns(makeSFont(face, SFontStyle{}));
    const std::vector<GlyphRun> wide = glyphRuns(makeSFont(face, spaced));
    ASSERT_EQ(plain.size(), wide.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(wide[i].width, plain[i].width + 2);
}

TEST(SFontWriter, MissingFaceGivesNoStrip)
{
    TrueTypeFont face("no-such-face.ttf", 12);
    EXPECT_FALSE(face.isOpen());
    // The failure passes along without a crash: a face that is not open gives an image of width 0,
    // and encoding that gives no bytes.
    const Image strip = makeSFont(face, SFontStyle{});
    EXPECT_EQ(strip.width(), 0);
    EXPECT_EQ(encodePng(strip), "");
}

/// The runs of non-marker pixels in row y, left to right.
std::vector<GlyphRun> glyphRunsInRow(const Image& image, int y)
{
    std::vector<GlyphRun> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == kSFontMarker)
            continue;
        if (runs.empty() || runs.back().start + runs.back().width != x)
            runs.push_back({x, 0});
        ++runs.back().width;
    }
    return runs;
}

// Splits a character list into its bands, one per line, without the newlines. A final newline adds
// no empty band: "ab\ncd\n" gives two lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

/// Where a character's glyph lies in a font image with a character list:
/// found by reading the marker rows of the bands, as a reader of the
/// format does.
struct GlyphPlace {
    // The y is the marker row at the top of the band, so the cell's ink lies below it.
    int x, y, width;
};

// Bands are stacked with equal heights, so an image 60 pixels high with three lines has bands at
// rows 0, 20 and 40. The list must have at least one line, since the height is divided by their
// number.
std::map<char32_t, GlyphPlace> glyphPlaces(const Image& image, const std::string& characterList)
{
    std::map<char32_t, GlyphPlace> places;
    const std::vector<std::string> bands = lines(characterList);
    const int bandHeight = image.height() / static_cast<int>(bands.size());
    for (std::size_t band = 0; band < bands.size(); ++band) {
        const int top = static_cast<int>(band) * bandHeight;
        const std::vector<GlyphRun> runs = glyphRunsInRow(image, top);
        std::size_t index = 0;
        // decodeUtf8 moves pos past the character it read, while index counts characters, so a
        // character of several bytes still uses up one run. The loop ends with whichever runs out
        // first, and emplace keeps the first place of a repeated character.
        for (std::size_t pos = 0; pos < bands[band].size() && index < runs.size(); ++index) {
            const char32_t c = zel::decodeUtf8(bands[band], pos);
            places.emplace(c, GlyphPlace{runs[index].start, top, runs[index].width});
        }
    }
    return places;
}

// One font set to generate at all its factors. As in StyleCase, the name ends up in the test's
// name.
struct SetCase {
    const char* name;
    const char* face;
    int pointSize;
    SFontStyle style;
};

void PrintTo(const SetCase& set, std::ostream* out)
{
    *out << set.name;
}

class SFontSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SFontSetTest, EveryFactorHasTheSameBandsWithCellsExactlyThatManyTimesLarger)
{
    const SetCase& param = GetParam();
    const SFontSet set = makeSFontSet(fontFile(param.face), param.pointSize, param.style, sfontExtraCharacters());
    ASSERT_EQ(set.images.size(), static_cast<std::size_t>(kSFontLargestFactor));
    const std::vector<std::string> bands = lines(set.characterList);
    ASSERT_GE(bands.size(), 1u);
    const Image& base = set.images[0];
    // Without an exact division the band tops computed from bandHeight would drift away from the
    // marker rows.
    ASSERT_EQ(base.height() % static_cast<int>(bands.size()), 0);
    const int bandHeight = base.height() / static_cast<int>(bands.size());

    for (int factor = 1; factor <= kSFontLargestFactor; ++factor) {
        SCOPED_TRACE(factor);
        const Image image = writtenAndReadBack(set.images[factor - 1]);
        EXPECT_EQ(image.height(), factor * base.height());
        // The factors share one character list and therefore the same line breaks, so the largest
        // factor decides how many characters fit in a band.
        EXPECT_LE(image.width(), kSFontMaxBandWidth);
        EXPECT_EQ(image.pixel(0, image.height() - 1), kSFontTransparent);
        for (std::size_t band = 0; band < bands.size(); ++band) {
            const std::size_t characters = zel::characterCount(bands[band]);
            const std::vector<GlyphRun> baseRuns = glyphRunsInRow(base, static_cast<int>(band) * bandHeight);
            // The top of a band scales with the factor: band 2 of height 20 starts at row 40, and
            // at row 120 for factor 3.
            const std::vector<GlyphRun> runs =
                glyphRunsInRow(image, static_cast<int>(band) * bandHeight * factor);
            // More runs than characters are allowed, because the space to the right of a band's
            // last marker also counts as a run.
            ASSERT_GE(runs.size(), characters) << "band " << band;
            ASSERT_GE(baseRuns.size(), characters) << "band " << band;
            // Cells scale but the markers between them stay one column wide, so widths are
            // compared cell by cell. A base cell of 7 must be 21 at factor 3, though the whole
            // image is not exactly three times as wide.
            for (std::size_t i = 0; i < characters; ++i)
                ASSERT_EQ(runs[i].width, factor * baseRuns[i].width) << "band " << band << " glyph " << i;
            EXPECT_EQ(runs[0].start, 1) << "a marker column starts every band";
            for (std::size_t i = 1; i < characters; ++i)
                EXPECT_EQ(runs[i].start, runs[i - 1].start + runs[i - 1].width + 1) << "one marker between";
        }
    }
}

TEST_P(SFontSetTest, TheFactorOneImageStartsWithTheClassicStripAndListsEveryScript)
{
    const SetCase& param = GetParam();
    TrueTypeFont face(fontFile(param.face), param.pointSize);
    const Image classic = makeSFont(face, param.style);
    const SFontSet set = makeSFontSet(fontFile(param.face), param.pointSize, param.style, sfontExtraCharacters());
    ASSERT_FALSE(set.images.empty());
    const Image& base = set.images[0];
    const std::vector<std::string> bands = lines(set.characterList);
    // The bands are as high as the classic strip, so that strip can sit unchanged in the top left
    // corner of the image.
    ASSERT_EQ(base.height(), classic.height() * static_cast<int>(bands.size()));
    // The classic strip's last column is the marker after '~'.
    for (int y = 0; y < classic.height(); ++y)
        for (int x = 0; x < classic.width(); ++x)
            ASSERT_EQ(base.pixel(x, y), classic.pixel(x, y)) << x << "," << y;

    std::string ascii;
    for (int c = kSFontFirstCharacter; c <= kSFontLastCharacter; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(bands[0].substr(0, ascii.size()), ascii);
    const std::u32string extra = sfontExtraCharacters();
    // Holds the characters in image order with the line breaks dropped, so that positions can be
    // compared across bands.
    std::u32string listed;
    for (std::size_t pos = 0; pos < set.characterList.size();) {
        const char32_t c = zel::decodeUtf8(set.characterList, pos);
        if (c != U'\n')
            listed.push_back(c);
    }
    // Samples from accented Latin, Greek and Cyrillic.
    for (char32_t c : {U'\u00ea', U'\u00e9', U'\u0150', U'\u0395', U'\u03bb', U'\u03ac', U'\u041c', U'\u0436',
                       U'\u044f'})
        EXPECT_NE(listed.find(c), std::u32string::npos) << static_cast<unsigned>(c);
    // The ASCII characters take one byte each, so ascii.size() is also their count and the extra
    // characters start there. As find returns the first match, a result other than i means the
    // character was already listed, be it as ASCII or as an extra.
    for (std::size_t i = ascii.size(); i < listed.size(); ++i) {
        EXPECT_NE(extra.find(listed[i]), std::u32string::npos) << static_cast<unsigned>(listed[i]);
        EXPECT_EQ(listed.find(listed[i]), i) << "listed once: " << static_cast<unsigned>(listed[i]);
    }
}

TEST_P(SFontSetTest, SharperGlyphsSitWhereTheFactorOneGlyphsDo)
{
    const SetCase& param = GetParam();
    const SFontSet set = makeSFontSet(fontFile(param.face), param.pointSize, param.style, sfontExtraCharacters());
    ASSERT_EQ(set.images.size(), static_cast<std::size_t>(kSFontLargestFactor));
    // The centre of the ink of a glyph, in factor-1 pixels of its cell.
    auto inkCentre = [](const Image& image, const GlyphPlace& place, int height, double& x, double& y) {
        // A centre of gravity weighted by alpha, measured in the image's own pixels. Ink of equal
        // alpha in columns 2 and 4 gives x = 3. A cell without ink gives -1, which avoids a
        // division by zero.
        double sum = 0, sx = 0, sy = 0;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < place.width; ++column) {
                const double a = image.pixel(place.x + column, place.y + row).a;
                sum += a, sx += a * column, sy += a * row;
            }
        x = sum > 0 ? sx / sum : -1;
        y = sum > 0 ? sy / sum : -1;
    };
    const std::map<char32_t, GlyphPlace> basePlaces = glyphPlaces(set.images[0], set.characterList);
    const int baseHeight = set.images[0].height() / static_cast<int>(lines(set.characterList).size());
    for (int factor = 2; factor <= kSFontLargestFactor; ++factor) {
        const std::map<char32_t, GlyphPlace> places = glyphPlaces(set.images[factor - 1], set.characterList);
        // The shapes differ in where their ink lies: an accent above, a tail below the baseline,
        // and an underscore with little else to anchor it.
        for (char32_t c : {U'H', U'g', U'\u00c9', U'\u03a9', U'\u0416', U'_'}) {
            SCOPED_TRACE(std::to_string(factor) + "x, U+" + std::to_string(static_cast<unsigned>(c)));
            ASSERT_EQ(places.count(c), 1u);
            double x1, y1, xn, yn;
            inkCentre(set.images[0], basePlaces.at(c), baseHeight, x1, y1);
            inkCentre(set.images[factor - 1], places.at(c), baseHeight * factor, xn, yn);
            // Dividing by the factor brings both centres to the same scale. At factor 3 a centre
            // of 13.5 becomes 4.5, which may differ from the base by at most one pixel.
            EXPECT_NEAR(xn / factor, x1, 1.0);
            EXPECT_NEAR(yn / factor, y1, 1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SFontSetTest,
    ::testing::Values(SetCase{"Shadow", "DejaVuSans-Bold.ttf", 13,
                              SFontStyle{Colour{245, 240, 225}, Colour{10, 10, 30, 200}, 1, false, 0}},
                      SetCase{"Halo", "DejaVuSerif-Bold.ttf", 26,
                              SFontStyle{Colour{255, 222, 120}, Colour{40, 20, 10, 230}, 2, true, 0}}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

/// The game's own fonts, from its data package, on the SDL display.
class GameFontTest : public testing_support::DisplayFixture {
protected:
    // The base fixture is set up first, and the display has to open before it can be cleared. The
    // package is added here because the test reads the font from it by name.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        ResourceManager::addPackage(std::string(PIXAROON_RUN_DIR) + "/pak1.package");
        ASSERT_NE(open(32), nullptr);
        display->clear();
    }
};

TEST_F(GameFontTest, NamesInEveryScriptAreDrawnFromTheirGlyphs)
{
    const std::string imageName = "fonts\\Expo.png";
    std::string list;
    ASSERT_TRUE(ResourceManager::readStart(sfontCharacterListName(imageName), list, 1 << 20));
    char* bytes = nullptr;
    const std::uint64_t size = ResourceManager::read(imageName, bytes);
    ASSERT_GT(size, 0u);
    const DecodedImage decoded = decodeImage(std::string(bytes, size));
    // The read hands over a buffer the caller must free. The string passed to decodeImage was a
    // copy, so nothing refers to the buffer any more.
    std::free(bytes);
    const std::map<char32_t, GlyphPlace> places = glyphPlaces(decoded.pixels, list);
    const int height = decoded.height / static_cast<int>(lines(list).size());

    // The reference: each glyph's rectangle copied from the image by SDL
    // itself, at the pen the glyph widths give.
    SDL_Surface* image = loadSurface(imageName);
    ASSERT_NE(image, nullptr);
    // Pixels of value 0 in the font image are skipped by the blits, while the reference surface
    // below has its own key switched off.
    SDL_SetColorKey(image, SDL_SRCCOLORKEY, 0);
    SDL_Surface* reference = display->createSurface(640, 480);
    ASSERT_NE(reference, nullptr);
    SDL_SetColorKey(reference, 0, 0);

    Font font(imageName, display);
    ASSERT_EQ(font.getHeight(), height);
    int y = 20;
    // The names are UTF-8 written as byte escapes, so they do not depend on the source file's
    // encoding. Splitting the literals is not needed, as no escape is followed by a hex digit.
    for (const std::string name : {"F\xc3\xaates d'\xc3\xa9t\xc3\xa9", "\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1",
                                   "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"}) {
        int pen = 30;
        for (std::size_t pos = 0; pos < name.size();) {
            const char32_t c = zel::decodeUtf8(name, pos);
            // A space has no glyph of its own. The pen moves on by the width of '!', and the font
            // has to do the same for the positions to agree.
            if (c == U' ') {
                pen += places.at(U'!').width;
                continue;
            }
            ASSERT_EQ(places.count(c), 1u) << "U+" << static_cast<unsigned>(c);
            const GlyphPlace& place = places.at(c);
            SDL_Rect from = {static_cast<Sint16>(place.x), static_cast<Sint16>(place.y),
                             static_cast<Uint16>(place.width), static_cast<Uint16>(height)};
            SDL_Rect to = {static_cast<Sint16>(pen), static_cast<Sint16>(y), 0, 0};
            SDL_BlitSurface(image, &from, reference, &to);
            pen += place.width;
        }
        // drawText returns where the pen ends, so a wrong advance shows up here even before the
        // pixels are compared.
        EXPECT_EQ(font.drawText(display, name, 30, y, false), pen) << name;
        y += height + 4;
    }
    // Compares full rows from the top of the surface, so stray pixels outside the text count too.
    // The inked count keeps two blank surfaces from passing. After three names y is 20 + 3 *
    // (height + 4), or 122 for a height of 30, and it must stay within the 480 rows.
    int differing = 0, inked = 0;
    for (int row = 0; row < y; ++row)
        for (int x = 0; x < 640; ++x) {
            const Uint32 shown = readPixel(display->surface(), x, row);
            differing += shown != readPixel(reference, x, row);
            inked += shown != 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 200) << "the names are drawn";
    EXPECT_EQ(testing_support::logText().find("has no glyph"), std::string::npos);
    SDL_FreeSurface(reference);
    SDL_FreeSurface(image);
}

} // namespace
