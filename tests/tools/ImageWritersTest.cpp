/*
 * Exercises the data generator's picture writers by decoding what they wrote and comparing it with
 * the source pixels. A successful case builds an Image in memory, writes it to a file in the
 * working directory and reads that file back. RGBA and small-palette PNGs must match exactly,
 * apart from one pixel of the key colour, while quantised gradients and JPEGs are held to error
 * limits. Palette pictures pass through quantize first, which yields indices and a palette whose
 * entry 0 is reserved for transparency. The remaining cases, which include the WAV writer, expect
 * a false return for malformed input or an unwritable path.
 */
#include "DecodedImage.h"

#include "TestSupport.h"

#include "tools/datagen/ColourQuantizer.h"
#include "tools/datagen/Drawing.h"
#include "tools/datagen/JpegWriter.h"
#include "tools/datagen/PngWriter.h"
#include "tools/datagen/WavWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The key colour handed to quantize. It is itself opaque, so a source pixel can hold the same
// colour and still have to be shown.
const Colour kGameTransparent{240, 0, 240, 255};

// Gives a repeatable picture with many colours, so that the error limits below stay meaningful.
// Hue and brightness grow with x, saturation with y. At width 96 the last column has hue 356.25,
// just short of wrapping round to the first.
Image gradient(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, draw::hsv(360.0f * x / width, 0.3f + 0.7f * y / height, 0.4f + 0.6f * x / width));
    return image;
}

TEST(PngWriter, RgbaPixelsRoundTripExactly)
{
    Image image(7, 5);
    // The two ends, their neighbours and the middle of the alpha range, which would expose
    // premultiplied or thresholded alpha. With (x + y) % 5 as the index, all five occur in the
    // picture. The colour sums stay inside a byte: at most 222, 244 and 255.
    const std::uint8_t alphas[] = {0, 1, 128, 254, 255};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y,
                           Colour{static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 61),
                                  static_cast<std::uint8_t>(255 - x * 20), alphas[(x + y) % 5]});
    ASSERT_TRUE(writePng(image, "rgba.png"));
    const DecodedImage decoded = decodeImageFile("rgba.png");
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.bitsPerPixel, 32);
    ASSERT_EQ(decoded.width, 7);
    ASSERT_EQ(decoded.height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(decoded.pixels.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST(PngWriter, PalettePictureKeepsFewColoursExactlyAndKeysTransparency)
{
    Image image(16, 8);
    // The 128 pixels cannot hold more than 128 colours, so they fit beside the key entry and no
    // colour has to be approximated. Pixels where (x + y) is a multiple of 5 keep the value a new
    // Image gives them.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x + y) % 5 != 0)
                image.setPixel(x, y, draw::hsv(x * 22.0f, 0.4f + y * 0.07f, 0.9f));
    // (3 + 3) % 5 is 1, so this pixel was painted above. It now becomes an opaque pixel of exactly
    // the key colour, which must not turn transparent.
    image.setPixel(3, 3, kGameTransparent);

    const IndexedImage indexed = quantize(image, kGameTransparent);
    ASSERT_TRUE(writeIndexedPng(indexed, "palette.png"));
    SDL_Surface* surface = IMG_Load("palette.png");
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->BitsPerPixel, 8);
    const SDL_Color key = surface->format->palette->colors[0];
    EXPECT_EQ(key.r, 240);
    EXPECT_EQ(key.g, 0);
    EXPECT_EQ(key.b, 240);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows are pitch bytes apart, which may exceed the width because SDL can pad them.
            const Uint8 index = static_cast<Uint8*>(surface->pixels)[y * surface->pitch + x];
            const Colour source = image.pixel(x, y);
            if (source.a < 128) {
                EXPECT_EQ(index, 0) << x << "," << y;
                continue;
            }
            ASSERT_NE(index, 0) << "an opaque pixel would be keyed out at " << x << "," << y;
            const SDL_Color got = surface->format->palette->colors[index];
            // This pixel cannot keep its exact colour without matching the key, so it is only
            // required to differ from it.
            if (x == 3 && y == 3) {
                EXPECT_FALSE(got.r == 240 && got.g == 0 && got.b == 240) << "an opaque key colour stays visible";
                continue;
            }
            EXPECT_EQ((Colour{got.r, got.g, got.b, 255}), source) << x << "," << y;
        }
    SDL_FreeSurface(surface);
}

