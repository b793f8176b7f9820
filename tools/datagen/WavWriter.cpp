/*
 * Builds a whole WAVE file in memory, header first and then the samples, and writes it in one go;
 * appendU16 and appendU32 put the low byte first, as the format demands.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

void appendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void appendU16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

} // namespace

bool writeWav(const std::vector<float>& samples, int sampleRate, const std::string& path)
{
    const std::uint16_t channels = 1;
    const std::uint16_t bitsPerSample = 16;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 bytes and counts the 36 header bytes that follow: 100
    // samples give 200 data bytes and a size of 236.
    appendU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    appendU32(out, 16);
    appendU16(out, 1);
    appendU16(out, channels);
    appendU32(out, static_cast<std::uint32_t>(sampleRate));
    appendU32(out, static_cast<std::uint32_t>(sampleRate) * channels * bitsPerSample / 8);
    appendU16(out, channels * bitsPerSample / 8);
    appendU16(out, bitsPerSample);
    out += "data";
    appendU32(out, dataBytes);
    for (float sample : samples) {
        // Full scale is 32767 both ways, so -1 becomes -32767.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        appendU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose runs first, so the file is closed after a short write too. Its result counts because
    // buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}
