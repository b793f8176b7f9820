// Animals: fourteen creatures drawn from ellipses, polygons and strokes, each
// in a setting of its own. Every background carries scattered detail (grass,
// bubbles, stars, leaves, flowers) and a sideways shift of colour, so that
// the squares of a picture can be told apart.

#include "PictureRecipe.h"

#include "Drawing.h"
#include "Noise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

const int W = kPictureWidth;
const int H = kPictureHeight;
const float kPi = 3.14159265f;

using draw::ellipse;
using draw::fillCircle;
using draw::fillPolygon;
using draw::line;

// The box around an ellipse with a margin of at least two pixels. The casts drop fractions, so the
// right and bottom sides add 3 where the others subtract 2. For cx 200 and rx 80 it runs from 118
// to 283.
Box boxAround(float cx, float cy, float rx, float ry)
{
    return Box{static_cast<int>(cx - rx - 2), static_cast<int>(cy - ry - 2), static_cast<int>(cx + rx + 3),
               static_cast<int>(cy + ry + 3)};
}

void oval(Image& image, float cx, float cy, float rx, float ry, Colour colour)
{
    draw::paint(image, boxAround(cx, cy, rx, ry), ellipse(cx, cy, rx, ry), colour);
}

/// An oval lit from the top left: colour in the light, shaded below right.
void roundBody(Image& image, float cx, float cy, float rx, float ry, Colour colour)
{
    draw::paint(image, boxAround(cx, cy, rx, ry), ellipse(cx, cy, rx, ry), [=](float x, float y) {
        // t runs along the diagonal: 0.5 at the centre, 0 at the leftmost and topmost points, 1 at
        // the rightmost and lowest. Between those points the rim goes beyond 0..1, which the clamp
        // catches.
        const float t = std::clamp(((x - cx) / rx + (y - cy) / ry) * 0.5f + 0.5f, 0.0f, 1.0f);
        return draw::mix(draw::shade(colour, 1.18f), draw::shade(colour, 0.72f), t);
    });
}

/// The ground of a picture: a vertical gradient from top to bottom that leans
/// toward side on the right, textured with noise.
void setting(Image& image, std::uint64_t seed, Colour top, Colour bottom, Colour side)
{
    const Noise noise(seed);
    // This writes every pixel of the picture, so it has to run before anything else is drawn. The
    // colour depends on x and y, which are measured against W and H, while px and py address the
    // pixel to set.
    draw::forEachPixel(image, 0, 0, W, H, [&](int px, int py, float x, float y) {
        // Noise of 0.5 leaves a shading factor of 1; noise of 0.7 gives 1.12 and 0.3 gives 0.88.
        const float grain = (noise.fractal(x * 0.05f, y * 0.05f, 5) - 0.5f) * 0.6f;
        // The share of side grows from nothing at the left edge to a half at the right, so it is a
        // quarter in the middle of the picture. The gradient from top to bottom therefore stays
        // visible everywhere.
        const Colour base = draw::mix(draw::mix(top, bottom, y / H), side, 0.5f * x / W);
        image.setPixel(px, py, draw::shade(base, 1.0f + grain));
    });
}

// Blades are rooted at random heights between from and the bottom edge. Each tip is 6 to 16 above
// its root and up to 6 to either side, so the grass can rise 16 above from.
void grass(Image& image, Random& random, float from, Colour colour, int blades)
{
    for (int i = 0; i < blades; ++i) {
        const float x = static_cast<float>(random.range(0, W));
        const float y = static_cast<float>(random.range(from, H));
        const float lean = static_cast<float>(random.range(-6, 6));
        line(image, {x, y}, {x + lean, y - static_cast<float>(random.range(6, 16))}, 1.4f,
             draw::shade(colour, static_cast<float>(random.range(0.7, 1.3))));
    }
}

