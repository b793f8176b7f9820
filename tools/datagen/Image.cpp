/*
 * Stores a picture as a flat byte array and offers two ways of writing to it. setPixel replaces
 * all four channels and carries fill, fillRect, copyImage and crop, while blendPixel composes by
 * alpha and carries blendImage. Both check bounds, so the loops above them may run past the
 * picture's edges.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

// Negative sizes become 0. width_ and height_ are declared before pixels_, so they are set when
// its size is computed, and that product is taken in size_t to avoid int overflow.
Image::Image(int width, int height, Colour fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
{
    this->fill(fill);
}

Image Image::atScale(int artWidth, int artHeight, int scale, Colour fill)
{
    scale = std::max(1, scale);
    Image image(artWidth * scale, artHeight * scale, fill);
    // Set after the fill, which counts in pixels and does not depend on the scale.
    image.scale_ = scale;
    return image;
}

Colour Image::pixel(int x, int y) const
{
    if (!contains(x, y))
        return Colour{0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Colour{p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Colour colour)
{
    if (!contains(x, y))
        return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Image::blendPixel(int x, int y, Colour colour, float coverage)
{
    if (!contains(x, y) || coverage <= 0.0f)
        return;
    const float sourceAlpha = std::min(1.0f, coverage) * colour.a / 255.0f;
    if (sourceAlpha <= 0.0f)
        return;
    const Colour below = pixel(x, y);
    const float belowAlpha = below.a / 255.0f;
    const float outAlpha = sourceAlpha + belowAlpha * (1.0f - sourceAlpha);
    auto channel = [&](std::uint8_t source, std::uint8_t destination) {
        // Colours are stored unpremultiplied, hence the division; the early return above keeps
        // outAlpha over zero. Source 200 at alpha 0.25 over an opaque 100 gives 125, and over a
        // fully transparent pixel the source colour stays 200.
        float value = (source * sourceAlpha + destination * belowAlpha * (1.0f - sourceAlpha)) / outAlpha;
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    };
    setPixel(x, y,
             Colour{channel(colour.r, below.r), channel(colour.g, below.g), channel(colour.b, below.b),
                    static_cast<std::uint8_t>(std::lround(outAlpha * 255.0f))});
}

void Image::fill(Colour colour)
{
    fillRect(0, 0, width_, height_, colour);
}

void Image::fillRect(int x, int y, int w, int h, Colour colour)
{
    for (int row = std::max(0, y); row < std::min(height_, y + h); ++row)
        for (int column = std::max(0, x); column < std::min(width_, x + w); ++column)
            setPixel(column, row, colour);
}

void Image::blendImage(const Image& source, int x, int y)
{
    for (int row = 0; row < source.height(); ++row)
        for (int column = 0; column < source.width(); ++column)
            blendPixel(x + column, y + row, source.pixel(column, row));
}

void Image::copyImage(const Image& source, int x, int y)
{
    for (int row = 0; row < source.height(); ++row)
        for (int column = 0; column < source.width(); ++column)
            setPixel(x + column, y + row, source.pixel(column, row));
}

// Areas beyond the source come out transparent black, and the result has scale 1 whatever the
// source's scale.
Image Image::crop(int x, int y, int w, int h) const
{
    Image out(w, h);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            out.setPixel(column, row, pixel(x + column, y + row));
    return out;
}
