#pragma once

#include <cstdint>
#include <vector>

/// A sine tone as interleaved signed 16-bit samples, the same on every
/// channel; amplitude is the peak on the 16-bit scale (0 to 32767).
std::vector<std::int16_t> sineTone(double frequency, int milliseconds, int sampleRate, int channels,
                                   int amplitude = 12000);
