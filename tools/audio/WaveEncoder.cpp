/*
 * Writes a 44-byte header and then the samples, with every number in little-endian order through
 * appendLE.
 */
#include "WaveEncoder.h"

namespace {

void appendLE(std::string& bytes, std::uint32_t value, int width)
{
    // Lowest byte first: 0x1234 at width 2 becomes 34 12.
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

std::string encodeWave(const std::vector<std::int16_t>& samples, int channels, int sampleRate)
{
    const std::uint32_t bytesPerFrame = 2 * channels;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data.
    appendLE(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    appendLE(bytes, 16, 4);
    appendLE(bytes, 1, 2); // PCM
    appendLE(bytes, channels, 2);
    appendLE(bytes, sampleRate, 4);
    // Bytes per second: 44100 Hz in stereo gives 44100 * 4 = 176400.
    appendLE(bytes, sampleRate * bytesPerFrame, 4);
    appendLE(bytes, bytesPerFrame, 2);
    appendLE(bytes, 16, 2);
    bytes += "data";
    appendLE(bytes, dataBytes, 4);
    for (std::int16_t sample : samples)
        appendLE(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}
