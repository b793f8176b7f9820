#pragma once

#include "Image.h"

#include <algorithm>
#include <functional>
#include <vector>

struct Point {
    float x = 0;
    float y = 0;
};

/// Signed distance in pixels from a point to a shape's edge: negative inside.
using DistanceField = std::function<float(float x, float y)>;
/// The colour of a shape at a point; lets shapes carry gradients.
using Shader = std::function<Colour(float x, float y)>;

/// Box [x0, x1) × [y0, y1) in art units to which a shape is confined.
struct Box {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

namespace draw {

Colour mix(Colour a, Colour b, float t);
Colour withAlpha(Colour colour, int alpha);
/// Multiplies the colour channels by factor (below 1 darkens, above lightens).
Colour shade(Colour colour, float factor);
/// Hue in degrees, saturation and value in 0..1.
Colour hsv(float hue, float saturation, float value, int alpha = 255);

DistanceField circle(float cx, float cy, float radius);
DistanceField ellipse(float cx, float cy, float rx, float ry);
DistanceField roundedRect(float x, float y, float w, float h, float radius);
DistanceField polygon(std::vector<Point> points);
/// A line of the given width with round ends.
DistanceField capsule(Point a, Point b, float width);
/// The band of the given width centred on the shape's edge.
DistanceField outline(DistanceField shape, float width);

Box circleBox(float cx, float cy, float radius);
Box polygonBox(const std::vector<Point>& points);

/// Paints the inside of the shape within box, antialiased over one pixel,
/// composed over what is already there. Shapes, shaders and boxes work in
/// art units, drawn at the picture's scale; at scale 1 an art unit is a
/// pixel and pixel centres are at +0.5.
void paint(Image& image, const Box& box, const DistanceField& shape, const Shader& shader);
void paint(Image& image, const Box& box, const DistanceField& shape, Colour colour);
/// The whole picture as the box.
void paint(Image& image, const DistanceField& shape, Colour colour);

void fillCircle(Image& image, float cx, float cy, float radius, Colour colour);
void fillPolygon(Image& image, const std::vector<Point>& points, Colour colour);
void line(Image& image, Point a, Point b, float width, Colour colour);
/// Top-to-bottom blend from top to bottom colour over the rectangle (in art
/// units), replacing its pixels.
void verticalGradient(Image& image, int x, int y, int w, int h, Colour top, Colour bottom);
/// The art coordinate of a pixel column or row, for art that visits every
/// pixel: the pixel's own index at scale 1, the centre of the pixel's span
/// at larger scales.
float artCoordinate(const Image& image, int pixel);
/// The art coordinate of the far edge of a pixel column or row: pixel + 1
/// at scale 1.
float artEdgeAfter(const Image& image, int pixel);
/// The first pixel column or row whose art coordinate is at or after art
/// (rounded toward zero, as an int cast of art is at scale 1).
int firstPixelAt(const Image& image, float art);
/// Calls visit(px, py, x, y) for every pixel of the art area [x0, x1) ×
/// [y0, y1), with (x, y) the pixel's art coordinates.
template <class Visit>
void forEachPixel(Image& image, int x0, int y0, int x1, int y1, Visit visit)
{
    const int s = image.scale();
    for (int py = std::max(0, y0 * s); py < std::min(image.height(), y1 * s); ++py)
        for (int px = std::max(0, x0 * s); px < std::min(image.width(), x1 * s); ++px)
            visit(px, py, artCoordinate(image, px), artCoordinate(image, py));
}
/// Image::fillRect with the rectangle in art units.
void fillRect(Image& image, int x, int y, int w, int h, Colour colour);

} // namespace draw
