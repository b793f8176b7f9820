// Escape-time fractals with smooth colouring, two by two samples per pixel.
// Points that never escape are tinted by position so that the dark inner
// areas do not make equal squares.

#include "PictureRecipe.h"

#include "Drawing.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

const int W = kPictureWidth;
const int H = kPictureHeight;
const float kPi = 3.14159265f;

struct View {
    double centreX, centreY, width;
};

struct Palette {
    float phase[3];
    float frequency;
};

Colour paletteColour(const Palette& palette, float t)
{
    auto channel = [&](float phase) {
        return 0.6f + 0.4f * std::cos(2 * kPi * (t * palette.frequency + phase));
    };
    return Colour{static_cast<std::uint8_t>(255 * channel(palette.phase[0])),
                  static_cast<std::uint8_t>(255 * channel(palette.phase[1])),
                  static_cast<std::uint8_t>(255 * channel(palette.phase[2]))};
}

/// Renders the view at pixelsPerUnit pixels per art unit. At scale 1 it
/// averages a 2 × 2 grid of samples per pixel; at larger scales the pixels
/// are that fine already and take one sample each. sample gets the point in
/// the plane and the pixel's position in art units (for position tints).
template <class Sample>
Image render(int pixelsPerUnit, const View& view, Sample sample)
{
    Image image = Image::atScale(W, H, pixelsPerUnit);
    const double scale = view.width / W;
    const double units = pixelsPerUnit;
    const int grid = pixelsPerUnit == 1 ? 2 : 1;
    const double step = 1.0 / grid;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            float sum[3] = {0, 0, 0};
            for (int sy = 0; sy < grid; ++sy)
                for (int sx = 0; sx < grid; ++sx) {
                    const double px = view.centreX + ((x + step / 2 + step * sx) / units - W / 2.0) * scale;
                    const double py = view.centreY + ((y + step / 2 + step * sy) / units - H / 2.0) * scale;
                    const Colour c = sample(std::complex<double>(px, py), draw::artCoordinate(image, x),
                                            draw::artCoordinate(image, y));
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            const float samples = static_cast<float>(grid * grid);
            image.setPixel(x, y, Colour{static_cast<std::uint8_t>(sum[0] / samples),
                                        static_cast<std::uint8_t>(sum[1] / samples),
                                        static_cast<std::uint8_t>(sum[2] / samples)});
        }
    return image;
}

/// The colour of an orbit that escaped after n steps at z, smoothed.
float smoothCount(int n, std::complex<double> z)
{
    return static_cast<float>(n + 1 - std::log2(std::log(std::abs(z))));
}

/// Orbits that stay bounded: a hue that moves across the picture, banded by
/// where the orbit ended.
Colour insideColour(float x, float y, std::complex<double> z)
{
    const float radius = std::clamp(static_cast<float>(std::abs(z)), 0.0f, 1.0f);
    const float turn = static_cast<float>(std::sin(std::arg(z)));
    return draw::hsv(200 + 140 * x / W + 30 * turn, 0.4f + 0.4f * y / H, 0.3f + 0.35f * radius);
}

template <class Step>
Colour escapeTime(std::complex<double> z, std::complex<double> c, int limit, const Palette& palette, float x, float y,
                  Step step)
{
    for (int n = 0; n < limit; ++n) {
        z = step(z, c);
        if (std::norm(z) > 256.0) {
            const float count = smoothCount(n, z);
            const float contour = 0.88f + 0.12f * std::cos(2 * kPi * count * 0.5f);
            return draw::shade(paletteColour(palette, count * 0.02f + 0.35f * x / W + 0.1f * y / H),
                               (0.5f + 0.5f * y / H) * contour);
        }
    }
    return insideColour(x, y, z);
}

auto square = [](std::complex<double> z, std::complex<double> c) { return z * z + c; };

Image mandelbrot(int scale, const View& view, int limit, const Palette& palette)
{
    return render(scale, view, [&](std::complex<double> c, float x, float y) {
        return escapeTime(std::complex<double>(0, 0), c, limit, palette, x, y, square);
    });
}

Image julia(int scale, std::complex<double> c, const View& view, int limit, const Palette& palette)
{
    return render(scale, view, [&](std::complex<double> z, float x, float y) {
        return escapeTime(z, c, limit, palette, x, y, square);
    });
}

Image burningShip(int scale, const View& view, int limit, const Palette& palette)
{
    return render(scale, view, [&](std::complex<double> c, float x, float y) {
        return escapeTime(std::complex<double>(0, 0), c, limit, palette, x, y,
                          [](std::complex<double> z, std::complex<double> point) {
                              const std::complex<double> folded(std::fabs(z.real()), std::fabs(z.imag()));
                              return folded * folded + point;
                          });
    });
}

/// Newton's method on z³ − 1: the root reached picks the hue, the steps taken the brightness.
Image newton(int scale)
{
    const View view{-0.35, 0.25, 2.2};
    return render(scale, view, [](std::complex<double> z, float x, float y) {
        const std::complex<double> roots[3] = {{1, 0}, {-0.5, std::sqrt(3.0) / 2}, {-0.5, -std::sqrt(3.0) / 2}};
        for (int n = 0; n < 60; ++n) {
            const std::complex<double> z2 = z * z;
            if (std::norm(z2) < 1e-12)
                break;
            z -= (z2 * z - 1.0) / (3.0 * z2);
            for (int r = 0; r < 3; ++r)
                if (std::norm(z - roots[r]) < 1e-6) {
                    const float hue = r * 120.0f + 60 * x / W;
                    return draw::hsv(hue, 0.45f + 0.45f * y / H, std::max(0.25f, 1.0f - n * 0.045f));
                }
        }
        return Colour{20, 20, 30};
    });
}

} // namespace

std::vector<PictureRecipe> fractalPictures()
{
    const Palette fire{{0.0f, 0.15f, 0.3f}, 1.0f};
    const Palette ocean{{0.5f, 0.6f, 0.7f}, 1.3f};
    const Palette candy{{0.8f, 0.9f, 0.3f}, 0.8f};
    const Palette meadow{{0.3f, 0.2f, 0.2f}, 1.1f};
    return {
        {"Mandelbrot", [=](int scale) { return mandelbrot(scale, View{-0.65, 0, 3.1}, 300, fire); }},
        {"SeahorseValley", [=](int scale) { return mandelbrot(scale, View{-0.7453, 0.1127, 0.012}, 500, meadow); }},
        {"ElephantValley", [=](int scale) { return mandelbrot(scale, View{0.2925, 0.0164, 0.018}, 500, candy); }},
        {"JuliaSwirl", [=](int scale) { return julia(scale, {-0.8, 0.156}, View{0, 0, 3.2}, 300, ocean); }},
        {"JuliaSparks", [=](int scale) { return julia(scale, {0.285, 0.01}, View{0, 0, 2.6}, 400, fire); }},
        {"JuliaDendrite", [=](int scale) { return julia(scale, {-0.4, 0.6}, View{0, 0, 3.0}, 300, candy); }},
        {"BurningShip", [=](int scale) { return burningShip(scale, View{-1.762, -0.028, 0.09}, 300, candy); }},
        {"NewtonBasins", newton},
    };
}
