/*
 * Describes shapes as functions that return the distance to their edge, and paints them by turning
 * that distance into pixel coverage. The shape builders return closures that own copies of their
 * parameters, so a shape can outlive the call that made it and be wrapped by another one. The
 * paint overloads end in the shader version, which visits the pixels of a box and passes colour
 * and coverage to Image::blendPixel. A box only limits which pixels are visited, so one that is
 * too small cuts its shape off. fillRect and verticalGradient skip coverage and replace pixels
 * outright.
 */
#include "Drawing.h"

#include <algorithm>
#include <cmath>

namespace draw {

namespace {

// Clamps before the cast because a byte would wrap: 300 becomes 255 instead of 44. Halves round
// up, so 127.5 gives 128.
std::uint8_t toByte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

} // namespace

Colour mix(Colour a, Colour b, float t)
{
    // Callers such as the cloud and ridge painters pass positions beyond the blended range and
    // rely on getting an end colour back.
    t = std::clamp(t, 0.0f, 1.0f);
    return Colour{toByte(a.r + (b.r - a.r) * t), toByte(a.g + (b.g - a.g) * t), toByte(a.b + (b.b - a.b) * t),
                  toByte(a.a + (b.a - a.a) * t)};
}

Colour withAlpha(Colour colour, int alpha)
{
    colour.a = toByte(static_cast<float>(alpha));
    return colour;
}

Colour shade(Colour colour, float factor)
{
    // Alpha is left alone, so shading never changes how see-through a colour is. Bright channels
    // saturate: 200 at factor 1.5 stops at 255.
    return Colour{toByte(colour.r * factor), toByte(colour.g * factor), toByte(colour.b * factor), colour.a};
}

Colour hsv(float hue, float saturation, float value, int alpha)
{
    // fmod keeps the sign of its input, so -30 stays -30 here and the next step lifts it to 330.
    hue = std::fmod(hue, 360.0f);
    if (hue < 0)
        hue += 360.0f;
    saturation = std::clamp(saturation, 0.0f, 1.0f);
    value = std::clamp(value, 0.0f, 1.0f);
    // c is the gap between the largest and smallest channel, and x the height of the middle one.
    // Hue 90 at full saturation and value gives h = 1.5 and x = 0.5, so case 1 yields (128, 255,
    // 0).
    const float c = value * saturation;
    const float h = hue / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    // Besides sector 5 this takes h = 6, which arises when a tiny negative hue plus 360 rounds to
    // 360; x is then 0 and the result is red.
    default: r = c; b = x; break;
    }
    const float m = value - c;
    return Colour{toByte((r + m) * 255.0f), toByte((g + m) * 255.0f), toByte((b + m) * 255.0f),
                  toByte(static_cast<float>(alpha))};
}

DistanceField circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

DistanceField ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) {
        const float dx = (x - cx) / rx;
        const float dy = (y - cy) / ry;
        // The scaled length has no unit, so multiplying by the smaller radius turns it back into a
        // distance. It is exact for a circle and otherwise an approximation whose zero line is
        // still the true edge. Both radii must be non-zero.
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
    };
}

