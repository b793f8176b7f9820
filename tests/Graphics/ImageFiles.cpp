#include "ImageFiles.h"

#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace testing_support {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void noFlush(png_structp) {}

// Rows of 8-bit components, RGB or RGBA.
std::vector<unsigned char> componentRows(SDL_Surface* surface, bool withAlpha)
{
    const int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> rows(static_cast<std::size_t>(surface->w) * surface->h * channels);
    std::size_t at = 0;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 colour = pixelAt(surface, x, y);
            rows[at++] = static_cast<unsigned char>(colour >> 24);
            rows[at++] = static_cast<unsigned char>(colour >> 16);
            rows[at++] = static_cast<unsigned char>(colour >> 8);
            if (withAlpha)
                rows[at++] = static_cast<unsigned char>(colour);
        }
    }
    return rows;
}

} // namespace

SDL_Surface* makeRgbaSurface(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                0xff000000);
}

SDL_Surface* makeRgbSurface(int width, int height)
{
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                0);
}

void putPixel(SDL_Surface* surface, int x, int y, Uint32 colour)
{
    SurfaceLock lock(surface);
    writePixel(surface, x, y,
               SDL_MapRGBA(surface->format, colour >> 24, colour >> 16, colour >> 8, colour));
}

Uint32 pixelAt(SDL_Surface* surface, int x, int y)
{
    SurfaceLock lock(surface);
    Uint8 r, g, b, a;
    SDL_GetRGBA(readPixel(surface, x, y), surface->format, &r, &g, &b, &a);
    return rgba(r, g, b, a);
}

void fillPixels(SDL_Surface* surface, int x, int y, int w, int h, Uint32 colour)
{
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            putPixel(surface, column, row, colour);
}

std::string encodePng(SDL_Surface* surface, bool withAlpha)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> rows = componentRows(surface, withAlpha);
    std::vector<png_bytep> rowPointers(surface->h);
    const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * (withAlpha ? 4 : 3);
    for (int y = 0; y < surface->h; ++y)
        rowPointers[y] = rows.data() + y * rowBytes;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, appendBytes, noFlush);
        png_set_IHDR(png, info, surface->w, surface->h, 8,
                     withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rowPointers.data());
        png_write_end(png, nullptr);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string encodeJpeg(SDL_Surface* surface, int quality)
{
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = surface->w;
    compressor.image_height = surface->h;
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    std::vector<unsigned char> rows = componentRows(surface, false);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = rows.data() + compressor.next_scanline * surface->w * 3;
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::string encodeBmp(SDL_Surface* surface)
{
    std::vector<char> buffer(1024 + static_cast<std::size_t>(surface->w) * surface->h * 4);
    SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (!stream || SDL_SaveBMP_RW(surface, stream, 0) != 0) {
        if (stream)
            SDL_RWclose(stream);
        return {};
    }
    const int size = SDL_RWtell(stream);
    SDL_RWclose(stream);
    return std::string(buffer.data(), size);
}

} // namespace testing_support
