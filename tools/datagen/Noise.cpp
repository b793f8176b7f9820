/*
 * Hashes integer grid corners with the seed and blends the four around a point, so equal seeds and
 * coordinates repeat the same noise; fractal layers that blend at doubling frequencies.
 */
#include "Noise.h"

#include <cmath>

float Noise::lattice(int x, int y) const
{
    std::uint64_t z = seed_ ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9e3779b97f4a7c15ULL) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xc2b2ae3d27d4eb4fULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 24);
}

float Noise::value(float x, float y) const
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const float bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

float Noise::fractal(float x, float y, int octaves) const
{
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x, y) * weight;
        total += weight;
        x = x * 2.0f + 17.3f;
        y = y * 2.0f + 5.1f;
        weight *= 0.5f;
    }
    // Dividing by the summed weights restores the 0..1 range; octaves must be at least 1, or total
    // is zero.
    return sum / total;
}
