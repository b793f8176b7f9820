#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A baseline JPEG of RGB (3 bytes a pixel) or RGBA (4 bytes a pixel, alpha
/// dropped) pixels, rows top to bottom without padding, at quality 1..100.
/// Colour keeps its full resolution (no chroma subsampling) unless
/// halfColour, which stores it at half the width and height as cameras do.
/// Empty when the pixels do not fill width × height or encoding fails.
std::string encodeJpeg(int width, int height, int bytesPerPixel, const std::vector<std::uint8_t>& pixels,
                       int quality, bool halfColour = false);
