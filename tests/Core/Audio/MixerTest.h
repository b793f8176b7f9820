#pragma once

#include "Core/Audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace audio_test {

const int kFrequency = 22050;
const int kChannels = 2;

/// Opens the mixer on the dummy audio driver with start-up's format; a case
/// whose mixer cannot be opened there is skipped.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SDL_Init(SDL_INIT_AUDIO) != 0)
            GTEST_SKIP() << "the dummy audio driver does not start: " << SDL_GetError();
        if (!openAudio(kFrequency, AUDIO_S16LSB, kChannels, 2048))
            GTEST_SKIP() << "the dummy audio driver cannot open the mixer: " << SDL_GetError();
    }

    void TearDown() override
    {
        Mix_CloseAudio();
        SDL_Quit();
    }
};

/// Polls until condition holds, at most timeoutMs; true when it held.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

/// How often piece occurs in text.
int countOf(const std::string& text, const std::string& piece);

/// The rest of the first log line that contains start, after start; empty
/// when there is no such line.
std::string restOfLine(const std::string& text, const std::string& start);

/// The number of file descriptors this process has open.
int openFileCount();

/// A sine tone of the mixer's format as a WAV file.
std::string waveTone(int milliseconds);
/// A sine tone of the mixer's format as an Ogg Vorbis stream.
std::string oggTone(int milliseconds, int serialNumber = 1);

} // namespace audio_test