void flowers(Image& image, Random& random, float from, int count)
{
    for (int i = 0; i < count; ++i) {
        // A flower reaches 4 + 3 = 7 from its centre, so the margin of 8 keeps it clear of the
        // left and right edges.
        const float x = static_cast<float>(random.range(8, W - 8));
        const float y = static_cast<float>(random.range(from, H - 6));
        const Colour petal = draw::hsv(static_cast<float>(random.range(0, 360)), 0.6f, 1.0f);
        // Five petals sit 72 degrees apart. Their centres are about 4.7 from each other, less than
        // two radii of 3, so neighbours overlap into a closed ring.
        for (int p = 0; p < 5; ++p) {
            const float a = p * 2 * kPi / 5;
            fillCircle(image, x + 4 * std::cos(a), y + 4 * std::sin(a), 3, petal);
        }
        // Painted after the petals: they stop 1 short of the middle, and this disc of radius 2.2
        // covers the hole and their inner ends.
        fillCircle(image, x, y, 2.2f, Colour{250, 210, 60});
    }
}

void bubbles(Image& image, Random& random, int count)
{
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(random.range(0, W));
        const float y = static_cast<float>(random.range(0, H));
        const float r = static_cast<float>(random.range(2, 7));
        // The box is built for a radius one larger than the circle to leave room for the width of
        // the outline. The colour is partly transparent, so the setting shows through the ring.
        draw::paint(image, draw::circleBox(x, y, r + 1), draw::outline(draw::circle(x, y, r), 1.2f),
                    Colour{230, 250, 255, 170});
    }
}

// Stars are scattered over the full width but only from the top edge down to the height given by
// below.
void stars(Image& image, Random& random, int count, float below)
{
    for (int i = 0; i < count; ++i)
        fillCircle(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(0, below)),
                   static_cast<float>(random.range(0.6, 1.8)), Colour{255, 250, 220, 220});
}

void leaves(Image& image, Random& random, int count, float hue)
{
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(random.range(0, W));
        const float y = static_cast<float>(random.range(0, H));
        // The hue strays up to 25 to either side of the given one. A base of 25, the lowest used
        // here, can go down to 0; a smaller one could turn negative.
        const Colour leaf = draw::hsv(hue + static_cast<float>(random.range(-25, 25)), 0.7f, 0.8f, 220);
        oval(image, x, y, static_cast<float>(random.range(5, 10)), static_cast<float>(random.range(3, 5)), leaf);
    }
}

// All parts scale with r, and the order white, pupil, highlight matters because each covers the
// one before. For r = 10 the pupil has radius 5.5 and sits 2 right and 1 down, still inside the
// white. The highlight lies across its upper left rim. The offsets are not mirrored, so a pair of
// eyes looks the same way.
void eye(Image& image, float x, float y, float r)
{
    fillCircle(image, x, y, r, Colour{250, 250, 245});
    fillCircle(image, x + r * 0.2f, y + r * 0.1f, r * 0.55f, Colour{20, 20, 30});
    fillCircle(image, x - r * 0.1f, y - r * 0.25f, r * 0.2f, Colour{255, 255, 255});
}

// Like the other painters here, this works from back to front: setting, scattered detail, body,
// then the features on top. Later calls cover earlier ones, so moving a line changes what is
// hidden. The random seed is a constant and the number of draws does not depend on scale, so the
// detail keeps its layout at any scale.
Image cat(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 501, Colour{250, 214, 170}, Colour{200, 120, 90}, Colour{240, 170, 190});
    Random random(1501);
    leaves(image, random, 30, 30);
    const Colour fur{232, 140, 48};
    roundBody(image, 200, 205, 80, 70, fur);
    line(image, {270, 240}, {330, 180}, 14, fur);
    roundBody(image, 200, 120, 58, 50, fur);
    // The ears mirror each other about x = 200: 150, 160 and 190 on the left match 250, 240 and
    // 210 on the right. The smaller pink triangles must follow them to show.
    fillPolygon(image, {{150, 95}, {160, 45}, {190, 80}}, fur);
    fillPolygon(image, {{250, 95}, {240, 45}, {210, 80}}, fur);
    fillPolygon(image, {{158, 88}, {163, 58}, {182, 80}}, Colour{250, 180, 170});
    fillPolygon(image, {{242, 88}, {237, 58}, {218, 80}}, Colour{250, 180, 170});
    // s is the side: -1 gives the left half of the face and 1 the right, so the eyes land at x 178
    // and 222. The other painters use the same device for paired parts.
    for (float s : {-1.0f, 1.0f}) {
        eye(image, 200 + s * 22, 112, 10);
        // k spreads the whiskers: their inner ends lie within 4.8 of each other in height, their
        // outer ends within 12, so they fan out from the muzzle.
        for (float k : {-6.0f, 0.0f, 6.0f})
            line(image, {200 + s * 14, 138 + k * 0.4f}, {200 + s * 55, 132 + k}, 1.2f, Colour{70, 40, 20});
    }
    fillPolygon(image, {{194, 130}, {206, 130}, {200, 137}}, Colour{220, 90, 110});
    for (float x : {150.0f, 180.0f, 220.0f, 250.0f})
        line(image, {x, 160}, {x + 8, 200}, 5, draw::shade(fur, 0.7f));
    return image;
}

