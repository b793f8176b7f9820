/*
 * Turns raw pixel rows into a complete PNG file held in a string, through libpng. Both public
 * functions first check that the buffer matches the stated size, and the palette one also that its
 * indices exist, because encodeRows reads the buffer by width and height alone. encodeRows then
 * sets up libpng, whose output comes back piece by piece through a callback that appends to the
 * string. An empty string is the sign of failure.
 */
#include "PngEncoder.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

namespace {

// The io pointer is the string that encodeRows hands to png_set_write_fn, so that string must
// outlive the write struct.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A string has nothing to flush, but libpng given a null flush function falls back on its own,
// which treats the io pointer as a FILE.
void noFlush(png_structp) {}

bool fills(int width, int height, int bytesPerPixel, std::size_t size)
{
    // The signs are tested before the cast, which would turn a negative width into a huge one.
    // Casting width first makes the whole product a size_t: 2 x 3 pixels of 3 bytes need 18.
    return width > 0 && height > 0 && size == static_cast<std::size_t>(width) * height * bytesPerPixel;
}

// Rows of bytesPerPixel-wide pixels; palette entries (RGB) for a palette PNG.
std::string encodeRows(int width, int height, int colourType, int bytesPerPixel, const std::uint8_t* data,
                       const std::vector<std::uint8_t>* palette)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<png_color> entries;
    if (palette)
        for (std::size_t at = 0; at + 2 < palette->size(); at += 3)
            entries.push_back(png_color{(*palette)[at], (*palette)[at + 1], (*palette)[at + 2]});
    // A fatal libpng error in any call below jumps back here. bytes and entries are built before
    // this point, so the return still destroys them properly.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "cannot encode a PNG of %d x %d\n", width, height);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // pixels.
    if (!entries.empty())
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    for (int row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(data + stride * row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace

std::string encodePng(int width, int height, int bytesPerPixel, const std::vector<std::uint8_t>& pixels)
{
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || !fills(width, height, bytesPerPixel, pixels.size()))
        return {};
    return encodeRows(width, height, bytesPerPixel == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, bytesPerPixel,
                      pixels.data(), nullptr);
}

std::string encodePalettePng(int width, int height, const std::vector<std::uint8_t>& indices,
                             const std::vector<std::uint8_t>& palette)
{
    const std::size_t entries = palette.size() / 3;
    // fills comes first because it also rules out empty indices, for which max_element would
    // return an end iterator that must not be read. With a palette of 6 bytes there are 2 entries,
    // so the highest index accepted is 1.
    if (!fills(width, height, 1, indices.size()) || palette.size() % 3 != 0 || entries == 0 || entries > 256 ||
        *std::max_element(indices.begin(), indices.end()) >= entries)
        return {};
    return encodeRows(width, height, PNG_COLOR_TYPE_PALETTE, 1, indices.data(), &palette);
}
