#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A RIFF WAVE file holding interleaved signed 16-bit PCM samples.
std::string encodeWave(const std::vector<std::int16_t>& samples, int channels, int sampleRate);