Image owl(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 502, Colour{14, 20, 52}, Colour{40, 44, 96}, Colour{70, 30, 90});
    Random random(1502);
    stars(image, random, 120, 300);
    // The moon comes after the stars, so it covers those that fall behind it.
    fillCircle(image, 330, 60, 30, Colour{250, 244, 210});
    // The branch is painted before the bird, which therefore sits in front of it.
    line(image, {0, 250}, {400, 232}, 16, Colour{90, 60, 36});
    const Colour feather{150, 110, 70};
    roundBody(image, 200, 170, 62, 78, feather);
    oval(image, 200, 190, 40, 50, Colour{222, 196, 150});
    // Twenty small triangles pointing down form the breast pattern. Columns are 14 apart around x
    // = 200 (172 to 228) and rows 16 apart, so triangles 10 wide and 8 high never touch.
    for (int row = 0; row < 4; ++row)
        for (int col = -2; col <= 2; ++col)
            fillPolygon(image, {{200.0f + col * 14 - 5, 160.0f + row * 16}, {200.0f + col * 14 + 5, 160.0f + row * 16},
                                {200.0f + col * 14, 168.0f + row * 16}},
                        Colour{150, 120, 80});
    fillPolygon(image, {{150, 110}, {160, 80}, {178, 104}}, feather);
    fillPolygon(image, {{250, 110}, {240, 80}, {222, 104}}, feather);
    for (float s : {-1.0f, 1.0f}) {
        // Three discs on one centre, from large to small, since each must leave a ring of the
        // previous one. The owl gets its amber iris this way instead of through eye().
        fillCircle(image, 200 + s * 24, 125, 20, Colour{240, 230, 200});
        fillCircle(image, 200 + s * 24, 125, 12, Colour{240, 170, 30});
        fillCircle(image, 200 + s * 24, 125, 6, Colour{15, 15, 20});
    }
    fillPolygon(image, {{194, 140}, {206, 140}, {200, 154}}, Colour{230, 160, 40});
    // Three toes per foot spread from one point at y 240 to 5 either side at y 250. They come last
    // so that they lie over both the body and the branch.
    for (float x : {180.0f, 220.0f})
        for (float k : {-5.0f, 0.0f, 5.0f})
            line(image, {x, 240}, {x + k, 250}, 3, Colour{230, 160, 40});
    return image;
}

Image goldfish(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 503, Colour{60, 170, 210}, Colour{16, 60, 120}, Colour{40, 140, 160});
    Random random(1503);
    bubbles(image, random, 40);
    // The weeds are computed from i, without random numbers. Their tops cycle through heights 220,
    // 200 and 180, and the sine sways them by up to 10 to either side.
    for (int i = 0; i < 9; ++i) {
        const float x = 20.0f + i * 45;
        line(image, {x, 300}, {x + 10 * std::sin(i * 1.3f), 220 - 20.0f * (i % 3)}, 5, Colour{40, 140, 70});
    }
    const Colour scales{250, 130, 30};
    // The tail is painted before the body so that its root at x 250 disappears under the body,
    // which reaches to x 270.
    fillPolygon(image, {{250, 150}, {330, 95}, {315, 150}, {330, 205}}, draw::shade(scales, 0.9f));
    roundBody(image, 190, 150, 80, 50, scales);
    fillPolygon(image, {{170, 105}, {210, 70}, {225, 108}}, draw::shade(scales, 1.1f));
    fillPolygon(image, {{180, 190}, {200, 225}, {215, 192}}, draw::shade(scales, 1.1f));
    // The scales are rings of radius 12 placed 18 apart, so each overlaps the next by 6.
    for (int i = 0; i < 5; ++i)
        draw::paint(image, draw::circleBox(170.0f + i * 18, 150, 14),
                    draw::outline(draw::circle(170.0f + i * 18, 150, 12), 1.0f), Colour{200, 90, 20, 200});
    eye(image, 135, 140, 11);
    line(image, {112, 160}, {122, 164}, 2, Colour{120, 40, 20});
    return image;
}

