/*
 * Compresses a picture row by row into a file with libjpeg and turns library errors into a false
 * result. libjpeg expects its fatal error handler not to return, so onError jumps back into
 * writeJpeg, which releases the compressor and closes the file. The library calls depend on their
 * order: error manager, create, destination, size and colour space, defaults, overrides, start,
 * rows, finish.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <csetjmp>
#include <vector>

#include <jpeglib.h>

namespace {

// base must stay the first member, because onError receives a pointer to it and casts that to the
// whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    std::fprintf(stderr, "jpeg: %s\n", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

} // namespace

bool writeJpeg(const Image& image, const std::string& path, int quality)
{
    if (image.width() == 0 || image.height() == 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    // Created before setjmp, so a jump back never skips its destructor.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width()) * 3);
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Has to follow jpeg_set_defaults, which sets sampling factors that would halve the chroma
    // resolution.
    for (int component = 0; component < info.num_components; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    const std::vector<std::uint8_t>& pixels = image.bytes();
    while (info.next_scanline < info.image_height) {
        const std::size_t start = static_cast<std::size_t>(info.next_scanline) * image.width() * 4;
        for (int x = 0; x < image.width(); ++x)
            for (int channel = 0; channel < 3; ++channel)
                row[x * 3 + channel] = pixels[start + x * 4 + channel];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered bytes, so a late write error such as a full disk shows up here.
    return std::fclose(file) == 0;
}
