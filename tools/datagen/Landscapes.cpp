// Landscapes: skies, ridges, water, trees and lights, built from a few
// reusable pieces. Every region carries detail (clouds, stars, trees, ripples)
// and the skies shift in colour from side to side, so no two squares of a
// picture look alike.

#include "PictureRecipe.h"

#include "Drawing.h"
#include "Noise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace {

// Scenes are laid out in art units on a W by H area. Loops over single pixels use image.width()
// and image.height() instead, which grow with the scale.
const int W = kPictureWidth;
const int H = kPictureHeight;
const float kPi = 3.14159265f;

/// Sky from top to horizon; the colour leans toward side at the right edge.
void sky(Image& image, int horizon, Colour top, Colour low, Colour side)
{
    draw::forEachPixel(image, 0, 0, W, H, [&](int px, int py, float x, float y) {
        // The exponent holds the top colour longer: halfway down, t is about 0.38 instead of 0.5.
        // Rows below the horizon keep the low colour.
        const float t = std::pow(std::clamp(y / horizon, 0.0f, 1.0f), 1.4f);
        // Replaces pixels across the whole picture, so the sky has to be painted before anything
        // else.
        image.setPixel(px, py, draw::mix(draw::mix(top, low, t), side, 0.45f * x / W));
    });
}

void glow(Image& image, float cx, float cy, float radius, Colour colour)
{
    draw::paint(image, draw::circleBox(cx, cy, radius), draw::circle(cx, cy, radius), [&](float x, float y) {
        // Falls from 1 at the centre to 0 at the rim and is squared below, so the light fades out
        // without a visible edge. With a colour alpha of 160, halfway out gets 40.
        const float t = 1.0f - std::min(1.0f, std::hypot(x - cx, y - cy) / radius);
        return draw::withAlpha(colour, static_cast<int>(colour.a * t * t));
    });
}

void sun(Image& image, float cx, float cy, float radius, Colour colour, Colour halo)
{
    // The halo goes first so that the disc stays crisp on top of it.
    glow(image, cx, cy, radius * 4, halo);
    draw::fillCircle(image, cx, cy, radius, colour);
}

/// Puffy clouds: unions of discs with ragged edges, lit from above.
void clouds(Image& image, Random& random, const Noise& noise, int count, float top, float bottom, Colour lit,
            Colour shadow)
{
    for (int i = 0; i < count; ++i) {
        const float cx = static_cast<float>(random.range(-20, W + 20));
        const float cy = static_cast<float>(random.range(top, bottom));
        const float width = static_cast<float>(random.range(40, 110));
        const int puffs = random.between(4, 7);
        std::vector<DistanceField> parts;
        for (int p = 0; p < puffs; ++p) {
            const float px = cx + static_cast<float>(random.range(-width / 2, width / 2));
            // Puffs shrink away from the middle, which gives the cloud its dome: one that lies
            // half the width out has half its drawn radius, though the next line keeps it at 6 or
            // more.
            const float radius = static_cast<float>(random.range(8, 20)) * (1.0f - std::fabs(px - cx) / width);
            parts.push_back(draw::circle(px, cy - radius * 0.3f, std::max(6.0f, radius)));
        }
        // A flat ellipse ties the discs together into one base.
        parts.push_back(draw::ellipse(cx, cy + 4, width * 0.6f, 7));
        auto shape = [&](float x, float y) {
            // The smallest distance to any part is the distance to their union. The noise added to
            // it pushes the edge in and out, and because it is sampled by picture position,
            // neighbouring clouds get different rags.
            float d = 1e9f;
            for (const DistanceField& part : parts)
                d = std::min(d, part(x, y));
            return d + (noise.value(x * 0.15f, y * 0.15f) - 0.5f) * 5.0f;
        };
        // Wider than the discs and ellipse so that the ragged edge is not cut off.
        const Box box{static_cast<int>(cx - width - 30), static_cast<int>(cy - 40), static_cast<int>(cx + width + 30),
                      static_cast<int>(cy + 20)};
        // Fully lit at 25 units above the cloud's centre and fully shadowed at 15 below it; mix
        // clamps beyond both.
        draw::paint(image, box, shape, [&](float, float y) { return draw::mix(lit, shadow, (y - cy + 25) / 40); });
    }
}

