/*
 * Checks the generated title music as interleaved stereo samples: its peak, the difference between
 * its sides, and whether it can repeat without an audible join. The loop test compares the step
 * from the last frame to the first with the average step, then compares the level near both ends
 * with that of the whole piece.
 */
#include "tools/datagen/SoundSynth.h"
#include "tools/datagen/TitleMusic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const int kChannels = synth::kTitleMusicChannels;

// Root mean square level over a range of frames, with both channels together. Frame 10 starts at
// sample 20 in stereo. The range must not be empty and must lie within the samples.
double rms(const std::vector<float>& samples, std::size_t firstFrame, std::size_t frames)
{
    double sum = 0;
    for (std::size_t i = firstFrame * kChannels; i < (firstFrame + frames) * kChannels; ++i)
        sum += samples[i] * samples[i];
    return std::sqrt(sum / (frames * kChannels));
}

TEST(TitleMusic, IsStereoAtItsPeak)
{
    const std::vector<float> samples = synth::titleMusic();
    // The loop below steps through left and right pairs, so it depends on there being two
    // channels.
    ASSERT_EQ(kChannels, 2);
    ASSERT_EQ(samples.size() % kChannels, 0u);
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    EXPECT_NEAR(loudest, 0.5f, 1e-4);
    double sideDifference = 0;
    for (std::size_t i = 0; i < samples.size(); i += 2)
        sideDifference += std::fabs(samples[i] - samples[i + 1]);
    EXPECT_GT(sideDifference / (samples.size() / 2), 0.005) << "the two sides are the same";
}

TEST(TitleMusic, LoopsWithoutASeam)
{
    const std::vector<float> samples = synth::titleMusic();
    const std::size_t frames = samples.size() / kChannels;
    // Two seconds leave the quarter-second windows at the two ends well apart.
    ASSERT_GT(frames, static_cast<std::size_t>(synth::kSampleRate) * 2);

    // From the last frame to the first is a step like any other: the notes,
    // echoes and reverb of the end go on over the start.
    for (int channel = 0; channel < kChannels; ++channel) {
        double stepSum = 0;
        for (std::size_t frame = 1; frame < frames; ++frame)
            stepSum += std::fabs(samples[frame * kChannels + channel] - samples[(frame - 1) * kChannels + channel]);
        // There is one step fewer than frames, as the first has no predecessor: four frames give
        // three steps.
        const double meanStep = stepSum / (frames - 1);
        const double seamStep = std::fabs(samples[channel] - samples[(frames - 1) * kChannels + channel]);
        EXPECT_LT(seamStep, 3 * meanStep) << "channel " << channel;
    }

    // Neither end fades: the loop keeps its level across the seam.
    const std::size_t second = synth::kSampleRate;
    const double whole = rms(samples, 0, frames);
    EXPECT_GT(rms(samples, 0, second / 4), whole / 2);
    EXPECT_GT(rms(samples, frames - second / 4, second / 4), whole / 2);
}

} // namespace