Image butterfly(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 504, Colour{170, 220, 250}, Colour{110, 190, 90}, Colour{220, 230, 150});
    Random random(1504);
    grass(image, random, 200, Colour{60, 140, 50}, 400);
    flowers(image, random, 210, 20);
    const Colour upper{110, 60, 200}, lower{60, 150, 220};
    // Each side gets a large upper wing first and then the lower wing over it, with a spot on
    // each. The antenna and its knob follow the same mirroring.
    for (float s : {-1.0f, 1.0f}) {
        roundBody(image, 200 + s * 62, 100, 58, 48, upper);
        roundBody(image, 200 + s * 48, 170, 40, 36, lower);
        fillCircle(image, 200 + s * 72, 92, 14, Colour{250, 220, 80});
        fillCircle(image, 200 + s * 52, 175, 9, Colour{250, 250, 250});
        line(image, {200, 70}, {200 + s * 30, 28}, 2, Colour{40, 30, 30});
        fillCircle(image, 200 + s * 30, 28, 4, Colour{40, 30, 30});
    }
    // The body is painted last to close the gap between the upper wings, whose inner ends stop 4
    // short of x = 200 on each side.
    oval(image, 200, 135, 9, 60, Colour{50, 36, 40});
    return image;
}

Image ladybird(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 505, Colour{200, 240, 160}, Colour{60, 130, 60}, Colour{150, 200, 90});
    Random random(1505);
    leaves(image, random, 60, 110);
    // The large leaf the beetle sits on: the ellipse spans x 25 to 375 and y 55 to 255, and the
    // box given by hand leaves a margin around it.
    draw::paint(image, Box{20, 40, 380, 270}, ellipse(200, 155, 175, 100), Colour{70, 160, 60});
    line(image, {30, 155}, {370, 155}, 3, Colour{40, 100, 40});
    for (int i = 0; i < 6; ++i) {
        const float x = 70.0f + i * 50;
        // Veins start on the midrib at y 155 and alternate: even ones end at y 100, odd ones at
        // 210, both 55 away.
        line(image, {x, 155}, {x + 30, 100 + (i % 2) * 110.0f}, 2, Colour{50, 120, 45});
    }
    roundBody(image, 210, 160, 80, 66, Colour{220, 30, 30});
    // The head overlaps the body, whose left edge is at x 130, and is painted after it to lie on
    // top.
    oval(image, 130, 160, 34, 30, Colour{25, 25, 30});
    line(image, {210, 96}, {210, 226}, 3, Colour{25, 25, 30});
    for (const Point p : {Point{180, 130}, Point{240, 130}, Point{170, 180}, Point{250, 180}, Point{210, 205},
                          Point{195, 155}, Point{228, 158}})
        fillCircle(image, p.x, p.y, 9, Colour{25, 25, 30});
    // The beetle is seen from above facing left, so here s mirrors the eyes in y instead of x.
    for (float s : {-1.0f, 1.0f})
        fillCircle(image, 118, 160 + s * 12, 5, Colour{250, 250, 250});
    return image;
}

