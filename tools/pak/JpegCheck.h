#pragma once

#include <cstddef>

/// Decodes a JPEG to its last row, as libjpeg reads it, and tells whether
/// it holds the whole picture: false when the data end before the picture
/// does (a file cut short in copying or downloading) or are damaged on the
/// way. The game's own decoder forgives both and paints the missing part
/// grey; a package is meant to hold whole pictures only.
bool jpegDecodesWhole(const void* bytes, std::size_t size);
