/*
 * Checks the synthesised sound effects twice over: as raw float samples, and as WAV files decoded
 * by SDL_mixer. Each effect is made by calling its function with the peak it should reach. The
 * sample test needs no audio device, while the mixer test is skipped when the fixture could not
 * open one. The decoded data has the format the mixer was opened with, so the test asks for that
 * format before it judges length or loudness.
 */
#include "TestSupport.h"

#include "tools/datagen/SoundSynth.h"
#include "tools/datagen/WavWriter.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct EffectCase {
    const char* name;
    // Takes the wanted peak and returns mono samples.
    std::vector<float> (*make)(float);
    float peak;
    double minimumSeconds;
    double maximumSeconds;
};

void PrintTo(const EffectCase& effect, std::ostream* out)
{
    *out << effect.name;
}

class SoundEffectTest : public ::testing::TestWithParam<EffectCase> {
protected:
    void SetUp() override
    {
        // SDL_InitSubSystem returns 0 on success, and the mixer is opened only after that. A
        // failure is remembered rather than reported, so that tests without need of a device still
        // run.
        mixerOpen_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                     Mix_OpenAudio(synth::kSampleRate, AUDIO_S16SYS, 1, 512) == 0;
    }

    void TearDown() override
    {
        // The mixer is closed before the audio subsystem it uses, and only if it was opened.
        if (mixerOpen_)
            Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool mixerOpen_ = false;
};

TEST_P(SoundEffectTest, SynthesisedEffectIsShortSmoothAndAtItsPeak)
{
    const EffectCase& effect = GetParam();
    const std::vector<float> samples = effect.make(effect.peak);
    const double seconds = static_cast<double>(samples.size()) / synth::kSampleRate;
    EXPECT_GE(seconds, effect.minimumSeconds);
    EXPECT_LE(seconds, effect.maximumSeconds);
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    // The peak is checked from both sides, so an effect that is too quiet fails just like one that
    // is too loud.
    EXPECT_NEAR(loudest, effect.peak, 1e-4);
    EXPECT_LT(std::fabs(samples.front()), 0.01f) << "starts with a click";
    EXPECT_LT(std::fabs(samples.back()), 0.01f) << "ends with a click";
}

TEST_P(SoundEffectTest, WrittenWaveDecodesThroughTheMixer)
{
    if (!mixerOpen_)
        GTEST_SKIP() << "no audio device: " << Mix_GetError();
    const EffectCase& effect = GetParam();
    const std::vector<float> samples = effect.make(effect.peak);
    ASSERT_TRUE(writeWav(samples, synth::kSampleRate, "effect.wav"));

    const std::string bytes = testing_support::readFile("effect.wav");
    // The stream reads straight from bytes without copying, so the string must outlive it. The 0
    // passed to the loader leaves closing the stream to this test.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();

    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The device may have been opened with another rate or format, so an exact length is expected
    // only when both fit. The low byte of the format is the bits per sample. With two channels,
    // 1000 mono samples become 1000 * 2 * 2 = 4000 bytes.
    if (frequency == synth::kSampleRate && (format & 0xff) == 16)
        EXPECT_EQ(chunk->alen, samples.size() * 2 * channels);
    else
        EXPECT_GT(chunk->alen, 0u);

    // The loudest decoded sample matches the peak the effect was made with.
    if (format == AUDIO_S16SYS) {
        const Sint16* decoded = reinterpret_cast<const Sint16*>(chunk->abuf);
        int loudest = 0;
        for (Uint32 i = 0; i < chunk->alen / 2; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(decoded[i])));
        // A peak of 0.55 is stored as about 18022, which divided by 32767 gives 0.55 again. The
        // tolerance leaves room for rounding and conversion.
        EXPECT_NEAR(loudest / 32767.0, effect.peak, 0.01);
    }
    Mix_FreeChunk(chunk);
}

// The numbers are the peak, then the shortest and longest length in seconds.
INSTANTIATE_TEST_SUITE_P(Effects, SoundEffectTest,
                         ::testing::Values(EffectCase{"Click", synth::click, 0.55f, 0.03, 0.08},
                                           EffectCase{"Pop", synth::pop, 0.6f, 0.08, 0.2},
                                           EffectCase{"Refusal", synth::refusal, 0.5f, 0.15, 0.35},
                                           EffectCase{"Swish", synth::swish, 0.5f, 0.15, 0.35},
                                           EffectCase{"Chime", synth::chime, 0.6f, 0.8, 1.6},
                                           EffectCase{"Tick", synth::tick, 0.25f, 0.01, 0.05},
                                           EffectCase{"Tap", synth::tap, 0.35f, 0.01, 0.05}),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

} // namespace