Image penguin(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 506, Colour{120, 170, 220}, Colour{190, 210, 230}, Colour{170, 180, 230});
    Random random(1506);
    // Each peak takes two random values, one for its position and one for its height. The sides
    // are 60 and 70 wide, which makes the peaks slightly lopsided.
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(random.range(0, W));
        fillPolygon(image, {{x - 60, 230}, {x, static_cast<float>(random.range(120, 180))}, {x + 70, 230}},
                    Colour{210, 230, 245});
    }
    // The ice follows the peaks, so around the middle of the picture it covers their bases at y
    // 230.
    draw::paint(image, Box{0, 225, W, H}, ellipse(200, 300, 320, 80), Colour{206, 222, 238});
    // The snow is scattered before the bird is painted, so no flake lies over the penguin.
    for (int i = 0; i < 160; ++i)
        fillCircle(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(0, H)),
                   static_cast<float>(random.range(1.5, 3.5)), Colour{250, 252, 255, 200});
    roundBody(image, 200, 170, 60, 90, Colour{30, 34, 48});
    oval(image, 200, 185, 40, 70, Colour{245, 245, 240});
    roundBody(image, 200, 95, 40, 36, Colour{30, 34, 48});
    for (float s : {-1.0f, 1.0f}) {
        // Eyes, flippers and feet come after body and head. The feet are centred at y 262, just
        // below the body's end at 260, so their upper parts overlap it.
        eye(image, 200 + s * 15, 90, 7);
        fillPolygon(image, {{200 + s * 52, 130}, {200 + s * 80, 210}, {200 + s * 55, 200}}, Colour{30, 34, 48});
        oval(image, 200 + s * 22, 262, 18, 7, Colour{240, 150, 40});
    }
    fillPolygon(image, {{190, 104}, {210, 104}, {200, 120}}, Colour{240, 150, 40});
    return image;
}

Image frog(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 507, Colour{30, 110, 110}, Colour{10, 60, 70}, Colour{40, 120, 90});
    Random random(1507);
    // Small lily pads go in before the bubbles and the large pad, so either of these may cover
    // them.
    for (int i = 0; i < 7; ++i)
        oval(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(20, 280)),
             static_cast<float>(random.range(25, 45)), static_cast<float>(random.range(12, 20)),
             Colour{60, 150, 70, 220});
    bubbles(image, random, 15);
    oval(image, 200, 215, 140, 50, Colour{80, 170, 70});
    // The notch in the large pad is painted over it rather than cut out. Its colour equals the
    // bottom colour passed to setting() above, so the two must change together.
    fillPolygon(image, {{200, 215}, {330, 190}, {320, 225}}, Colour{10, 60, 70});
    const Colour skin{110, 200, 70};
    roundBody(image, 200, 170, 80, 55, skin);
    for (float s : {-1.0f, 1.0f}) {
        // A bulge of skin is painted over the top of the head first and the eye then goes on it,
        // leaving a rim of skin around the eye.
        roundBody(image, 200 + s * 40, 115, 22, 22, skin);
        eye(image, 200 + s * 40, 113, 13);
        oval(image, 200 + s * 75, 215, 30, 12, draw::shade(skin, 0.8f));
        // The toes lie close together: their centres differ by only 6 in x and 4 in y, so the
        // discs of radius 5 merge into one webbed foot.
        for (float k : {-10.0f, 0.0f, 10.0f})
            fillCircle(image, 200 + s * (100 + k * 0.3f), 222 + k * 0.2f, 5, draw::shade(skin, 0.9f));
    }
    line(image, {160, 175}, {240, 175}, 3, Colour{40, 90, 30});
    for (const Point p : {Point{170, 150}, Point{225, 145}, Point{200, 200}})
        fillCircle(image, p.x, p.y, 6, Colour{70, 150, 50});
    return image;
}

Image turtle(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 508, Colour{40, 150, 200}, Colour{10, 40, 100}, Colour{20, 110, 150});
    Random random(1508);
    bubbles(image, random, 30);
    for (int i = 0; i < 20; ++i)
        fillCircle(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(260, H)),
                   static_cast<float>(random.range(6, 14)), Colour{220, 200, 150});
    const Colour skin{120, 170, 90};
    // The two signs give the four corners, so the flippers are centred at x 120 and 280 and at y
    // 100 and 200. They and the head come before the shell, which hides their inner ends.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            oval(image, 200 + sx * 80, 150 + sy * 50, 34, 14, skin);
    roundBody(image, 305, 140, 32, 24, skin);
    // The eye can be painted before the shell because its left edge at x 312 is clear of the
    // shell's right end at 295.
    eye(image, 318, 132, 6);
    roundBody(image, 200, 150, 95, 68, Colour{110, 80, 40});
    // Centres of the shell's rings. The closest are about 45 apart, more than two radii of 19, so
    // the rings stay separate.
    const float cells[][2] = {{200, 150}, {160, 125}, {240, 125}, {160, 175}, {240, 175}, {200, 105}, {200, 195}};
    for (const auto& c : cells)
        draw::paint(image, draw::circleBox(c[0], c[1], 22), draw::outline(draw::circle(c[0], c[1], 19), 2.0f),
                    Colour{200, 170, 90});
    return image;
}

