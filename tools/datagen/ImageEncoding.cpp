/*
 * Unpacks the picture types into the plain sizes and byte arrays that the encoders take.
 */
#include "ImageEncoding.h"

#include "JpegEncoder.h"
#include "PngEncoder.h"

std::string encodePng(const Image& image)
{
    return encodePng(image.width(), image.height(), 4, image.bytes());
}

std::string encodePng(const IndexedImage& image)
{
    // Three bytes per entry in palette order, so that each index keeps pointing at its own colour.
    std::vector<std::uint8_t> palette;
    for (const Colour& colour : image.palette)
        palette.insert(palette.end(), {colour.r, colour.g, colour.b});
    return encodePalettePng(image.width, image.height, image.indices, palette);
}

std::string encodeJpeg(const Image& image, int quality)
{
    return encodeJpeg(image.width(), image.height(), 4, image.bytes(), quality);
}
