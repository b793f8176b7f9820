#pragma once

#include "Image.h"
#include "PngWriter.h"

/// Reduces a picture to a palette of at most 256 entries by median cut, with
/// Floyd-Steinberg error diffusion so gradients keep no visible bands.
///
/// Palette entry 0 is always reserved: it holds reservedColour and is used for
/// exactly the pixels whose alpha is below 128; no opaque pixel maps to it.
/// With the game's transparent colour as the reserved one, a loaded palette
/// picture keys out exactly those pixels, and no other palette entry lies
/// nearer to the key colour than the key itself.
IndexedImage quantize(const Image& image, Colour reservedColour);
