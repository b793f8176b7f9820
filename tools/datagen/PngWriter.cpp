/*
 * Encodes pictures as 8-bit PNG files through libpng. Both public functions check their picture
 * first and then hand its raw bytes to one shared row writer, which differs between them only in
 * colour type, bytes per pixel and palette.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes rows of bytesPerPixel-wide pixels; palette is used for palette PNGs.
bool writeRows(const std::string& path, int width, int height, int colourType, const std::uint8_t* data,
               int bytesPerPixel, const std::vector<Colour>* palette)
{
    // The deleter closes the file on every return below; unique_ptr does not call it for a null
    // pointer.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either create call, since info stays null when png is null.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_color> entries;
    // libpng reports errors by jumping back to this point with a nonzero value, so every libpng
    // call that writes has to come after it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fprintf(stderr, "cannot encode %s\n", path.c_str());
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        for (const Colour& colour : *palette)
            entries.push_back(png_color{colour.r, colour.g, colour.b});
        png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    }
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows are expected without padding: an RGBA picture 100 pixels wide has a stride of 400
    // bytes, a palette one 100.
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    for (int row = 0; row < height; ++row)
        png_write_row(png, const_cast<png_bytep>(data + stride * row));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing while the file is still open brings out write errors of buffered data, which the
    // deleter would drop because it ignores the result of fclose.
    return std::fflush(file.get()) == 0;
}

} // namespace

bool writePng(const Image& image, const std::string& path)
{
    if (image.width() == 0 || image.height() == 0)
        return false;
    return writeRows(path, image.width(), image.height(), PNG_COLOR_TYPE_RGBA, image.bytes().data(), 4, nullptr);
}

bool writeIndexedPng(const IndexedImage& image, const std::string& path)
{
    // An 8-bit index reaches at most 256 colours. The product is taken in size_t, so a large
    // picture does not overflow int.
    if (image.width <= 0 || image.height <= 0 || image.palette.empty() || image.palette.size() > 256 ||
        image.indices.size() != static_cast<std::size_t>(image.width) * image.height)
        return false;
    // With 3 colours the indices 0 to 2 pass and 3 is refused.
    for (std::uint8_t index : image.indices)
        if (index >= image.palette.size())
            return false;
    return writeRows(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.indices.data(), 1,
                     &image.palette);
}