Image bee(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 509, Colour{255, 240, 170}, Colour{240, 160, 60}, Colour{250, 200, 120});
    Random random(1509);
    // Fourteen clusters of honeycomb: i % 7 is the column and i / 7, an integer division, the row,
    // at y 40 or 260. Each has six rings of radius 12 at distance 14 from its centre, so
    // neighbouring rings cross.
    for (int i = 0; i < 14; ++i) {
        const float x = 20.0f + (i % 7) * 58;
        const float y = 40.0f + (i / 7) * 220;
        for (int k = 0; k < 6; ++k) {
            const float a = k * kPi / 3;
            draw::paint(image, draw::circleBox(x + 14 * std::cos(a), y + 14 * std::sin(a), 15),
                        draw::outline(draw::circle(x + 14 * std::cos(a), y + 14 * std::sin(a), 12), 1.5f),
                        Colour{200, 130, 30, 150});
        }
    }
    flowers(image, random, 20, 12);
    // The wings are partly transparent and overlap each other. They are painted before the body,
    // which hides their lower edges.
    for (float s : {-1.0f, 1.0f})
        oval(image, 190 + s * 10, 100, 40, 26, Colour{230, 245, 255, 200});
    roundBody(image, 200, 160, 90, 55, Colour{250, 200, 30});
    // Each stripe is the body's own ellipse painted within a box 24 wide, so its ends follow the
    // body's curve. The ellipse must keep the same numbers as the roundBody call above.
    for (float x : {165.0f, 205.0f, 245.0f})
        draw::paint(image, Box{static_cast<int>(x) - 12, 100, static_cast<int>(x) + 12, 220},
                    ellipse(200, 160, 90, 55), Colour{30, 24, 20});
    roundBody(image, 115, 150, 34, 32, Colour{40, 32, 26});
    eye(image, 105, 142, 8);
    fillPolygon(image, {{288, 156}, {312, 162}, {288, 168}}, Colour{30, 24, 20});
    return image;
}

Image snail(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 510, Colour{190, 230, 210}, Colour{90, 150, 80}, Colour{170, 210, 140});
    Random random(1510);
    grass(image, random, 180, Colour{50, 120, 50}, 500);
    leaves(image, random, 25, 90);
    const Colour body{200, 170, 130};
    oval(image, 200, 235, 130, 20, body);
    // The feelers start inside the foot, at y 230, and lean slightly to the left; their round tips
    // are painted after them.
    line(image, {90, 230}, {70, 170}, 10, body);
    line(image, {100, 230}, {100, 172}, 10, body);
    fillCircle(image, 70, 170, 6, Colour{40, 30, 30});
    fillCircle(image, 100, 172, 6, Colour{40, 30, 30});
    roundBody(image, 220, 160, 85, 80, Colour{170, 90, 50});
    // The spiral is a chain of 60 dots, so turn counts dots, not revolutions: 59 steps of 0.25
    // radians make about 2.3 revolutions. Dividing by 64 keeps the radius above zero, from 75 down
    // to about 5.9. The dots are some 19 apart at the rim and run together near the middle.
    for (int turn = 0; turn < 60; ++turn) {
        const float a = turn * 0.25f;
        const float r = 75.0f * (1.0f - turn / 64.0f);
        fillCircle(image, 220 + r * std::cos(a), 160 + r * std::sin(a), 3.0f, Colour{240, 200, 140});
    }
    return image;
}

