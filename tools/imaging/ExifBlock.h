#pragma once

#include <string>

/// The JPEG with an EXIF block right after its start marker, as cameras
/// write one: the first directory holds the orientation tag (1 to 8), and
/// when thumbnailJpeg is not empty a second directory holds that JPEG as the
/// photo's embedded thumbnail. Little-endian ("II") byte order. Empty when
/// jpeg is not a JPEG or the block would not fit its 64 KB segment.
std::string withExifBlock(const std::string& jpeg, int orientation, const std::string& thumbnailJpeg = {});
