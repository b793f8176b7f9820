#pragma once

#include "tools/datagen/Image.h"

#include <string>

/// An image file decoded by SDL_image, as the game decodes it, with its
/// pixels read back as RGBA whatever format it decoded to.
struct DecodedImage {
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    /// pitch × height of the surface as decoded: what the game's caches count.
    int decodedBytes = 0;
    Image pixels;
};

DecodedImage decodeImage(const std::string& bytes);
DecodedImage decodeImageFile(const std::string& path);

/// Mean absolute difference per channel (RGB) of two equal-sized areas.
double meanDifference(const Image& a, int ax, int ay, const Image& b, int bx, int by, int w, int h);