/// A ridge of hills whose top follows fractal noise; returns the top per column.
std::vector<float> ridge(Image& image, const Noise& noise, float base, float amplitude, float scale, Colour top,
                         Colour bottom, float offset = 0)
{
    // Larger noise means a smaller y, so a higher hill. offset selects another stretch of the
    // noise, which lets several ridges share one Noise without having the same outline.
    auto heightAt = [&](float x) { return base - amplitude * noise.fractal(x * scale + offset, offset * 0.37f, 5); };
    std::vector<float> heights(W);
    // Sampled once per art column whatever the scale, so callers can index the result with x from
    // 0 to W - 1 and place trees alike at each scale. The painting below samples the noise again
    // for each pixel column to gain detail.
    for (int x = 0; x < W; ++x)
        heights[x] = heightAt(static_cast<float>(x));
    const float pixelsPerUnit = static_cast<float>(image.scale());
    for (int px = 0; px < image.width(); ++px) {
        const float height = heightAt(draw::artCoordinate(image, px));
        for (int py = std::max(0, draw::firstPixelAt(image, height)); py < image.height(); ++py) {
            const float y = draw::artCoordinate(image, py);
            // The share of the pixel that lies below the ridge line. At scale 1 a top of 100.3
            // covers 0.7 of row 100, and rows further down are full.
            const float coverage = std::clamp((draw::artEdgeAfter(image, py) - height) * pixelsPerUnit, 0.0f, 1.0f);
            // The floor of 1 prevents a division by zero when the ridge top meets the bottom of
            // the picture.
            const float t = (y - height) / std::max(1.0f, H - height);
            image.blendPixel(px, py, draw::mix(top, bottom, t), coverage);
        }
    }
    return heights;
}

void pine(Image& image, float x, float ground, float height, Colour colour)
{
    draw::fillPolygon(image, {{x - 1.2f, ground}, {x + 1.2f, ground}, {x + 1.2f, ground - height * 0.25f},
                              {x - 1.2f, ground - height * 0.25f}},
                      Colour{60, 40, 24});
    // Tiers go from the bottom up, each narrower, lighter and overlapping the one below. For
    // height 20 they start 3.6, 8.8 and 14 units above the ground with half widths 6.8, 5.2 and
    // 3.6; the tip ends at 22.4, a little above the nominal height.
    for (int tier = 0; tier < 3; ++tier) {
        const float bottom = ground - height * (0.18f + 0.26f * tier);
        const float half = height * (0.34f - 0.08f * tier);
        draw::fillPolygon(image, {{x - half, bottom}, {x + half, bottom}, {x, bottom - height * 0.42f}},
                          draw::shade(colour, 0.85f + 0.1f * tier));
    }
}

void roundTree(Image& image, Random& random, float x, float ground, float size, Colour crown)
{
    // The trunk goes first so that the crown discs hide its upper end. They scatter around a point
    // 1.15 sizes above the ground.
    draw::line(image, {x, ground}, {x, ground - size}, size * 0.16f, Colour{74, 48, 30});
    for (int i = 0; i < 5; ++i) {
        const float dx = static_cast<float>(random.range(-size * 0.4, size * 0.4));
        const float dy = static_cast<float>(random.range(-size * 0.35, size * 0.25));
        draw::fillCircle(image, x + dx, ground - size * 1.15f + dy, size * static_cast<float>(random.range(0.32, 0.5)),
                         draw::shade(crown, static_cast<float>(random.range(0.8, 1.15))));
    }
}

void stars(Image& image, Random& random, int count, float bottom)
{
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(random.range(0, W));
        const float y = static_cast<float>(random.range(0, bottom));
        const float size = static_cast<float>(random.range(0.5, 1.6));
        const int brightness = random.between(140, 255);
        // Blue gets 30 more for a cold tint. The limit stops a brightness of 240 from wrapping
        // round to 14.
        draw::fillCircle(image, x, y, size,
                         Colour{static_cast<std::uint8_t>(brightness), static_cast<std::uint8_t>(brightness),
                                static_cast<std::uint8_t>(std::min(255, brightness + 30))});
    }
}

