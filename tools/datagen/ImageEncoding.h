#pragma once

#include "ColourQuantizer.h"
#include "Image.h"

#include <string>

/// The picture as an 8-bit RGBA PNG; empty for a picture without pixels.
std::string encodePng(const Image& image);
/// The palette picture as a palette PNG (palette alpha is ignored); empty
/// when the picture is malformed.
std::string encodePng(const IndexedImage& image);
/// The picture's colour as a JPEG at quality 1..100 (alpha is dropped).
std::string encodeJpeg(const Image& image, int quality);
