/*
 * Helpers shared by the audio tests: polling with a timeout, searching log text, counting open
 * descriptors and encoding sine tones in the mixer's format.
 */
#include "Audio/MixerTest.h"

#include "OggEncoder.h"
#include "SineTone.h"
#include "WaveEncoder.h"

#include <filesystem>

namespace audio_test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const Uint32 start = SDL_GetTicks();
    while (!condition()) {
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps.
        if (static_cast<int>(SDL_GetTicks() - start) > timeoutMs)
            return false;
        SDL_Delay(5);
    }
    return true;
}

int countOf(const std::string& text, const std::string& piece)
{
    int count = 0;
    // Matches do not overlap, so "aa" counts twice in "aaaa". piece must not be empty, or the
    // search would not advance.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

std::string restOfLine(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    // Without a newline find gives npos, and substr clamps the length to the end of text.
    return text.substr(from, text.find('\n', from) - from);
}

int openFileCount()
{
    int count = 0;
    // Listing the directory takes a descriptor too, so compare two counts rather than rely on one.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

std::string waveTone(int milliseconds)
{
    return encodeWave(sineTone(440, milliseconds, kFrequency, kChannels), kChannels, kFrequency);
}

std::string oggTone(int milliseconds, int serialNumber)
{
    return encodeOggVorbis(sineTone(440, milliseconds, kFrequency, kChannels), kChannels, kFrequency, 0.1f,
                           serialNumber);
}

} // namespace audio_test
