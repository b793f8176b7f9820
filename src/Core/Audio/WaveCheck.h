#pragma once

#include <cstddef>
#include <string>

/// Checks sound data before the mixer decodes it. Sounds come from packages
/// of any origin, and the mixer trusts what a RIFF WAVE header declares: it
/// allocates every chunk's declared size and converts any rate, which breaks
/// it on rates far from the device's. A WAV passes only as PCM with 1 or 2
/// channels of 8 or 16 bits, a rate of kMinRate to kMaxRate Hz and every
/// chunk up to the data inside the file. Ogg Vorbis data is left to the
/// mixer's own checks; any other data is refused.
class WaveCheck {
public:
    static const unsigned kMinRate = 4000;
    static const unsigned kMaxRate = 192000;

    /// Empty when the mixer may decode the data, otherwise the reason.
    static std::string problem(const void* data, std::size_t size);
};
