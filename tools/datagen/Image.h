#pragma once

#include <cstdint>
#include <vector>

/// An 8-bit-per-channel colour with straight (not premultiplied) alpha.
struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Colour& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Colour& other) const { return !(*this == other); }
};

/// An RGBA picture in memory, rows top to bottom. Writes outside the picture
/// are ignored, so drawing code need not clip.
///
/// A picture has a scale: the pixels it has per unit of the art drawn on it.
/// The draw:: operations take art units and draw at the picture's scale, so
/// art drawn on a picture of scale N has N times the detail; the pixel
/// operations of this class take pixels.
class Image {
public:
    Image() = default;
    Image(int width, int height, Colour fill = Colour{0, 0, 0, 0});
    /// A picture of artWidth x artHeight art units at scale (1 or more)
    /// pixels per unit: artWidth * scale x artHeight * scale pixels.
    static Image atScale(int artWidth, int artHeight, int scale, Colour fill = Colour{0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    /// The size in art units.
    int artWidth() const { return width_ / scale_; }
    int artHeight() const { return height_ / scale_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    /// Transparent black outside the picture.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour colour);
    /// Composes colour over the pixel ("source over"); coverage in 0..1 scales
    /// the colour's alpha, as an antialiased edge does.
    void blendPixel(int x, int y, Colour colour, float coverage = 1.0f);

    void fill(Colour colour);
    void fillRect(int x, int y, int w, int h, Colour colour);
    /// Composes the whole of source over this picture with its top-left corner at (x, y).
    void blendImage(const Image& source, int x, int y);
    /// Copies source's pixels unchanged, alpha included.
    void copyImage(const Image& source, int x, int y);
    Image crop(int x, int y, int w, int h) const;

    /// Row-major RGBA bytes, 4 per pixel.
    const std::vector<std::uint8_t>& bytes() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    int scale_ = 1;
    std::vector<std::uint8_t> pixels_;
};
