/*
 * Builds short mono sound effects from decaying sine tones and low-passed noise. Each public
 * function starts from a silent buffer whose length fixes the sound's duration, then adds its
 * layers on top of one another. The layers' amplitudes matter only relative to each other, and
 * their sum may pass 1 along the way. The finishing step therefore has to come last, after the
 * whole mix is in place: it smooths the ends and sets the final level.
 */
#include "SoundSynth.h"

#include "Random.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

const double kPi = 3.14159265358979323846;

// The sample count is rounded down: 0.025 s gives 551 samples, not 551.25.
std::vector<float> silence(double seconds)
{
    return std::vector<float>(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
}

double timeOf(std::size_t index)
{
    return static_cast<double>(index) / kSampleRate;
}

/// Adds a sine whose frequency and amplitude follow the given functions of
/// time (seconds from start), beginning at start seconds.
template <class Frequency, class Amplitude>
void addTone(std::vector<float>& out, double start, Frequency frequency, Amplitude amplitude)
{
    // The phase is summed sample by sample because the frequency may change; computing it as
    // frequency times t would bend the pitch wrongly during a glide.
    double phase = 0;
    // The tone runs to the end of the buffer, so the amplitude function has to make it die away. A
    // start past the end adds nothing.
    for (std::size_t i = static_cast<std::size_t>(start * kSampleRate); i < out.size(); ++i) {
        const double t = timeOf(i) - start;
        phase += 2 * kPi * frequency(t) / kSampleRate;
        out[i] += static_cast<float>(std::sin(phase) * amplitude(t));
    }
}

/// Adds noise through a one-pole low-pass whose cut-off (Hz) and amplitude
/// follow functions of time.
template <class Cutoff, class Amplitude>
void addNoise(std::vector<float>& out, std::uint64_t seed, Cutoff cutoff, Amplitude amplitude)
{
    Random random(seed);
    double state = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Smoothing factor of the low-pass, between 0 and 1: a 4000 Hz cut-off gives about 0.68,
        // 1500 Hz about 0.35, which follows the noise more slowly and sounds duller.
        const double k = 1.0 - std::exp(-2 * kPi * cutoff(t) / kSampleRate);
        state += k * (random.range(-1, 1) - state);
        out[i] += static_cast<float>(state * amplitude(t));
    }
}

double attackDecay(double t, double attack, double decay)
{
    // Reached when a start falls between samples: 0.002 s is sample 44.1, cut to 44, so the first
    // t is slightly below zero.
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    // Decay is a time constant, not a length: the level drops to about 37% for each further decay
    // seconds.
    return std::exp(-(t - attack) / decay);
}

/// Fades in over 1 ms and out over 5 ms, and scales to the peak.
std::vector<float> finish(std::vector<float> samples, float peak)
{
    // The fades take 22 and 110 samples; the cap of a quarter keeps them from overlapping in a
    // very short sound.
    const std::size_t fadeIn = std::min<std::size_t>(samples.size() / 4, kSampleRate / 1000);
    const std::size_t fadeOut = std::min<std::size_t>(samples.size() / 4, kSampleRate / 200);
    for (std::size_t i = 0; i < fadeIn; ++i)
        samples[i] *= static_cast<float>(i) / fadeIn;
    for (std::size_t i = 0; i < fadeOut; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / fadeOut;
    // Measured after the fades, so the result reaches the peak even if a fade lowered the loudest
    // sample. Pure silence stays as it is, which avoids dividing by zero.
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    if (loudest > 0)
        for (float& sample : samples)
            sample *= peak / loudest;
    return samples;
}

} // namespace

std::vector<float> click(float peak)
{
    std::vector<float> out = silence(0.05);
    addTone(out, 0, [](double) { return 1800.0; }, [](double t) { return attackDecay(t, 0.0005, 0.006); });
    addTone(out, 0, [](double) { return 620.0; }, [](double t) { return 0.6 * attackDecay(t, 0.001, 0.014); });
    addNoise(out, 11, [](double) { return 4000.0; }, [](double t) { return 0.8 * attackDecay(t, 0.0003, 0.003); });
    return finish(out, peak);
}