/// Mirrors what lies above the horizon into the water below it, rippled and tinted.
void reflect(Image& image, int horizon, Colour tint, float strength)
{
    // Reads only rows above the horizon and writes only rows from it downward, so no reflection is
    // mirrored again. Whatever should appear in the water must be painted before this call, and
    // whatever floats on it after, since the water rows are replaced.
    const int s = image.scale();
    for (int py = horizon * s; py < image.height(); ++py) {
        // Counts back from the horizon: with it at row 200, row 200 copies 199 and row 201 copies
        // 198. If the water is deeper than the area above, the source goes negative and the read
        // below sticks to row 0.
        const int source = horizon * s - (py - horizon * s) - 1;
        const float y = draw::artCoordinate(image, py);
        const float depth = (y - horizon) / (H - horizon);
        for (int px = 0; px < image.width(); ++px) {
            const float x = draw::artCoordinate(image, px);
            // Shifts the source sideways by up to 3 art units. The factor s keeps the ripple the
            // same size in the picture at every scale, and the clamp repeats the border column
            // instead of reading transparent black.
            const int sx = std::clamp(px + static_cast<int>(std::lround(3 * s * std::sin(y * 0.9f + x * 0.02f))), 0,
                                      image.width() - 1);
            const Colour above = image.pixel(sx, std::max(0, source));
            // The tint's weight grows by 0.35 from the horizon to the bottom, so the mirrored
            // scene fades with depth.
            image.setPixel(px, py, draw::mix(draw::shade(above, 0.8f), tint, strength + 0.35f * depth));
        }
    }
}

/// Hazy light over the whole picture: brightness drifts with soft noise and
/// the colour warms from left to right. It keeps wide plain areas (sky, sand,
/// water) from making squares that look alike.
} // namespace

// Stands between two unnamed namespaces because it has external linkage, unlike the helpers around
// it.
void atmosphere(Image& image, std::uint64_t seed, float strength)
{
    const Noise haze(seed);
    draw::forEachPixel(image, 0, 0, W, H, [&](int px, int py, float x, float y) {
        const float m = (haze.fractal(x / 55.0f, y / 55.0f, 4) - 0.5f) * 2 * strength;
        // Runs from minus to plus half the strength across the picture. At strength 0.16, red is
        // scaled by about 0.92 at the left and 1.08 at the right, blue the other way round, and
        // green not at all.
        const float warm = (x / W - 0.5f) * strength;
        // Brightens the top and darkens the bottom, by about 4.8 percent each at strength 0.16.
        const float light = (0.5f - y / H) * strength * 0.6f;
        const Colour c = image.pixel(px, py);
        auto channel = [&](std::uint8_t value, float tint) {
            // The added 40 * m matters for dark areas, where scaling alone changes almost nothing:
            // black with m = 0.1 still rises to 4. The clamp must come before the cast, which
            // would not hold values outside 0..255.
            return static_cast<std::uint8_t>(std::clamp(value * (1 + m + tint + light) + 40 * m, 0.0f, 255.0f));
        };
        // Alpha is forced to 255, so the picture is opaque afterwards.
        image.setPixel(px, py, Colour{channel(c.r, warm), channel(c.g, 0), channel(c.b, -warm), 255});
    });
}

namespace {

void birds(Image& image, Random& random, int count, float top, float bottom, Colour colour)
{
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(random.range(20, W - 20));
        const float y = static_cast<float>(random.range(top, bottom));
        const float s = static_cast<float>(random.range(3, 6));
        // y grows downward, so the two strokes meet at the lowest point and the wing tips are
        // raised, the right one slightly more.
        draw::line(image, {x - s, y - s * 0.5f}, {x, y}, 1.2f, colour);
        draw::line(image, {x, y}, {x + s, y - s * 0.6f}, 1.2f, colour);
    }
}

Image sunsetSea(int scale)
{
    Image image = Image::atScale(W, H, scale);
    // The random pieces share one generator and draw from it in turn, so adding or removing a draw
    // changes what comes later in the scene. None of the scenes draws inside a per-pixel loop, so
    // the number of draws does not depend on the scale.
    Random random(101);
    Noise noise(102);
    const int horizon = 190;
    sky(image, horizon, Colour{46, 30, 96}, Colour{255, 150, 70}, Colour{236, 90, 120});
    sun(image, 286, 168, 26, Colour{255, 236, 170}, Colour{255, 190, 90, 150});
    clouds(image, random, noise, 9, 30, 150, Colour{255, 190, 170}, Colour{120, 60, 110});
    birds(image, random, 7, 40, 120, Colour{40, 20, 40});
    ridge(image, noise, 192, 40, 0.012f, Colour{70, 40, 90}, Colour{50, 30, 70}, 3);
    // The ridge above has filled everything down to the bottom edge; this replaces its part below
    // the horizon with water.
    reflect(image, horizon, Colour{30, 40, 90}, 0.25f);
    // Glints under the sun, centred on its x of 286. The path widens toward the viewer: 10 units
    // below the horizon it spreads 26 to each side, at 100 units 80.
    for (int i = 0; i < 140; ++i) {
        const float y = static_cast<float>(random.range(horizon + 4, H));
        const float spread = 20 + (y - horizon) * 0.6f;
        const float x = 286 + static_cast<float>(random.range(-spread, spread));
        draw::line(image, {x - 6, y}, {x + 6, y}, 1.3f, Colour{255, 220, 150, 170});
    }
    return image;
}

