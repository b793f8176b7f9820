#pragma once

#include <cstdint>

/// Smooth deterministic value noise over the plane, for clouds, ridges and
/// textures. Values lie in 0..1.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : seed_(seed) {}

    /// Noise with features about one unit apart.
    float value(float x, float y) const;
    /// Sum of octaves of value noise, each twice as fine and half as strong.
    float fractal(float x, float y, int octaves) const;

private:
    float lattice(int x, int y) const;

    std::uint64_t seed_;
};
