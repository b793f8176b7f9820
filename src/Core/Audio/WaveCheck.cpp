/*
 * Walks the chunks of a RIFF WAVE buffer in file order and stops at the first problem or at the
 * data chunk, so nothing behind the sample data is looked at. Each step rests on the one before:
 * the file header first, then a chunk's declared length, and only then the format fields inside
 * it. An Ogg stream is let through on its first four bytes alone.
 */
#include "Core/Audio/WaveCheck.h"

#include "Core/ByteOrder.h"

#include <cstdint>
#include <cstring>

namespace {

using zel::littleEndian16;
using zel::littleEndian32;

const std::size_t kRiffHeaderBytes = 12;
const std::size_t kChunkHeaderBytes = 8;
const std::size_t kFormatBytes = 16;
const unsigned kPcmFormat = 1;

std::string formatProblem(const unsigned char* format, std::uint32_t length)
{
    // The last field read below, bits per sample, ends at byte 16, so a shorter chunk would be
    // read past its end. Extra bytes of a longer chunk are ignored.
    if (length < kFormatBytes)
        return "the WAV format chunk is too short";
    if (littleEndian16(format) != kPcmFormat)
        return "the WAV is not PCM";
    const unsigned channels = littleEndian16(format + 2);
    if (channels != 1 && channels != 2)
        return "the WAV has neither 1 nor 2 channels";
    const std::uint32_t rate = littleEndian32(format + 4);
    if (rate < WaveCheck::kMinRate || rate > WaveCheck::kMaxRate)
        return "the WAV sample rate is outside 4000 to 192000 Hz";
    const unsigned bits = littleEndian16(format + 14);
    if (bits != 8 && bits != 16)
        return "the WAV has neither 8 nor 16 bits per sample";
    return {};
}

} // namespace

std::string WaveCheck::problem(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0)
        return {};
    if (size < kRiffHeaderBytes || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return "not a WAV or Ogg sound";

    bool formatSeen = false;
    std::size_t at = kRiffHeaderBytes;
    // An accepted length fits in what is left, so at never passes size and the unsigned
    // subtraction cannot wrap. A remainder of fewer than 8 bytes ends the walk.
    while (size - at >= kChunkHeaderBytes) {
        const unsigned char* id = bytes + at;
        const std::uint32_t length = littleEndian32(id + 4);
        // Compared by subtraction because adding a 32-bit length to at could overflow a 32-bit
        // size_t. With size 52 and at 12, a chunk may declare at most 32 bytes.
        if (length > size - at - kChunkHeaderBytes)
            return "a WAV chunk is longer than the file";
        if (std::memcmp(id, "fmt ", 4) == 0) {
            const std::string problem = formatProblem(id + kChunkHeaderBytes, length);
            if (!problem.empty())
                return problem;
            formatSeen = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            return formatSeen ? std::string() : "the WAV data comes before its format";
        }
        // The mixer reads chunks back to back, without the padding byte
        // that RIFF puts after an odd length; the check walks as it does.
        at += kChunkHeaderBytes + length;
    }
    return "the WAV has no data chunk";
}