DistanceField roundedRect(float x, float y, float w, float h, float radius)
{
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    // The rectangle is shrunk by the radius and grown back by the final subtraction, which rounds
    // the corners. A 20 by 10 rectangle with radius 3 has an inner half size of 7 by 2.
    const float hx = w / 2 - radius;
    const float hy = h / 2 - radius;
    return [=](float px, float py) {
        const float qx = std::fabs(px - cx) - hx;
        const float qy = std::fabs(py - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Only one of the two terms can be non-zero: outside covers points beyond the inner
        // rectangle, the other gives the negative depth of points within it.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

DistanceField polygon(std::vector<Point> points)
{
    return [points = std::move(points)](float px, float py) {
        const std::size_t n = points.size();
        // Fewer than three points enclose nothing, and the huge distance leaves every pixel
        // uncovered.
        if (n < 3)
            return 1e9f;
        float best = 1e30f;
        float sign = 1.0f;
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Point& a = points[i];
            const Point& b = points[j];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = px - a.x, wy = py - a.y;
            const float lengthSquared = ex * ex + ey * ey;
            // Projects the point onto the edge; the clamp makes a corner the nearest spot beyond
            // either end. A repeated point gives an edge of length zero, which must not be divided
            // by.
            const float t = lengthSquared > 0 ? std::clamp((wx * ex + wy * ey) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            const float dx = wx - ex * t, dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            // Each edge that a horizontal ray from the point crosses flips the sign, so an odd
            // number of crossings means inside, whichever way the points wind. Using >= at one end
            // and < at the other keeps a shared corner from counting twice.
            const bool above = py >= a.y;
            const bool below = py < b.y;
            const bool left = ex * wy > ey * wx;
            if ((above && below && left) || (!above && !below && !left))
                sign = -sign;
        }
        return sign * std::sqrt(best);
    };
}

DistanceField capsule(Point a, Point b, float width)
{
    return [=](float px, float py) {
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float wx = px - a.x, wy = py - a.y;
        const float lengthSquared = ex * ex + ey * ey;
        const float t = lengthSquared > 0 ? std::clamp((wx * ex + wy * ey) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        return std::hypot(wx - ex * t, wy - ey * t) - width / 2;
    };
}

DistanceField outline(DistanceField shape, float width)
{
    // Taking the absolute value folds the inside outward. With width 4, a point 1 unit inside the
    // edge gives 1 - 2 = -1 and belongs to the band.
    return [shape = std::move(shape), width](float x, float y) { return std::fabs(shape(x, y)) - width / 2; };
}

Box circleBox(float cx, float cy, float radius)
{
    // The extra unit holds the soft rim, which reaches half a pixel past the edge.
    return Box{static_cast<int>(std::floor(cx - radius - 1)), static_cast<int>(std::floor(cy - radius - 1)),
               static_cast<int>(std::ceil(cx + radius + 1)), static_cast<int>(std::ceil(cy + radius + 1))};
}

Box polygonBox(const std::vector<Point>& points)
{
    // Starts inside out so that the first point sets all four sides.
    Box box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const Point& p : points) {
        box.x0 = std::min(box.x0, static_cast<int>(std::floor(p.x)) - 1);
        box.y0 = std::min(box.y0, static_cast<int>(std::floor(p.y)) - 1);
        box.x1 = std::max(box.x1, static_cast<int>(std::ceil(p.x)) + 1);
        box.y1 = std::max(box.y1, static_cast<int>(std::ceil(p.y)) + 1);
    }
    return box;
}

void paint(Image& image, const Box& box, const DistanceField& shape, const Shader& shader)
{
    const int scale = image.scale();
    const float pixelsPerUnit = static_cast<float>(scale);
    const int x0 = std::max(0, box.x0 * scale), x1 = std::min(image.width(), box.x1 * scale);
    const int y0 = std::max(0, box.y0 * scale), y1 = std::min(image.height(), box.y1 * scale);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float px = (x + 0.5f) / pixelsPerUnit, py = (y + 0.5f) / pixelsPerUnit;
            // Converts the distance to pixels, so the soft edge is one pixel wide at any scale. A
            // centre on the edge gets 0.5; one 0.25 units outside gets 0.25 at scale 1 and 0 at
            // scale 2.
            const float coverage = std::clamp(0.5f - shape(px, py) * pixelsPerUnit, 0.0f, 1.0f);
            if (coverage > 0.0f)
                image.blendPixel(x, y, shader(px, py), coverage);
        }
}

void paint(Image& image, const Box& box, const DistanceField& shape, Colour colour)
{
    paint(image, box, shape, [colour](float, float) { return colour; });
}

void paint(Image& image, const DistanceField& shape, Colour colour)
{
    paint(image, Box{0, 0, image.artWidth(), image.artHeight()}, shape, colour);
}

void fillCircle(Image& image, float cx, float cy, float radius, Colour colour)
{
    paint(image, circleBox(cx, cy, radius), circle(cx, cy, radius), colour);
}

void fillPolygon(Image& image, const std::vector<Point>& points, Colour colour)
{
    paint(image, polygonBox(points), polygon(points), colour);
}

void line(Image& image, Point a, Point b, float width, Colour colour)
{
    const float reach = width / 2 + 1;
    const Box box{static_cast<int>(std::floor(std::min(a.x, b.x) - reach)),
                  static_cast<int>(std::floor(std::min(a.y, b.y) - reach)),
                  static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)),
                  static_cast<int>(std::ceil(std::max(a.y, b.y) + reach))};
    paint(image, box, capsule(a, b, width), colour);
}

void verticalGradient(Image& image, int x, int y, int w, int h, Colour top, Colour bottom)
{
    const int scale = image.scale();
    const int rows = h * scale;
    for (int row = 0; row < rows; ++row) {
        // Dividing by rows - 1 makes the last row reach the bottom colour exactly; a single row
        // would divide by zero and takes the top colour.
        const Colour colour = mix(top, bottom, rows > 1 ? static_cast<float>(row) / (rows - 1) : 0.0f);
        image.fillRect(x * scale, y * scale + row, w * scale, 1, colour);
    }
}

float artCoordinate(const Image& image, int pixel)
{
    // Pixel 7 maps to 7 at scale 1 and to 3.25 at scale 2. This lies half a unit below the
    // coordinates paint hands to shapes.
    return (pixel + 0.5f) / static_cast<float>(image.scale()) - 0.5f;
}

float artEdgeAfter(const Image& image, int pixel)
{
    return (pixel + 1) / static_cast<float>(image.scale());
}

int firstPixelAt(const Image& image, float art)
{
    return static_cast<int>(art * image.scale());
}

void fillRect(Image& image, int x, int y, int w, int h, Colour colour)
{
    const int s = image.scale();
    image.fillRect(x * s, y * s, w * s, h * s, colour);
}

} // namespace draw