Image alpineLake(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(201);
    Noise noise(202);
    const int horizon = 200;
    sky(image, horizon, Colour{40, 110, 200}, Colour{190, 220, 245}, Colour{120, 170, 230});
    clouds(image, random, noise, 8, 20, 110, Colour{255, 255, 255}, Colour{170, 186, 210});
    const std::vector<float> peaks = ridge(image, noise, 200, 150, 0.008f, Colour{120, 126, 150}, Colour{70, 80, 100}, 7);
    // The caps start at the ridge's top as painted at scale 1, one art column wide.
    for (int px = 0; px < image.width(); ++px) {
        const float x = draw::artCoordinate(image, px);
        // Finds the art column nearest to the pixel, as peaks has one entry per art column; the
        // clamp keeps the index within it.
        const int column = std::clamp(static_cast<int>(std::lround(x)), 0, W - 1);
        const int peak = static_cast<int>(peaks[column]);
        // Snow reaches at most 22 units below the peak and never past the horizon. The test inside
        // also demands a row above a wavy snow line around 130 to 160, so lower parts of the range
        // stay bare.
        for (int py = peak * image.scale(); py < std::min(horizon, peak + 22) * image.scale(); ++py)
            if (draw::artCoordinate(image, py) < 130 + 30 * noise.value(x * 0.05f, 3.0f))
                image.blendPixel(px, py, Colour{245, 248, 255}, 0.9f);
    }
    // Painted after the snow so that the hills cover the foot of the mountains.
    const std::vector<float> hills = ridge(image, noise, 205, 40, 0.02f, Colour{40, 110, 60}, Colour{20, 70, 40}, 19);
    for (int i = 0; i < 90; ++i) {
        const int x = random.between(0, W - 1);
        // Rooted 4 to 20 units below the hill's top line, so no trunk hangs in the air.
        pine(image, static_cast<float>(x), hills[x] + static_cast<float>(random.range(4, 20)),
             static_cast<float>(random.range(12, 26)), Colour{24, 80, 44});
    }
    // Mirrors from 12 units below the nominal horizon, which leaves a strip of hillside as the
    // shore.
    reflect(image, horizon + 12, Colour{30, 80, 120}, 0.3f);
    for (int i = 0; i < 60; ++i) {
        const float y = static_cast<float>(random.range(horizon + 14, H));
        const float x = static_cast<float>(random.range(0, W));
        draw::line(image, {x, y}, {x + static_cast<float>(random.range(6, 18)), y}, 1.0f, Colour{220, 235, 255, 110});
    }
    return image;
}

