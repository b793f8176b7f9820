/*
 * Compresses packed pixels to a JPEG in memory with libjpeg, one row at a time. Errors inside the
 * library reach onError, which jumps back into encodeJpeg, where the compressor is released and an
 * empty string returned.
 */
#include "JpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

// base has to stay the first member, because onError casts the jpeg_error_mgr pointer back to the
// whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg expects error_exit not to return, and its default ends the process, so this one leaves
// by longjmp.
void onError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    std::fprintf(stderr, "jpeg: %s\n", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

} // namespace

std::string encodeJpeg(int width, int height, int bytesPerPixel, const std::vector<std::uint8_t>& pixels,
                       int quality, bool halfColour)
{
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * height * bytesPerPixel)
        return {};
    // Made before setjmp, so a jump does not skip its destructor.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Set before the first libjpeg call on info, so that onError has a place to jump to.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, and they would overwrite the quality and sampling set
    // below if called later.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // libjpeg's defaults halve the colour both ways (2 x 2 luminance).
    if (!halfColour)
        for (int component = 0; component < info.num_components; ++component) {
            info.comp_info[component].h_samp_factor = 1;
            info.comp_info[component].v_samp_factor = 1;
        }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // At width 10 with 4 bytes per pixel, row 2 starts at byte 80. The copy takes three
        // channels and drops a fourth. jpeg_write_scanlines advances next_scanline, which ends the
        // loop.
        const std::size_t start = static_cast<std::size_t>(info.next_scanline) * width * bytesPerPixel;
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                row[x * 3 + channel] = pixels[start + x * bytesPerPixel + channel];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not free the memory destination's buffer, so it is copied and
    // then freed here.
    const std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}
