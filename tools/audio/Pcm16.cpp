/*
 * Converts float samples to 16-bit integers, clipping each one before scaling, so that 1.5 becomes
 * 32767.
 */
#include "Pcm16.h"

#include <algorithm>
#include <cmath>

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples)
{
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (float sample : samples)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    return pcm;
}
