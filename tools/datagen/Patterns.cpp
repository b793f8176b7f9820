// Geometric patterns. Repeating motifs alone would make equal squares, so
// every pattern also varies its colours across the picture and jitters its
// cells.

#include "PictureRecipe.h"

#include "Drawing.h"
#include "Noise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Patterns are laid out in these art units; scale only sets how many pixels cover one unit.
const int W = kPictureWidth;
const int H = kPictureHeight;
const float kPi = 3.14159265f;

/// Smooth rainbow-like palette: t in 0..1 wraps around.
Colour cosinePalette(float t, float phaseR, float phaseG, float phaseB)
{
    // Maps a cosine from -1..1 to 0..255: t + phase of 0 gives 255 and 0.5 gives 0. The clamp
    // stops rounding error from leaving the range before the narrowing cast.
    auto channel = [&](float phase) {
        return static_cast<std::uint8_t>(std::lround(255 * std::clamp(0.5f + 0.5f * std::cos(2 * kPi * (t + phase)), 0.0f, 1.0f)));
    };
    return Colour{channel(phaseR), channel(phaseG), channel(phaseB)};
}

/// A hue that changes both across and down the picture.
float positionHue(float x, float y, float base)
{
    // The sum is not wrapped: base 300 reaches 520 at the bottom right corner, and jitter added by
    // callers can take a hue below 0.
    return base + 150.0f * x / W + 70.0f * y / H;
}

/// A picture at scale whose every pixel is colourAt its centre in art units.
template <class PixelFunction>
Image everyPixel(int scale, PixelFunction colourAt)
{
    Image image = Image::atScale(W, H, scale);
    // Dividing by this makes a motif cover the same part of the picture at any scale: the first
    // pixel samples 0.5 at scale 1 and 0.25 at scale 2.
    const float pixelsPerUnit = static_cast<float>(scale);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colourAt((x + 0.5f) / pixelsPerUnit, (y + 0.5f) / pixelsPerUnit));
    return image;
}

Image rings(int scale)
{
    return everyPixel(scale, [](float x, float y) {
        const float a = std::hypot(x - 120, y - 110);
        const float b = std::hypot(x - 300, y - 210);
        // Ripples from two centres, about 52 and 70 units apart, interfere. The sum lies in -2..2,
        // so it shifts the palette by at most 0.36 of a turn.
        const float wave = std::sin(a * 0.12f) + std::sin(b * 0.09f);
        return cosinePalette(wave * 0.18f + x / W * 0.5f + y / H * 0.2f, 0.0f, 0.33f, 0.67f);
    });
}

Image stainedGlass(int scale)
{
    Random random(1201);
    struct Site {
        float x, y;
        Colour colour;
    };
    std::vector<Site> sites;
    for (int i = 0; i < 90; ++i) {
        const float x = static_cast<float>(random.range(0, W));
        const float y = static_cast<float>(random.range(0, H));
        sites.push_back({x, y, draw::hsv(positionHue(x, y, 0) + static_cast<float>(random.range(-50, 50)),
                                         static_cast<float>(random.range(0.55, 0.9)),
                                         static_cast<float>(random.range(0.6, 0.95)))});
    }
    return everyPixel(scale, [&](float x, float y) {
        // Tracks the two smallest distances in one pass; a new best demotes the old one to second.
        // Distances 9, 5, 7 end as best 5 and second 7.
        float best = 1e9f, second = 1e9f;
        const Site* nearest = &sites[0];
        for (const Site& site : sites) {
            const float d = std::hypot(x - site.x, y - site.y);
            if (d < best) {
                second = best;
                best = d;
                nearest = &site;
            } else if (d < second) {
                second = d;
            }
        }
        // The gap is zero where two sites are equally near, so small values trace the cell
        // borders. Between two sites it grows by 2 per unit moved, making the dark line about 2.5
        // units wide there.
        const float edge = second - best;
        if (edge < 2.5f)
            return Colour{24, 20, 28};
        return draw::shade(nearest->colour, 1.1f - 0.35f * std::min(1.0f, best / 40));
    });
}

Image truchet(int scale)
{
    Random random(1301);
    const int tile = 30;
    // The extra column and row cover a partial tile at the right and bottom, keeping the index
    // into flips in range.
    const int columns = W / tile + 1, rows = H / tile + 1;
    std::vector<int> flips;
    for (int i = 0; i < columns * rows; ++i)
        flips.push_back(random.between(0, 1));
    return everyPixel(scale, [&](float x, float y) {
        const int column = static_cast<int>(x) / tile, row = static_cast<int>(y) / tile;
        float u = x - column * tile, v = y - row * tile;
        // Mirroring the tile moves its arcs to the other pair of opposite corners.
        if (flips[row * columns + column])
            u = tile - u;
        // Two arcs of radius 15 around opposite corners meet every side at its midpoint, so bands
        // join across tiles whichever way each is flipped.
        const float d1 = std::fabs(std::hypot(u, v) - tile / 2.0f);
        const float d2 = std::fabs(std::hypot(u - tile, v - tile) - tile / 2.0f);
        const float d = std::min(d1, d2);
        const Colour ground = draw::hsv(positionHue(x, y, 190), 0.5f, 0.35f);
        const Colour band = draw::hsv(positionHue(x, y, 20) + 90 * (y / H), 0.85f, 1.0f);
        // Solid band up to 3.5 units from the arc, then a one-unit fade that softens the edge: d =
        // 4 mixes half and half.
        return draw::mix(band, ground, std::clamp(d - 3.5f, 0.0f, 1.0f));
    });
}

