#pragma once

// The camera photos the benchmarks decode, made in memory:
// - fineNoiseJpeg: a fine pattern of 32 levels over gradients in every
//   pixel at quality 90, far more detail than a camera records (about 7 bits
//   a pixel): the worst case of JPEG's entropy decoding, no EXIF block;
// - cameraJpeg: a scene of gradients, soft-edged discs, a texture varying
//   over 16-pixel cells (foliage, fabric) and a grain of +-3 levels, at
//   quality 90, about the size a 12-megapixel camera writes, with the EXIF
//   block cameras write: orientation 1 and a 160 x 120 JPEG copy of the
//   scene as its embedded thumbnail (left out when withCopy is false).

#include "ExifBlock.h"
#include "JpegEncoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench_photos {

inline std::uint32_t mixed(std::uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

inline std::string fineNoiseJpeg(int width, int height, int seed)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int detail = ((x * 7) ^ (y * 13) ^ seed) & 31;
            pixels[at++] = static_cast<std::uint8_t>(x * 200 / width + detail);
            pixels[at++] = static_cast<std::uint8_t>(y * 200 / height + detail);
            pixels[at++] = static_cast<std::uint8_t>((x + y + seed * 97) * 100 / width + detail);
        }
    return encodeJpeg(width, height, 3, pixels, 90);
}

/// The scene of cameraJpeg at width x height: the same picture at any size,
/// the grain and texture cells scaled with it.
inline std::vector<std::uint8_t> cameraScene(int width, int height, int seed)
{
    const int cell = std::max(1, 6 * width / 4000);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    std::size_t at = 0;
    auto texture = [&](int cx, int cy) {
        return static_cast<int>(mixed(static_cast<std::uint32_t>(cx * 7919 + cy * 104729 + seed * 15485863)) % 41) -
               20;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Value noise: the texture of the four cells around, blended.
            const int cx = x / cell, cy = y / cell;
            const int fx = x % cell, fy = y % cell;
            const int top = texture(cx, cy) * (cell - fx) + texture(cx + 1, cy) * fx;
            const int bottom = texture(cx, cy + 1) * (cell - fx) + texture(cx + 1, cy + 1) * fx;
            const int detail = (top * (cell - fy) + bottom * fy) / (cell * cell);
            const int grain =
                static_cast<int>(mixed(static_cast<std::uint32_t>(y * width + x) ^ static_cast<std::uint32_t>(seed)) % 7) - 3;
            int r = 40 + 180 * x / width, g = 60 + 150 * y / height, b = 200 - 120 * (x + y) / (width + height);
            for (int disc = 0; disc < 3; ++disc) {
                const long long dx = x - width * (disc + 1) / 4, dy = y - height * ((disc + seed) % 2 + 1) / 3;
                const long long radius = std::min(width, height) / 6;
                if (dx * dx + dy * dy < radius * radius) {
                    r = 230 - 60 * disc;
                    g = 50 + 70 * disc;
                    b = 40;
                }
            }
            auto level = [&](int v) { return static_cast<std::uint8_t>(std::clamp(v + detail + grain, 0, 255)); };
            pixels[at++] = level(r);
            pixels[at++] = level(g);
            pixels[at++] = level(b);
        }
    return pixels;
}

inline std::string cameraJpeg(int width, int height, int seed, bool withCopy = true)
{
    const std::string photo = encodeJpeg(width, height, 3, cameraScene(width, height, seed), 92, true);
    const std::string copy =
        withCopy ? encodeJpeg(160, 120, 3, cameraScene(160, 120, seed), 85, true) : std::string();
    return withExifBlock(photo, 1, copy);
}

} // namespace bench_photos
