#include "DecodedImage.h"

#include "tools/datagen/ContentGenerator.h"
#include "tools/datagen/PngWriter.h"
#include "tools/datagen/SFontWriter.h"
#include "tools/datagen/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kGlyphCount = kSFontLastCharacter - kSFontFirstCharacter + 1;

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
        if (runs.empty() || runs.back().start + runs.back().width != x)
            runs.push_back({x, 0});
        ++runs.back().width;
    }
    return runs;
}

/// Writes the strip as a PNG and reads it back the way the game does.
Image writtenAndReadBack(const Image& strip)
{
    const std::string path = "font.png";
    EXPECT_TRUE(writePng(strip, path));
    DecodedImage decoded = decodeImageFile(path);
    EXPECT_TRUE(decoded.valid);
    return decoded.pixels;
}

struct StyleCase {
    const char* name;
    const char* face;
    int pointSize;
    SFontStyle style;
};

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
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kGlyphCount));
    EXPECT_EQ(strip.pixel(0, 0), kSFontMarker);
    EXPECT_EQ(strip.pixel(strip.width() - 1, 0), kSFontMarker);
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].start, runs[i - 1].start + runs[i - 1].width + 1) << "one marker between glyphs " << i;

    EXPECT_EQ(strip.pixel(0, strip.height() - 1), kSFontTransparent);
    for (int x = 0; x < strip.width(); ++x) {
        if (strip.pixel(x, 0) != kSFontMarker)
            EXPECT_EQ(strip.pixel(x, 0), kSFontTransparent) << "marker row at " << x;
        else
            for (int y = 1; y < strip.height(); ++y)
                ASSERT_EQ(strip.pixel(x, y), kSFontTransparent) << "marker column " << x << " row " << y;
    }

    for (int i = 0; i < kGlyphCount; ++i) {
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
    const Image strip = makeSFont(face, SFontStyle{});
    EXPECT_EQ(strip.width(), 0);
    EXPECT_FALSE(writePng(strip, "empty.png"));
}

} // namespace
