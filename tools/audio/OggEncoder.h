#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Encodes interleaved signed 16-bit samples as one Ogg Vorbis stream (VBR at
/// quality -0.1 to 1.0). Streams meant to follow each other in one file need
/// different serial numbers. Empty on an encoder failure.
std::string encodeOggVorbis(const std::vector<std::int16_t>& samples, int channels, int sampleRate,
                            float quality = 0.1f, int serialNumber = 1);
