#pragma once

#include <string>
#include <vector>

/// Writes mono samples in -1..1 (clipped) as a 16-bit PCM RIFF WAVE file.
bool writeWav(const std::vector<float>& samples, int sampleRate, const std::string& path);