TEST(PngWriter, PalettePictureOfManyColoursStaysCloseOnAverage)
{
    const Image image = gradient(96, 64);
    const IndexedImage indexed = quantize(image, kGameTransparent);
    EXPECT_LE(indexed.palette.size(), 256u);
    ASSERT_TRUE(writeIndexedPng(indexed, "gradient.png"));
    const DecodedImage decoded = decodeImageFile("gradient.png");
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.bitsPerPixel, 8);
    // The gradient is fully opaque, so index 0 would punch a hole in it.
    for (std::uint8_t index : indexed.indices)
        ASSERT_NE(index, 0);
    // Error diffusion trades per-pixel error for a faithful average.
    double totalError = 0, worstError = 0;
    // Counts block and channel pairs, not blocks: 12 x 8 blocks with 3 channels make 288.
    int blocks = 0;
    for (int y = 0; y < 64; y += 8)
        for (int x = 0; x < 96; x += 8) {
            double sums[2][3] = {};
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx) {
                    const Colour a = image.pixel(x + dx, y + dy), b = decoded.pixels.pixel(x + dx, y + dy);
                    sums[0][0] += a.r, sums[0][1] += a.g, sums[0][2] += a.b;
                    sums[1][0] += b.r, sums[1][1] += b.g, sums[1][2] += b.b;
                }
            for (int c = 0; c < 3; ++c) {
                // Both sums cover the same 64 pixels, so this is the difference between the two
                // block averages. Sums of 6400 and 6336 give an error of 1.
                const double error = std::fabs(sums[0][c] - sums[1][c]) / 64;
                totalError += error;
                worstError = std::max(worstError, error);
                ++blocks;
            }
        }
    EXPECT_LT(totalError / blocks, 1.5);
    EXPECT_LT(worstError, 6.0);
}

TEST(PngWriter, MalformedPalettePictureIsRefused)
{
    IndexedImage image;
    image.width = 2;
    image.height = 2;
    image.palette = {Colour{1, 2, 3}};
    // A 2 x 2 picture needs four indices, and this has three.
    image.indices = {0, 0, 0};
    EXPECT_FALSE(writeIndexedPng(image, "short.png"));
    // The count is right now, but index 1 lies past the end of a palette with one entry.
    image.indices = {0, 0, 0, 1};
    EXPECT_FALSE(writeIndexedPng(image, "index.png"));
}

TEST(JpegWriter, PictureRoundTripsWithinCompressionError)
{
    const Image image = gradient(64, 48);
    ASSERT_TRUE(writeJpeg(image, "picture.jpg", 92));
    const DecodedImage decoded = decodeImageFile("picture.jpg");
    ASSERT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.bitsPerPixel, 24);
    ASSERT_EQ(decoded.width, 64);
    ASSERT_EQ(decoded.height, 48);
    // The mean catches a shift in overall colour, while the worst pixel below catches local damage
    // that the mean would hide.
    EXPECT_LT(meanDifference(image, 0, 0, decoded.pixels, 0, 0, 64, 48), 2.5);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const Colour a = image.pixel(x, y), b = decoded.pixels.pixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            EXPECT_EQ(b.a, 255);
        }
    EXPECT_LT(worst, 40);
}

TEST(Writers, UnwritablePathFails)
{
    // The folder must not exist in the working directory, as the test relies on the writers
    // failing to open the file.
    const std::string path = "missing-folder/out";
    const Image image = gradient(4, 4);
    EXPECT_FALSE(writePng(image, path));
    EXPECT_FALSE(writeIndexedPng(quantize(image, kGameTransparent), path));
    EXPECT_FALSE(writeJpeg(image, path, 90));
    EXPECT_FALSE(writeWav({0.0f, 0.5f}, 22050, path));
}

} // namespace
