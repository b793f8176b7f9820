#pragma once

#include "Image.h"

#include <cstdint>
#include <string>
#include <vector>

/// A palette picture: one palette index per pixel, rows top to bottom.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Colour> palette;
    std::vector<std::uint8_t> indices;
};

/// Writes an 8-bit RGBA PNG; false when the file cannot be written.
bool writePng(const Image& image, const std::string& path);
/// Writes an 8-bit palette PNG without transparency chunk (palette alpha is
/// ignored); false when the file cannot be written or the picture is malformed.
bool writeIndexedPng(const IndexedImage& image, const std::string& path);
