#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// An 8-bit PNG of RGB (3 bytes a pixel) or RGBA (4 bytes a pixel) pixels,
/// rows top to bottom without padding, at the highest compression. Empty
/// when the pixels do not fill width × height or encoding fails.
std::string encodePng(int width, int height, int bytesPerPixel, const std::vector<std::uint8_t>& pixels);

/// An 8-bit palette PNG, one palette index a pixel; palette holds 1 to 256
/// entries of 3 bytes (RGB). There is no transparency chunk. Empty when the
/// indices do not fill width × height or one lies outside the palette.
std::string encodePalettePng(int width, int height, const std::vector<std::uint8_t>& indices,
                             const std::vector<std::uint8_t>& palette);