Image spiral(int scale)
{
    return everyPixel(scale, [](float x, float y) {
        const float dx = x - 210, dy = y - 140;
        // The added 1 keeps the logarithm below finite at the centre.
        const float r = std::hypot(dx, dy) + 1;
        const float angle = std::atan2(dy, dx);
        // The factor on angle must be a whole number: atan2 jumps by a full turn on the left side,
        // and only then does the sine match across that seam. The logarithm bends the five arms
        // into a spiral.
        const float arms = std::sin(5 * angle + std::log(r) * 6.0f);
        // The same jump changes t by exactly 1, one whole palette cycle, so no colour seam shows.
        const float t = angle / (2 * kPi) + r / 500.0f;
        const Colour colour = cosinePalette(t, 0.1f, 0.4f, 0.7f);
        return draw::shade(colour, 0.55f + 0.45f * (0.5f + 0.5f * arms));
    });
}

Image honeycomb(int scale)
{
    Random random(1501);
    Noise noise(1502);
    const float size = 22;
    return everyPixel(scale, [&](float x, float y) {
        // Axial hexagon coordinates of the cell under (x, y), by rounding.
        const float q = (std::sqrt(3.0f) / 3 * x - y / 3) / size;
        const float r = (2.0f / 3 * y) / size;
        // The three coordinates must sum to zero, which rounding each alone can break, so the one
        // with the largest error is recomputed from the others. For q = 0.45, r = 0.3 they round
        // to 0, -1, 0; the first is furthest off and becomes 1.
        float cx = q, cz = r, cy = -q - r;
        float rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
        const float ex = std::fabs(rx - cx), ey = std::fabs(ry - cy), ez = std::fabs(rz - cz);
        if (ex > ey && ex > ez)
            rx = -ry - rz;
        else if (ey > ez)
            ry = -rx - rz;
        else
            rz = -rx - ry;
        // Reverses the axial conversion for the rounded cell; each row down shifts the centres by
        // half a cell.
        const float centreX = size * std::sqrt(3.0f) * (rx + rz / 2);
        const float centreY = size * 1.5f * rz;
        const float d = std::hypot(x - centreX, y - centreY) / size;
        // Sampled by cell index rather than pixel position, so a whole cell shares one tint and
        // brightness.
        const float jitter = noise.value(rx * 3.1f, rz * 2.7f);
        const Colour cell = draw::hsv(positionHue(centreX, centreY, 30) + jitter * 80, 0.75f, 0.6f + 0.4f * jitter);
        const float light = 1.15f - 0.4f * d - 0.2f * (y - centreY) / size;
        // In units of size, a hexagon's sides come as near as 0.866 and its corners reach 1, so
        // the 0.84 limit leaves thin dark sides and thicker dark corners.
        return d > 0.84f ? Colour{30, 24, 20} : draw::shade(cell, light);
    });
}

Image plasma(int scale)
{
    return everyPixel(scale, [](float x, float y) {
        // Four sines give -4..4, so the palette shifts by at most 0.64 of a turn either way.
        const float v = std::sin(x * 0.031f) + std::sin(y * 0.043f + 1) + std::sin((x + y) * 0.021f) +
                        std::sin(std::hypot(x - 280, y - 90) * 0.05f);
        return cosinePalette(v * 0.16f + x / W * 0.3f, 0.0f, 0.15f, 0.3f);
    });
}

Image waves(int scale)
{
    Image image = Image::atScale(W, H, scale);
    const int bands = 14;
    const float pixelsPerUnit = static_cast<float>(scale);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const float fx = (x + 0.5f) / pixelsPerUnit, fy = (y + 0.5f) / pixelsPerUnit;
            int band = 0;
            float offsetInBand = 0;
            // Searching from the lowest band upwards lets lower waves cover the ones above. Band
            // 0's edge can dip to 4 units below the top; pixels above it keep the defaults, band 0
            // and offset 0.
            for (int b = bands; b >= 0; --b) {
                const float top = b * (H / static_cast<float>(bands)) - 12 +
                                  10 * std::sin(fx * (0.02f + b * 0.002f) + b * 1.3f) + 6 * std::sin(fx * 0.05f + b);
                if (fy >= top) {
                    band = b;
                    offsetInBand = fy - top;
                    break;
                }
            }
            const Colour colour = draw::hsv(band * 24.0f + fx * 0.15f, 0.7f, 0.95f);
            // Brightness climbs from 0.65 at the crest to its cap of 1.1 at 18 units below.
            image.setPixel(x, y, draw::shade(colour, std::clamp(0.65f + offsetInBand / 40, 0.6f, 1.1f)));
        }
    return image;
}