std::vector<float> pop(float peak)
{
    std::vector<float> out = silence(0.12);
    // Glides from 950 Hz towards 300 Hz and is at about 539 Hz after 18 ms.
    auto pitch = [](double t) { return 300.0 + 650.0 * std::exp(-t / 0.018); };
    addTone(out, 0, pitch, [](double t) { return attackDecay(t, 0.001, 0.03); });
    addTone(out, 0, [&](double t) { return 2 * pitch(t); }, [](double t) { return 0.25 * attackDecay(t, 0.001, 0.015); });
    return finish(out, peak);
}

std::vector<float> snap(float peak)
{
    std::vector<float> out = silence(0.09);
    addNoise(out, 41, [](double) { return 2400.0; }, [](double t) { return 1.4 * attackDecay(t, 0.0005, 0.006); });
    addTone(out, 0.002, [](double t) { return 1150.0 - 300.0 * t; }, [](double t) { return attackDecay(t, 0.001, 0.02); });
    addTone(out, 0.002, [](double) { return 2870.0; }, [](double t) { return 0.2 * attackDecay(t, 0.001, 0.01); });
    return finish(out, peak);
}

std::vector<float> refusal(float peak)
{
    std::vector<float> out = silence(0.24);
    // Pairs of start in seconds and frequency in Hz. The first note has faded to about a tenth
    // when the second enters.
    const double notes[2][2] = {{0.0, 233.08}, {0.11, 174.61}};
    for (const auto& note : notes) {
        const double start = note[0], frequency = note[1];
        addTone(out, start, [=](double) { return frequency; }, [](double t) { return attackDecay(t, 0.004, 0.045); });
        addTone(out, start, [=](double) { return 3 * frequency; },
                [](double t) { return 0.12 * attackDecay(t, 0.004, 0.03); });
    }
    return finish(out, peak);
}

std::vector<float> swish(float peak)
{
    std::vector<float> out = silence(0.24);
    // Half a sine wave, 0 at both ends and 1 at 0.12 s; its 0.24 has to match the buffer's length.
    auto bell = [](double t) { return std::sin(kPi * std::clamp(t / 0.24, 0.0, 1.0)); };
    addNoise(out, 23, [&](double t) { return 300.0 + 2600.0 * bell(t); }, [&](double t) { return 1.6 * bell(t) * bell(t); });
    // This rising tone and the falling one below meet at 650 Hz after about 0.121 s, close to the
    // loudest point.
    addTone(out, 0, [](double t) { return 480.0 + 1400.0 * t; }, [&](double t) { return 0.25 * bell(t); });
    addTone(out, 0, [](double t) { return 820.0 - 1400.0 * t; }, [&](double t) { return 0.25 * bell(t); });
    return finish(out, peak);
}

std::vector<float> chime(float peak)
{
    std::vector<float> out = silence(1.25);
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int n = 0; n < 4; ++n) {
        const double start = 0.09 * n;
        const double frequency = notes[n];
        // Ratio to the note's frequency, level and decay of each partial. Higher ones fade sooner,
        // and the 4.16, not being a whole multiple, gives a metallic edge.
        const double partials[][3] = {{1.0, 1.0, 0.42}, {2.0, 0.35, 0.22}, {3.0, 0.12, 0.14}, {4.16, 0.07, 0.08}};
        for (const auto& partial : partials) {
            const double ratio = partial[0], level = partial[1], decay = partial[2];
            addTone(out, start, [=](double) { return frequency * ratio; },
                    [=](double t) { return level * attackDecay(t, 0.003, decay); });
        }
    }
    return finish(out, peak);
}

std::vector<float> tick(float peak)
{
    std::vector<float> out = silence(0.025);
    addTone(out, 0, [](double) { return 2600.0; }, [](double t) { return attackDecay(t, 0.0005, 0.004); });
    return finish(out, peak);
}

std::vector<float> tap(float peak)
{
    std::vector<float> out = silence(0.03);
    addNoise(out, 37, [](double) { return 1500.0; }, [](double t) { return attackDecay(t, 0.0005, 0.005); });
    addTone(out, 0, [](double) { return 400.0; }, [](double t) { return 0.3 * attackDecay(t, 0.001, 0.008); });
    return finish(out, peak);
}

} // namespace synth
