#pragma once

#include <cstdint>
#include <vector>

/// Samples in -1..1 on the signed 16-bit scale (1 is 32767), rounded to the
/// nearest step; values beyond the range are clipped.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);
