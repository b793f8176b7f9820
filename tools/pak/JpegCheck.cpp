#include "JpegCheck.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

/// libjpeg's error manager with a way back from a fatal error and a note of
/// any warning, which is how libjpeg reports data that end early or make no
/// sense.
struct CheckErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    bool warned = false;
};

void leaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<CheckErrors*>(info->err)->back, 1);
}

void noteWarning(j_common_ptr info, int level)
{
    if (level < 0)
        reinterpret_cast<CheckErrors*>(info->err)->warned = true;
}

} // namespace

bool jpegDecodesWhole(const void* bytes, std::size_t size)
{
    if (!bytes || size == 0)
        return false;
    jpeg_decompress_struct info;
    CheckErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leaveOnError;
    errors.manager.emit_message = noteWarning;
    jpeg_create_decompress(&info);
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Every coefficient is still read at the smallest scale; only the
    // rows made from them are small.
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * info.output_components);
    JSAMPROW rows[] = {row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return !errors.warned;
}
