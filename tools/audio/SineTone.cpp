/*
 * Computes one sine value per frame and repeats it for each channel.
 */
#include "SineTone.h"

#include <cmath>

std::vector<std::int16_t> sineTone(double frequency, int milliseconds, int sampleRate, int channels,
                                   int amplitude)
{
    // Multiplying before dividing keeps the precision: 15 ms at 44100 Hz give 661 frames, with the
    // remaining half frame dropped.
    const long frames = static_cast<long>(sampleRate) * milliseconds / 1000;
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * channels);
    const double step = 2.0 * M_PI * frequency / sampleRate;
    for (long frame = 0; frame < frames; ++frame) {
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * std::sin(step * frame)));
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(value);
    }
    return samples;
}
