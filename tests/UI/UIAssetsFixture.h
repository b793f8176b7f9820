/*
 * Writes a small set of assets to disk, loads them through an ini file into an asset manager and
 * hands that manager to the game, so that UI tests work with real cursors and sounds. SetUp runs
 * in a fixed order: base fixture, image and wave files, ini file, mixer, then the manager built
 * from the loaded ini. TearDown silences the mixer and drops the UI's handles while the manager
 * still exists, and detaches the manager last.
 */
#pragma once

#include "Graphics/Display.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/Audio/SoundEffect.h"
#include "Core/Files/IniFile.h"
#include "GameFixture.h"
#include "ImageFiles.h"
#include "SineTone.h"
#include "TestSupport.h"
#include "WaveEncoder.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

/// The game fixture with an asset manager over a small assets file of
/// cursors, fonts and sounds written as real files, and the mixer open.
class UIAssetsFixture : public GameFixture {
protected:
    // A raw string, so the backslashes reach the ini file as they stand. The name in brackets is
    // the one a test passes on, for example snd_Press to sounding().
    static constexpr const char* kAssets = R"(
[Text]
Greeting = Hello

[mouse_Default]
Type = Skin
Frames = 1
Frame01 = cursors\default.png
HotSpot = 8, 8

[mouse_Hand]
Type = Skin
Frame01 = cursors\hand.png

[mouse_Dialog]
Type = Skin
Frame01 = cursors\dialog.png
HotSpot = 0,0

[txt_Title]
Type = Text
Text = From the assets

[fnt_Expo]
Type = Font
Filename = fonts\expo.png

[fnt_Dialog]
Type = Font
Filename = fonts\dialog.png

[fnt_Control]
Type = Font
Filename = fonts\control.png

[snd_Press]
Type = SoundEffect
Filename = sounds\press.wav

[snd_Release]
Type = SoundEffect
Filename = sounds\release.wav

[snd_Click]
Type = SoundEffect
Filename = sounds\click.wav

[snd_Enter]
Type = SoundEffect
Filename = sounds\enter.wav

[snd_Exit]
Type = SoundEffect
Filename = sounds\exit.wav

[snd_KeyPress]
Type = SoundEffect
Filename = sounds\keypress.wav

[snd_KeyRelease]
Type = SoundEffect
Filename = sounds\keyrelease.wav

[snd_Over]
Type = SoundEffect
Filename = sounds\over.wav
)";

    static constexpr int kFrequency = 22050;
    static constexpr int kChannels = 2;
    /// Long enough to be still sounding whenever a test looks.
    static constexpr int kLongToneMs = 3000;
    // Used for over.wav alone, which therefore ends by itself after a tenth of a second while the
    // other sounds go on for three seconds.
    static constexpr int kShortToneMs = 100;

    void SetUp() override
    {
        GameFixture::SetUp();
        // Loose files in folders, found under their resource names.
        std::filesystem::create_directories("cursors");
        // The folders have to exist before the files are written into them.
        std::filesystem::create_directories("sounds");
        writeFile("cursors/default.png", solidPng(16, 16, rgba(255, 255, 0), true));
        writeFile("cursors/hand.png", solidPng(10, 10, rgba(0, 255, 255), true));
        writeFile("cursors/dialog.png", solidPng(12, 12, rgba(0, 0, 128), true));
        for (const char* name : {"press", "release", "click", "enter", "exit", "keypress",
                                 "keyrelease"})
            writeFile(std::string("sounds/") + name + ".wav", tone(kLongToneMs));
        writeFile("sounds/over.wav", tone(kShortToneMs));
        writeFile("Assets_Test.ini", kAssets);

        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Mix_QuerySpec returns how often the device has been opened, so 0 means it is still
        // closed. A mixer left open by an earlier test is used again and not opened a second time.
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
            openAudio(kFrequency, AUDIO_S16LSB, kChannels, 2048);

        ini = std::make_unique<IniFile>("Assets_Test.ini");
        ini->load();
        assets = std::make_unique<AssetManager>(*ini, Display::current);
        useAssets(assets.get());
    }

    void TearDown() override
    {
        // Channel -1 means all channels; without this a three-second tone would run on into the
        // next test.
        Mix_HaltChannel(-1);
        // Empty handles replace the ones the UI may have taken from the asset manager, before the
        // base fixture is torn down.
        ui().cursor = MouseCursor();
        ui().font = FontHandle();
        GameFixture::TearDown();
        useAssets(nullptr);
    }

    static std::string tone(int milliseconds)
    {
        // The two helpers take channels and frequency in opposite order; as both are plain ints, a
        // swap would compile unnoticed.
        return encodeWave(sineTone(440, milliseconds, kFrequency, kChannels), kChannels, kFrequency);
    }

    /// Whether the sound asset is sounding now.
    bool sounding(const std::string& name)
    {
        // The channel is checked first because Mix_Playing(-1) would count the playing channels of
        // the whole mixer, and another sound could then pass for this one.
        SoundEffect* effect = assets->getSoundEffect(name).get();
        return effect && effect->channel() >= 0 && Mix_Playing(effect->channel());
    }

    // Declared before the manager that is built from it, so it is destroyed after that manager.
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> assets;
};

} // namespace testing_support
