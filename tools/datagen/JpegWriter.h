#pragma once

#include "Image.h"

#include <string>

/// Writes the picture's colour as a baseline JPEG without chroma subsampling
/// (alpha is dropped); quality 1..100. False when the file cannot be written.
bool writeJpeg(const Image& image, const std::string& path, int quality);
