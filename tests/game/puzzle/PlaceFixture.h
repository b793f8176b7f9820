/*
 * Sets up what a place-mode play screen needs in a test, using generated sounds and a generated
 * font. SetUp works in order of need: files on disk, the open mixer, the asset manager that reads
 * the definitions, then the dialog helper and the picture. A test calls screenFrom first; click
 * and runTicks then drive the game, while control and sounds read what came of it. The helper and
 * the asset manager are registered globally but belong to the fixture, so TearDown takes both
 * registrations back.
 */
#pragma once

#include "Graphics/Display.h"
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/GameDialog.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/Files/IniFile.h"
#include "Core/Audio/SoundEffect.h"
#include "Core/Loop/ThinkScheduler.h"
#include "PlayScreenParts.h"
#include "PuzzleFixture.h"
#include "SineTone.h"
#include "UI/IniBasedDialog.h"
#include "UI/IniDialogHelper.h"
#include "WaveEncoder.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

/// The puzzle pictures plus the game's three place-mode sounds and a font as
/// real files, an asset manager over them, the mixer open, and the bucket
/// helper registered as start-up registers it.
class PlaceFixture : public PuzzleFixture {
protected:
    static constexpr const char* kAssets = R"(
[snd_Button]
Type = SoundEffect
Filename = sounds\button.wav

[snd_NotHere]
Type = SoundEffect
Filename = sounds\nothere.wav

[snd_OnPuzzle]
Type = SoundEffect
Filename = sounds\onpuzzle.wav

[fnt_Test]
Type = Font
Filename = fonts\test.png
)";
    static constexpr int kFrequency = 22050;
    static constexpr int kChannels = 2;

    void SetUp() override
    {
        PuzzleFixture::SetUp();
        std::filesystem::create_directories("sounds");
        std::filesystem::create_directories("fonts");
        const std::string tone =
            encodeWave(sineTone(440, 3000, kFrequency, kChannels), kChannels, kFrequency);
        for (const char* name : {"button", "nothere", "onpuzzle"})
            writeFile(std::string("sounds/") + name + ".wav", tone);
        writeFile("fonts/test.png", fontImage());
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Mix_QuerySpec returns 0 while no device is open, so a mixer that is already open is
        // kept. SDL_mixer needs an open device to load sounds, so this comes before the asset
        // manager.
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
            openAudio(kFrequency, AUDIO_S16LSB, kChannels, 2048);
        writeFile("Assets_Test.ini", kAssets);
        assetsFile = std::make_unique<IniFile>("Assets_Test.ini");
        assetsFile->load();
        assets = std::make_unique<AssetManager>(*assetsFile, Display::current);
        useAssets(assets.get());
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &helper);
        picture = std::make_unique<Picture>(*display, kPng);
    }

    void TearDown() override
    {
        Mix_HaltChannel(-1);
        PuzzleFixture::TearDown();
        // The parts were built with a pointer to the picture, so they go before it. The font
        // handle is dropped while the asset manager still exists, since that member lives until
        // the fixture is destroyed.
        parts.reset();
        screen = nullptr;
        picture.reset();
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        ui().font = FontHandle();
        useAssets(nullptr);
    }

    /// Builds the play screen from the section "dlg_Play" of text for the
    /// choices and shows it.
    GameDialog& screenFrom(const std::string& text, const Choices& choices = Choices())
    {
        // Without this the new parts would be built while the old ones still existed, because the
        // assignment below destroys the old ones last.
        parts.reset();
        parts = std::make_unique<PlayScreenParts>(text, choices, picture.get(), uiContext());
        screen = parts->screen.get();
        screen->show();
        return *screen;
    }

    template <class T>
    T* control(const std::string& name) const
    {
        const auto found = screen->controlsByName.find(name);
        // Null stands both for a name the screen lacks and for a control of another type.
        return found == screen->controlsByName.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

    /// Whether the sound asset is sounding now.
    bool sounding(const std::string& name)
    {
        SoundEffect* effect = assets->getSoundEffect(name).get();
        // The channel is tested first because Mix_Playing(-1) counts all playing channels and
        // would answer for some other sound.
        return effect && effect->channel() >= 0 && Mix_Playing(effect->channel());
    }
    /// "snd_Button,snd_NotHere" and so on: the place-mode sounds now sounding.
    std::string sounds()
    {
        std::string out;
        for (const char* name : {"snd_Button", "snd_NotHere", "snd_OnPuzzle"})
            if (sounding(name))
                out += (out.empty() ? "" : ",") + std::string(name);
        return out;
    }
    static void silence() { Mix_HaltChannel(-1); }

    /// One click of button at (x, y), handled and painted.
    void click(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        pushButton(true, x, y, button);
        pushButton(false, x, y, button);
        game->update();
        game->update();
    }

    Piece* homePiece(int column, int row) const
    {
        for (Piece* piece : picture->pieces())
            if (piece->homeColumn() == column && piece->homeRow() == row)
                return piece;
        return nullptr;
    }

    /// Runs frames, 11 ms apart, until ticks think ticks have passed.
    void runTicks(int ticks)
    {
        ThinkScheduler& scheduler = ThinkScheduler::instance();
        const int until = scheduler.tickCount() + ticks;
        // The limit of 1000 frames, or 11 seconds of test time, ends the loop if ticks stop
        // coming. The check after it wants the exact count, so a frame that runs past the target
        // fails too.
        for (int frames = 0; frames < 1000 && scheduler.tickCount() < until; ++frames) {
            now += 11;
            game->update();
        }
        ASSERT_EQ(scheduler.tickCount(), until);
    }

    /// A font of one glyph, '!', four columns wide, white in rows 1 to 4.
    static std::string fontImage()
    {
        SDL_Surface* image = makeRgbSurface(5, 6);
        fillPixels(image, 0, 0, 5, 6, rgba(0, 200, 200));
        // Covers columns 0 to 3; the magenta pixel that follows sits in the top row at column 4,
        // just right of the glyph.
        fillPixels(image, 0, 1, 4, 4, rgba(255, 255, 255));
        putPixel(image, 4, 0, rgba(255, 0, 255));
        std::string png = encodePng(image, false);
        SDL_FreeSurface(image);
        return png;
    }

    OnDeckFactoryHelper helper;
    std::unique_ptr<IniFile> assetsFile;
    std::unique_ptr<AssetManager> assets;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<PlayScreenParts> parts;
    GameDialog* screen = nullptr;
};

} // namespace testing_support