Image parrot(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 511, Colour{40, 120, 60}, Colour{10, 50, 30}, Colour{60, 140, 50});
    Random random(1511);
    leaves(image, random, 90, 120);
    // The branch is painted before the bird, so body and tail pass in front of it.
    line(image, {0, 240}, {400, 260}, 14, Colour{100, 70, 40});
    roundBody(image, 200, 160, 55, 80, Colour{220, 40, 40});
    fillPolygon(image, {{180, 220}, {220, 220}, {215, 300}, {185, 300}}, Colour{40, 90, 220});
    for (float s : {-1.0f, 1.0f})
        fillPolygon(image, {{200 + s * 45, 120}, {200 + s * 70, 200}, {200 + s * 30, 210}}, Colour{250, 200, 40});
    roundBody(image, 200, 90, 42, 38, Colour{230, 50, 40});
    oval(image, 178, 92, 16, 14, Colour{250, 250, 245});
    eye(image, 178, 92, 6);
    fillPolygon(image, {{212, 82}, {250, 98}, {225, 120}, {215, 104}}, Colour{240, 230, 200});
    // The legs are painted after the tail because they cross it. They end at y 250, close to the
    // middle of the branch at these positions.
    for (float x : {185.0f, 215.0f})
        line(image, {x, 235}, {x, 250}, 4, Colour{60, 60, 60});
    return image;
}

Image whale(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 512, Colour{120, 190, 240}, Colour{20, 50, 120}, Colour{90, 150, 210});
    Random random(1512);
    for (int i = 0; i < 5; ++i)
        oval(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(10, 60)),
             static_cast<float>(random.range(30, 60)), 12, Colour{250, 250, 255, 200});
    // Rows of short wave strokes, 12 apart. y / 12 goes up by one per row (9, 10, 11 for y 110,
    // 122, 134), so every other row starts 20 further right and the strokes are staggered like
    // bricks.
    for (int y = 110; y < H; y += 12)
        for (int x = (y / 12) % 2 * 20; x < W; x += 40)
            line(image, {static_cast<float>(x), static_cast<float>(y)}, {x + 18.0f, y - 3.0f}, 1.5f,
                 Colour{200, 230, 255, 120});
    const Colour back{50, 80, 140};
    roundBody(image, 190, 180, 140, 60, back);
    // The pale belly ellipse reaches up to y 160, but its box starts at 180, which gives the belly
    // a straight upper edge.
    draw::paint(image, Box{50, 180, 330, 245}, ellipse(190, 200, 125, 40), Colour{210, 220, 235});
    // The fluke's first corner at x 320 lies inside the body, so the two join without a gap.
    fillPolygon(image, {{320, 170}, {380, 120}, {370, 170}, {390, 215}}, back);
    eye(image, 100, 175, 7);
    line(image, {70, 200}, {150, 206}, 2, Colour{30, 40, 70});
    // The spout is three strokes from one point above the back, ending at x 146, 170 and 194.
    for (float k : {-1.0f, 0.0f, 1.0f})
        line(image, {170, 115}, {170 + k * 24, 60}, 4, Colour{230, 245, 255, 220});
    return image;
}

Image hedgehog(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 513, Colour{240, 190, 110}, Colour{150, 80, 40}, Colour{220, 140, 80});
    Random random(1513);
    leaves(image, random, 110, 25);
    for (int i = 0; i < 160; ++i) {
        // With y pointing down, negative angles point up, so the quills cover the upper half and,
        // through 0.15, a little below the horizontal on the right.
        const float a = static_cast<float>(random.range(-kPi, 0.15));
        const float r = static_cast<float>(random.range(40, 80));
        const float x = 220 + r * std::cos(a) * 1.3f;
        const float y = 190 + r * std::sin(a);
        // Each quill starts halfway between the centre (220, 190) and its tip. Straight up with r
        // = 80 it runs from y 150 to 110. The body painted next starts at y 145 and hides the
        // roots, and the shortest quills there entirely.
        line(image, {220 + (x - 220) * 0.5f, 190 + (y - 190) * 0.5f}, {x, y}, 2.4f,
             draw::shade(Colour{90, 60, 40}, static_cast<float>(random.range(0.7, 1.3))));
    }
    roundBody(image, 220, 200, 95, 55, Colour{110, 75, 50});
    roundBody(image, 120, 210, 48, 36, Colour{220, 180, 140});
    fillCircle(image, 75, 212, 7, Colour{30, 20, 20});
    eye(image, 110, 200, 6);
    for (float x : {140.0f, 200.0f, 260.0f})
        oval(image, x, 255, 12, 7, Colour{90, 60, 40});
    fillCircle(image, 330, 120, 16, Colour{200, 30, 40});
    line(image, {330, 104}, {334, 92}, 3, Colour{80, 50, 20});
    return image;
}