Image bubbles(int scale)
{
    Random random(1801);
    Image image = Image::atScale(W, H, scale);
    draw::forEachPixel(image, 0, 0, W, H, [&](int px, int py, float x, float y) {
        image.setPixel(px, py, draw::hsv(220 + 60.0f * x / W, 0.7f, 0.25f + 0.25f * y / H));
    });
    // Each bubble is painted over the earlier ones, and its random draws come in sequence, so
    // changing the number of draws alters all later bubbles.
    for (int i = 0; i < 110; ++i) {
        const float cx = static_cast<float>(random.range(0, W));
        const float cy = static_cast<float>(random.range(0, H));
        const float radius = static_cast<float>(random.range(6, 36));
        const Colour colour = draw::hsv(positionHue(cx, cy, 160) + static_cast<float>(random.range(-40, 40)), 0.7f, 1.0f);
        draw::paint(image, draw::circleBox(cx, cy, radius), draw::circle(cx, cy, radius), [&](float x, float y) {
            // The white spot sits up and left of the centre and fades fully into the bubble colour
            // at about 0.71 of the radius.
            const float highlight = std::hypot(x - (cx - radius * 0.35f), y - (cy - radius * 0.35f)) / radius;
            return draw::withAlpha(draw::mix(Colour{255, 255, 255}, colour, std::min(1.0f, highlight * 1.4f)), 220);
        });
        draw::paint(image, draw::outline(draw::circle(cx, cy, radius), 1.2f), Colour{255, 255, 255, 120});
    }
    return image;
}

Image triangles(int scale)
{
    Random random(1901);
    const int cell = 40;
    // One extra point closes the last whole cell and another covers a partial one.
    const int columns = W / cell + 2, rows = H / cell + 2;
    std::vector<Point> grid;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid.push_back({column * cell + static_cast<float>(random.range(-13, 13)),
                            row * cell + static_cast<float>(random.range(-13, 13))});
    Image image = Image::atScale(W, H, scale, Colour{0, 0, 0, 255});
    for (int row = 0; row + 1 < rows; ++row)
        for (int column = 0; column + 1 < columns; ++column) {
            const Point a = grid[row * columns + column], b = grid[row * columns + column + 1];
            const Point c = grid[(row + 1) * columns + column], d = grid[(row + 1) * columns + column + 1];
            // Both halves share the diagonal from a to d, so together they fill the cell.
            for (const auto& triangle : {std::vector<Point>{a, b, d}, std::vector<Point>{a, d, c}}) {
                const float mx = (triangle[0].x + triangle[1].x + triangle[2].x) / 3;
                const float my = (triangle[0].y + triangle[1].y + triangle[2].y) / 3;
                const Colour colour = draw::hsv(positionHue(mx, my, 300) + static_cast<float>(random.range(-25, 25)),
                                                0.65f, static_cast<float>(random.range(0.55, 1.0)));
                // Growing each triangle by 2% about its centroid overlaps the neighbours, hiding
                // the black background along shared edges; a corner 25 units out moves 0.5.
                std::vector<Point> grown = triangle;
                for (Point& p : grown) {
                    p.x += (p.x - mx) * 0.02f;
                    p.y += (p.y - my) * 0.02f;
                }
                draw::fillPolygon(image, grown, colour);
            }
        }
    return image;
}

Image swirlChecks(int scale)
{
    return everyPixel(scale, [](float x, float y) {
        const float dx = x - 200, dy = y - 150;
        const float r = std::hypot(dx, dy);
        // Rotation is 2.2 radians at the centre and fades with distance, to about 0.81 at 140
        // units, so the outer checks stay nearly straight.
        const float twist = 2.2f * std::exp(-r / 140);
        const float angle = std::atan2(dy, dx) + twist;
        const float u = 200 + r * std::cos(angle), v = 150 + r * std::sin(angle);
        // The twisted point can have negative coordinates. Flooring keeps the squares on either
        // side of zero distinct, where a plain cast would merge them, and the test against 0 also
        // accepts the remainder -1 of a negative odd sum.
        const bool dark = (static_cast<int>(std::floor(u / 32)) + static_cast<int>(std::floor(v / 32))) % 2 != 0;
        const Colour light = draw::hsv(positionHue(x, y, 0), 0.55f, 1.0f);
        const Colour deep = draw::hsv(positionHue(x, y, 180), 0.8f, 0.45f);
        return dark ? deep : light;
    });
}

} // namespace

// Pairs names with functions without calling them, so no picture is drawn while the list is built.
std::vector<PictureRecipe> patternPictures()
{
    return {{"Rings", rings},       {"StainedGlass", stainedGlass}, {"Truchet", truchet},
            {"Spiral", spiral},     {"Honeycomb", honeycomb},       {"Plasma", plasma},
            {"Waves", waves},       {"Bubbles", bubbles},           {"Triangles", triangles},
            {"SwirlChecks", swirlChecks}};
}