Image desertDunes(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(301);
    Noise noise(302);
    sky(image, 150, Colour{70, 140, 210}, Colour{250, 220, 170}, Colour{255, 190, 140});
    sun(image, 90, 60, 20, Colour{255, 250, 220}, Colour{255, 240, 180, 120});
    birds(image, random, 4, 30, 90, Colour{60, 50, 60});
    const Colour sands[4][2] = {{{230, 170, 110}, {200, 130, 80}},
                                {{240, 180, 100}, {196, 120, 60}},
                                {{226, 150, 80}, {170, 96, 50}},
                                {{214, 136, 70}, {150, 80, 40}}};
    // Dunes go from back to front, with base lines at 150, 190, 230 and 270. Each fills down to
    // the bottom edge and so hides the lower part of the one behind.
    for (int layer = 0; layer < 4; ++layer) {
        const float base = 150.0f + layer * 40.0f;
        for (int px = 0; px < image.width(); ++px) {
            const float x = draw::artCoordinate(image, px);
            // Shifts the waves of each layer so that the crests do not line up.
            const float phase = layer * 1.7f;
            const float top = base - 26 * std::sin(x * 0.014f + phase) - 10 * std::sin(x * 0.037f + phase * 2) -
                              8 * noise.value(x * 0.02f, layer * 3.0f);
            // The derivative of the two sine terms in top: 26 * 0.014 is about 0.36 and 10 * 0.037
            // is 0.37. Change both lines together. The small noise term is left out.
            const float slope = std::cos(x * 0.014f + phase) * 0.36f + std::cos(x * 0.037f + phase * 2) * 0.37f;
            // Flanks that climb to the right, and so face the sun at the left, take the light
            // sand; those that fall away take the dark one, and level crests get an even blend.
            const Colour surface = draw::mix(sands[layer][1], sands[layer][0], 0.5f + slope * 1.5f);
            for (int py = std::max(0, draw::firstPixelAt(image, top)); py < image.height(); ++py) {
                const float y = draw::artCoordinate(image, py);
                // The flank shading fades into the dark sand over the first 90 units below the
                // crest.
                const float t = std::clamp((y - top) / 90.0f, 0.0f, 1.0f);
                const float grain = (noise.value(x * 0.8f, y * 0.8f) - 0.5f) * 0.12f;
                image.blendPixel(px, py, draw::shade(draw::mix(surface, sands[layer][1], t), 1.0f + grain),
                                 std::clamp((draw::artEdgeAfter(image, py) - top) * image.scale(), 0.0f, 1.0f));
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(random.range(20, W - 20));
        const float ground = static_cast<float>(random.range(210, 290));
        const float h = static_cast<float>(random.range(20, 40));
        const Colour cactus{50, 120, 60};
        draw::line(image, {x, ground}, {x, ground - h}, h * 0.22f, cactus);
        // Each arm is an upright stroke plus a level one that joins its lower end to the trunk.
        // The round line ends fill the elbow.
        draw::line(image, {x - h * 0.3f, ground - h * 0.45f}, {x - h * 0.3f, ground - h * 0.75f}, h * 0.14f, cactus);
        draw::line(image, {x - h * 0.3f, ground - h * 0.45f}, {x, ground - h * 0.45f}, h * 0.14f, cactus);
        draw::line(image, {x + h * 0.28f, ground - h * 0.55f}, {x + h * 0.28f, ground - h * 0.85f}, h * 0.14f, cactus);
        draw::line(image, {x + h * 0.28f, ground - h * 0.55f}, {x, ground - h * 0.55f}, h * 0.14f, cactus);
    }
    return image;
}

Image nightCity(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(401);
    const int horizon = 210;
    sky(image, horizon, Colour{6, 8, 30}, Colour{60, 40, 100}, Colour{30, 20, 70});
    stars(image, random, 260, 170);
    glow(image, 320, 56, 60, Colour{200, 210, 255, 60});
    draw::fillCircle(image, 320, 56, 20, Colour{240, 240, 220});
    // Darker spots near the middle of the moon, drawn after its disc so that they show.
    for (int i = 0; i < 6; ++i)
        draw::fillCircle(image, 320 + static_cast<float>(random.range(-12, 12)),
                         56 + static_cast<float>(random.range(-12, 12)), static_cast<float>(random.range(1.5, 4)),
                         Colour{210, 210, 196});
    // Starts left of the picture so that a building is cut by the edge instead of beginning
    // exactly on it. Each pass moves on by the width plus a small gap until the row has passed the
    // right edge.
    float x = -4;
    while (x < W) {
        const float width = static_cast<float>(random.range(18, 40));
        const float top = static_cast<float>(random.range(100, 190));
        const Colour wall = draw::hsv(static_cast<float>(random.range(220, 280)), 0.35f,
                                      static_cast<float>(random.range(0.16, 0.3)));
        // The height is taken from the truncated top, so each building ends exactly on the
        // horizon.
        draw::fillRect(image, static_cast<int>(x), static_cast<int>(top), static_cast<int>(width),
                       horizon - static_cast<int>(top), wall);
        // Windows of 3 by 4 sit on a grid of 6 by 8, and the loop limits leave a margin of wall at
        // the right and at the foot. A little under half of them are lit; the others are simply
        // not drawn.
        for (float wy = top + 5; wy < horizon - 6; wy += 8)
            for (float wx = x + 3; wx < x + width - 4; wx += 6)
                if (random.unit() < 0.45)
                    draw::fillRect(image, static_cast<int>(wx), static_cast<int>(wy), 3, 4,
                                   draw::hsv(static_cast<float>(random.range(35, 55)), 0.6f,
                                             static_cast<float>(random.range(0.75, 1.0))));
        x += width + static_cast<float>(random.range(0, 6));
    }
    // Comes last so that the lit windows show up in the water too.
    reflect(image, horizon, Colour{10, 14, 40}, 0.3f);
    return image;
}

Image autumnForest(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(501);
    Noise noise(502);
    sky(image, 160, Colour{90, 150, 220}, Colour{240, 220, 190}, Colour{250, 200, 160});
    clouds(image, random, noise, 6, 20, 90, Colour{255, 250, 244}, Colour{200, 180, 180});
    ridge(image, noise, 150, 50, 0.01f, Colour{150, 110, 130}, Colour{120, 90, 110}, 4);
    // Only this nearer ridge's heights are kept, since the trees stand on it.
    std::vector<float> hills = ridge(image, noise, 190, 50, 0.015f, Colour{170, 130, 50}, Colour{120, 80, 30}, 9);
    const Colour crowns[] = {{220, 80, 30}, {240, 160, 30}, {200, 50, 40}, {250, 200, 60}, {160, 90, 40}};
    for (int i = 0; i < 70; ++i) {
        const int tx = random.between(0, W - 1);
        // From just below the hill's top line to 110 units further down; the call below limits the
        // result to the bottom edge.
        const float ground = hills[tx] + static_cast<float>(random.range(6, 110));
        // Trees lower in the picture are nearer and so larger: the drawn size is multiplied by 0.6
        // plus ground / H, which gives 1.1 for a tree halfway down.
        roundTree(image, random, static_cast<float>(tx), std::min(ground, static_cast<float>(H)),
                  static_cast<float>(random.range(10, 24)) * (0.6f + ground / H), crowns[random.between(0, 4)]);
    }
    // Small dots in the crown colours, scattered over the lower part as fallen leaves.
    for (int i = 0; i < 300; ++i)
        draw::fillCircle(image, static_cast<float>(random.range(0, W)), static_cast<float>(random.range(200, H)),
                         static_cast<float>(random.range(0.8, 2.0)), crowns[random.between(0, 4)]);
    return image;
}

Image tropicalIsland(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(601);
    Noise noise(602);
    const int horizon = 150;
    sky(image, horizon, Colour{20, 120, 210}, Colour{170, 230, 250}, Colour{90, 190, 240});
    sun(image, 330, 50, 18, Colour{255, 255, 230}, Colour{255, 250, 200, 130});
    clouds(image, random, noise, 7, 20, 120, Colour{255, 255, 255}, Colour{180, 200, 220});
    // This sea is painted directly instead of by reflect, from deep blue at the horizon to
    // turquoise in front. It replaces the pixels, so any cloud reaching below the horizon is cut
    // off there.
    draw::forEachPixel(image, 0, horizon, W, H, [&](int px, int py, float x, float y) {
        const float t = (y - horizon) / (H - horizon);
        // Noise changes four times faster downward than across, which stretches the patches into
        // flat ripples.
        const float ripple = noise.fractal(x * 0.05f, y * 0.2f, 3) * 0.25f;
        image.setPixel(px, py, draw::mix(draw::mix(Colour{10, 80, 150}, Colour{40, 210, 200}, t + ripple),
                                         Colour{0, 120, 160}, 0.3f * x / W));
    });
    // The gradient spans the ellipse exactly, from its top at 252 - 26 = 226 over its height of
    // 52.
    draw::paint(image, Box{0, 0, W, H}, draw::ellipse(150, 252, 120, 26),
                [](float, float y) { return draw::mix(Colour{250, 230, 170}, Colour{220, 190, 120}, (y - 226) / 52); });
    // A thin, half transparent band on an ellipse 2 units larger, so it lies around the sand like
    // foam.
    draw::paint(image, draw::outline(draw::ellipse(150, 252, 122, 28), 2.5f), Colour{240, 255, 255, 150});
    const struct {
        float x, lean, height;
    } palms[] = {{110, -0.25f, 90}, {170, 0.35f, 110}, {210, 0.1f, 70}};
    for (const auto& palm : palms) {
        const Point base{palm.x, 250};
        // lean is the sideways shift per unit of height: the first palm starts at x 110 and ends
        // at 110 - 0.25 * 90 = 87.5.
        const Point top{palm.x + palm.lean * palm.height, 250 - palm.height};
        for (int s = 0; s < 8; ++s) {
            const float t0 = s / 8.0f, t1 = (s + 1) / 8.0f;
            auto at = [&](float t) {
                // The sine term is zero at both ends, so it bends the trunk without moving its
                // foot or its top.
                return Point{base.x + (top.x - base.x) * t + 8 * std::sin(t * kPi) * palm.lean,
                             base.y + (top.y - base.y) * t};
            };
            // Alternating shades ring the trunk, and the width tapers from 6 to 4.25 over the
            // eight pieces.
            draw::line(image, at(t0), at(t1), 6 - 2 * t0, draw::shade(Colour{130, 90, 50}, 0.9f + 0.2f * (s % 2)));
        }
        for (int leaf = 0; leaf < 7; ++leaf) {
            // Spreads the seven leaves in a half circle from left over the top to right, as
            // negative angles point up here, with a small random turn for each.
            const float angle = -kPi + leaf * kPi / 6 + static_cast<float>(random.range(-0.2, 0.2));
            Point previous = top;
            for (int s = 1; s <= 6; ++s) {
                const float r = s * 7.0f;
                // The squared term makes the leaf droop more toward its tip: 0.9 units at the
                // first step, 32.4 at the sixth.
                const Point next{top.x + r * std::cos(angle), top.y + r * std::sin(angle) + s * s * 0.9f};
                draw::line(image, previous, next, 5.5f - s * 0.6f, Colour{40, static_cast<std::uint8_t>(130 + leaf * 8), 50});
                previous = next;
            }
        }
    }
    // A small boat: the hull first, then two sails whose lower edges end above it.
    draw::fillPolygon(image, {{300, 196}, {344, 196}, {336, 206}, {306, 206}}, Colour{120, 60, 40});
    draw::fillPolygon(image, {{322, 192}, {322, 150}, {346, 190}}, Colour{250, 250, 250});
    draw::fillPolygon(image, {{318, 192}, {318, 158}, {300, 190}}, Colour{240, 90, 70});
    return image;
}

Image northernLights(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(701);
    Noise noise(702);
    sky(image, 220, Colour{4, 6, 26}, Colour{20, 40, 70}, Colour{20, 16, 50});
    stars(image, random, 220, 200);
    // Three curtains of light, each 34 units lower and 60 degrees further round the colour wheel
    // than the last.
    for (int band = 0; band < 3; ++band) {
        const float base = 70.0f + band * 34;
        const float hue = 130.0f + band * 60;
        for (int px = 0; px < image.width(); ++px) {
            const float x = draw::artCoordinate(image, px);
            const float centre = base + 24 * std::sin(x * 0.018f + band * 2.1f) + 14 * noise.value(x * 0.02f, band * 5.0f);
            const float strength = 0.5f + 0.5f * noise.fractal(x * 0.03f, band * 9.0f, 3);
            for (int py = 0; py < 230 * image.scale(); ++py) {
                const float y = draw::artCoordinate(image, py);
                // Light fades over 40 units upward but only 8 downward, which gives a sharp lower
                // hem. At 20 units above the centre about 0.78 of it remains, at 20 below almost
                // nothing.
                const float d = (y - centre) / (y < centre ? 40.0f : 8.0f);
                const float intensity = std::exp(-d * d) * strength;
                // Skips pixels where the light would be too faint to see. The hue turns with
                // height, by 40 degrees at 50 units above the centre.
                if (intensity > 0.01f)
                    image.blendPixel(px, py, draw::hsv(hue + (centre - y) * 0.8f, 0.8f, 1.0f), intensity * 0.8f);
            }
        }
    }
    // Painted after the lights and stars so that the snow covers whatever reaches below its top
    // line.
    const std::vector<float> snow =
        ridge(image, noise, 235, 30, 0.012f, Colour{210, 220, 240}, Colour{150, 170, 210}, 13);
    for (int i = 0; i < 60; ++i) {
        const int x = random.between(0, W - 1);
        pine(image, static_cast<float>(x), snow[x] + static_cast<float>(random.range(2, 50)),
             static_cast<float>(random.range(16, 40)), Colour{12, 30, 30});
    }
    draw::fillRect(image, 250, 246, 44, 26, Colour{90, 50, 36});
    draw::fillPolygon(image, {{244, 248}, {300, 248}, {272, 228}}, Colour{230, 236, 250});
    draw::fillRect(image, 262, 254, 10, 9, Colour{255, 210, 110});
    // Centred on the window and drawn last, so that its light falls on the wall and the snow
    // around it.
    glow(image, 267, 258, 26, Colour{255, 200, 100, 80});
    return image;
}

Image lavenderFields(int scale)
{
    Image image = Image::atScale(W, H, scale);
    Random random(801);
    Noise noise(802);
    const int horizon = 130;
    sky(image, horizon, Colour{80, 140, 220}, Colour{250, 210, 200}, Colour{230, 170, 200});
    clouds(image, random, noise, 7, 15, 100, Colour{255, 250, 250}, Colour{200, 180, 200});
    ridge(image, noise, 134, 20, 0.015f, Colour{100, 130, 110}, Colour{80, 110, 90}, 2);
    const float vanishX = 250;
    // Starts 4 units below the horizon and replaces the ridge from there down, leaving only its
    // upper part as distant hills.
    for (int py = (horizon + 4) * image.scale(); py < image.height(); ++py) {
        const float y = draw::artCoordinate(image, py);
        const float depth = (y - horizon) / (H - horizon);
        for (int px = 0; px < image.width(); ++px) {
            const float x = draw::artCoordinate(image, px);
            // Dividing by depth makes the rows run together at x = 250 on the horizon. An offset
            // of 12 at depth 0.1 and one of 102 at depth 1 both give u = 100 and so lie on the
            // same row. The 0.02 keeps the divisor away from zero.
            const float u = (x - vanishX) / (depth + 0.02f);
            const float row = std::sin(u * 0.06f);
            // Widens the planted rows and narrows the gaps: the sine gives pure green below -0.2
            // and full purple from 0.3 upward.
            const float lavender = std::clamp(row * 2.0f + 0.4f, 0.0f, 1.0f);
            const float grain = noise.value(x * 0.5f, y * 0.5f) * 0.3f;
            const Colour purple = draw::mix(Colour{130, 90, 190}, Colour{90, 50, 150}, grain + depth * 0.3f);
            const Colour green = draw::mix(Colour{80, 130, 60}, Colour{60, 90, 40}, grain);
            // Blends in pale haze, close to 40 percent near the horizon and none at the bottom
            // edge.
            image.setPixel(px, py, draw::mix(draw::mix(green, purple, lavender), Colour{200, 180, 220},
                                             (1 - depth) * 0.4f));
        }
    }
    roundTree(image, random, 90, 160, 30, Colour{50, 110, 50});
    draw::fillRect(image, 300, 120, 30, 18, Colour{240, 220, 190});
    draw::fillPolygon(image, {{296, 121}, {334, 121}, {315, 108}}, Colour{190, 80, 60});
    draw::fillRect(image, 310, 126, 6, 6, Colour{80, 60, 50});
    return image;
}

} // namespace

std::vector<PictureRecipe> landscapePictures()
{
    // Pairs each title with its scene function. The table lives only during this call, so the
    // lambdas below copy the function pointer out of it.
    const struct {
        const char* title;
        Image (*paint)(int scale);
    } scenes[] = {{"SunsetSea", sunsetSea},         {"AlpineLake", alpineLake},
                  {"DesertDunes", desertDunes},     {"NightCity", nightCity},
                  {"AutumnForest", autumnForest},   {"TropicalIsland", tropicalIsland},
                  {"NorthernLights", northernLights}, {"LavenderFields", lavenderFields}};
    std::vector<PictureRecipe> recipes;
    // Goes up by one per scene, so the first gets 9001 and the eighth 9008. Inserting or
    // reordering scenes therefore changes the haze of those that move.
    std::uint64_t seed = 9001;
    for (const auto& scene : scenes)
        recipes.push_back({scene.title, [paint = scene.paint, seed = seed++](int scale) {
                               Image image = paint(scale);
                               // Has to run on the finished scene, since it adjusts the pixels
                               // that are already there.
                               atmosphere(image, seed, 0.16f);
                               return image;
                           }});
    return recipes;
}