Image fox(int scale)
{
    Image image = Image::atScale(W, H, scale);
    setting(image, 514, Colour{150, 180, 220}, Colour{120, 150, 190}, Colour{180, 170, 220});
    Random random(1514);
    // The firs are evenly spaced, 52 apart, with tops cycling through y 70, 95 and 120. The snow
    // painted below covers the lower ends of trunks near the middle.
    for (int i = 0; i < 8; ++i) {
        const float x = 20.0f + i * 52;
        fillPolygon(image, {{x - 22, 210}, {x, 70.0f + (i % 3) * 25}, {x + 22, 210}}, Colour{40, 90, 70});
        line(image, {x, 210}, {x, 230}, 6, Colour{90, 60, 40});
    }
    draw::paint(image, Box{0, 220, W, H}, ellipse(200, 330, 330, 110), Colour{204, 214, 232});
    for (int i = 0; i < 220; ++i)
        fillCircle(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(0, H)),
                   static_cast<float>(random.range(1.2, 3.2)), Colour{250, 252, 255, 230});
    const Colour fur{220, 100, 30};
    // The tail comes before the body, which covers its root; the white disc reaches past the end
    // of the stroke to form the tip.
    line(image, {260, 240}, {350, 200}, 30, fur);
    fillCircle(image, 360, 195, 16, Colour{250, 250, 250});
    roundBody(image, 210, 220, 70, 45, fur);
    // The head is centred on x = 150 rather than 200, so ears, muzzle and eyes below mirror about
    // 150.
    roundBody(image, 150, 160, 48, 40, fur);
    fillPolygon(image, {{110, 140}, {118, 95}, {140, 128}}, fur);
    fillPolygon(image, {{190, 140}, {182, 95}, {160, 128}}, fur);
    // The fourth corner at y 175 lies below the line between the outer ones at 165, so the muzzle
    // patch dips in the middle.
    fillPolygon(image, {{115, 165}, {150, 200}, {185, 165}, {150, 175}}, Colour{250, 245, 240});
    fillCircle(image, 150, 198, 6, Colour{30, 20, 20});
    eye(image, 134, 152, 6);
    eye(image, 166, 152, 6);
    return image;
}

} // namespace

// Pairs each title with its painter and wraps both in a recipe. Nothing is painted here; the work
// happens when a recipe's function is called with a scale.
std::vector<PictureRecipe> animalPictures()
{
    const struct {
        const char* title;
        Image (*paint)(int scale);
    } animals[] = {{"SleepyCat", cat},         {"NightOwl", owl},
                   {"Goldfish", goldfish},     {"MeadowButterfly", butterfly},
                   {"Ladybird", ladybird},     {"IcePenguin", penguin},
                   {"PondFrog", frog},         {"SeaTurtle", turtle},
                   {"BusyBee", bee},           {"GardenSnail", snail},
                   {"JungleParrot", parrot},   {"BlueWhale", whale},
                   {"AutumnHedgehog", hedgehog}, {"SnowFox", fox}};
    std::vector<PictureRecipe> recipes;
    std::uint64_t seed = 7001;
    // seed++ runs once per animal while the recipe is built, so the table's order assigns 7001 to
    // 7014. Inserting an animal in the middle gives all later ones another seed; adding it at the
    // end leaves them alone. Painter and seed are captured by value because the table and the
    // counter are gone once this function returns.
    for (const auto& animal : animals)
        recipes.push_back({animal.title, [paint = animal.paint, seed = seed++](int scale) {
                               Image image = paint(scale);
                               // Applied to the finished picture, so it can affect the animal as
                               // well as its setting.
                               atmosphere(image, seed, 0.22f);
                               return image;
                           }});
    return recipes;
}
