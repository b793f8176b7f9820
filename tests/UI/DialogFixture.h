#pragma once

#include "Graphics/Display.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/Files/IniFile.h"
#include "Core/Audio/SoundEffect.h"
#include "DisplayFixture.h"
#include "GameFixture.h"
#include "ImageFiles.h"
#include "SineTone.h"
#include "TestSupport.h"
#include "UI/ActionListener.h"
#include "UI/IniBasedDialog.h"
#include "UI/ModalFrameListener.h"
#include "WaveEncoder.h"

#include <SDL_mixer.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

/// Records the actions it hears, one line each: "action:btn_Ok#1".
class ActionTrace : public ActionListener {
public:
    void actionPerformed(const ActionEvent& event) override
    {
        out << "action:" << (event.source ? event.source->name : "?") << "#" << event.id << "\n";
        if (then)
            then(event);
    }
    std::string str() const { return out.str(); }
    void clear() { out.str(""); }

    std::ostringstream out;
    /// Runs after the action is recorded.
    std::function<void(const ActionEvent&)> then;
};

/// A dialog screen's per-frame callback that runs a script with the number of
/// the frame just run (1, 2, ...) and ends the loop with kTimedOut after
/// kFrameLimit frames, so that a loop that never ends fails its test instead
/// of hanging it.
class FrameScript : public ModalFrameListener {
public:
    static constexpr int kTimedOut = -999;
    static constexpr int kFrameLimit = 200;

    FrameScript(DialogBox& dialog, std::function<void(int)> script = {})
        : dialog_(dialog), script_(std::move(script))
    {
    }

    void modalFrame(int value) override
    {
        ++frames;
        values.push_back(value);
        if (script_)
            script_(frames);
        if (frames >= kFrameLimit)
            dialog_.endModal(kTimedOut);
    }

    int frames = 0;
    std::vector<int> values;

private:
    DialogBox& dialog_;
    std::function<void(int)> script_;
};

/// The game fixture with an asset manager over a small assets file whose
/// skins, font and sound are real files in "pak1.package", and with dialogs
/// built from definitions the test writes.
class DialogFixture : public GameFixture {
protected:
    static constexpr const char* kAssets = R"(
[skn_Up]
Type = Skin
Frames = 1
Frame01 = images\up.png

[skn_Down]
Type = Skin
Frame01 = images\down.png

[skn_Focus]
Type = Skin
Frame01 = images\focus.png

[skn_Over]
Type = Skin
Frame01 = images\over.png

[skn_Checked]
Type = Skin
Frame01 = images\checked.png

[skn_Unchecked]
Type = Skin
Frame01 = images\unchecked.png

[skn_Disabled]
Type = Skin
Frame01 = images\disabled.png

[skn_Background]
Type = Skin
Frame01 = images\background.png

[skn_Blink]
Type = Skin
Frames = 2
FPS = 10
Frame01 = images\up.png
Frame02 = images\down.png

[fnt_Button]
Type = Font
Filename = fonts\button.png

[mouse_Dialog]
Type = Skin
Frame01 = images\checked.png
HotSpot = 0, 0

[snd_Click]
Type = SoundEffect
Filename = sounds\click.wav
)";

    static constexpr std::uint32_t kRed = 0xff0000;
    static constexpr std::uint32_t kGreen = 0x00ff00;
    static constexpr std::uint32_t kBlue = 0x0000ff;
    static constexpr std::uint32_t kYellow = 0xffff00;
    static constexpr std::uint32_t kCyan = 0x00ffff;
    static constexpr std::uint32_t kGrey = 0x808080;
    static constexpr std::uint32_t kBrown = 0x804000;
    static constexpr std::uint32_t kSlate = 0x204060;
    static constexpr std::uint32_t kOrange = 0xff8000;
    static constexpr std::uint32_t kWhite = 0xffffff;
    static constexpr std::uint32_t kBlack = 0x000000;

    /// Button skins are 20 x 10, check skins 16 x 16, the background
    /// 200 x 150 and the highlight image 10 x 10.
    static constexpr int kSkinW = 20;
    static constexpr int kSkinH = 10;
    static constexpr int kCheckSize = 16;

    static constexpr const char* kHighlightImage = "images\\highlight.png";
    static constexpr const char* kDefinitions = "Dialogs.ini";

    void SetUp() override
    {
        writePackage({
            {"images\\up.png", solidImage(kSkinW, kSkinH, kRed)},
            {"images\\down.png", solidImage(kSkinW, kSkinH, kGreen)},
            {"images\\focus.png", solidImage(kSkinW, kSkinH, kBlue)},
            {"images\\over.png", solidImage(kSkinW, kSkinH, kYellow)},
            {"images\\checked.png", solidImage(kCheckSize, kCheckSize, kCyan)},
            {"images\\unchecked.png", solidImage(kCheckSize, kCheckSize, kGrey)},
            {"images\\disabled.png", solidImage(kCheckSize, kCheckSize, kBrown)},
            {"images\\background.png", solidImage(200, 150, kSlate)},
            {kHighlightImage, solidImage(10, 10, kOrange)},
            {"fonts\\button.png", fontImage()},
            {"sounds\\click.wav",
             encodeWave(sineTone(440, 3000, kFrequency, kChannels), kChannels, kFrequency)},
        });
        GameFixture::SetUp();

        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
            openAudio(kFrequency, AUDIO_S16LSB, kChannels, 2048);

        writeFile("Assets_Test.ini", kAssets);
        assetsFile = std::make_unique<IniFile>("Assets_Test.ini");
        assetsFile->load();
        assets = std::make_unique<AssetManager>(*assetsFile, Display::current);
        useAssets(assets.get());
    }

    void TearDown() override
    {
        Mix_HaltChannel(-1);
        GameFixture::TearDown();
        dialogs.clear();
        ui().font = FontHandle();
        ui().cursor = MouseCursor();
        useAssets(nullptr);
    }

    /// A dialog built from the section of a definition document with text;
    /// the fixture keeps both alive for the test.
    IniBasedDialog& dialogFrom(const std::string& text, const std::string& section,
                               const std::string& fileName = kDefinitions)
    {
        writeFile(fileName, text);
        documents.push_back(std::make_unique<IniFile>(fileName));
        dialogs.push_back(std::make_unique<IniBasedDialog>(documents.back().get(), section, uiContext()));
        return *dialogs.back();
    }

    /// The control built under name, as class T; null when it is missing or
    /// of another class.
    template <class T>
    static T* control(IniBasedDialog& dialog, const std::string& name)
    {
        const auto found = dialog.controlsByName.find(name);
        return found == dialog.controlsByName.end() ? nullptr : dynamic_cast<T*>(found->second);
    }

    /// Runs frames: the first one handles the queued events, the second
    /// paints what they changed.
    void frames(int count = 2)
    {
        for (int i = 0; i < count; ++i)
            game->update();
    }

    /// Whether the sound asset is sounding now.
    bool sounding(const std::string& name)
    {
        SoundEffect* effect = assets->getSoundEffect(name).get();
        return effect && effect->channel() >= 0 && Mix_Playing(effect->channel());
    }

    static std::string solidImage(int w, int h, std::uint32_t rgb)
    {
        return solidPng(w, h, rgbaFromRgb(rgb), true);
    }

    /// A font of one glyph, '!': four columns wide and six rows high, with
    /// white ink in rows 1 to 4 and the transparent colour elsewhere. The
    /// marker column after it closes the glyph.
    static constexpr int kGlyphWidth = 4;
    static constexpr int kFontHeight = 6;
    static std::string fontImage()
    {
        SDL_Surface* image = makeRgbSurface(kGlyphWidth + 1, kFontHeight);
        fillPixels(image, 0, 0, kGlyphWidth + 1, kFontHeight, rgba(0, 200, 200));
        fillPixels(image, 0, 1, kGlyphWidth, kFontHeight - 2, rgba(255, 255, 255));
        putPixel(image, kGlyphWidth, 0, rgba(255, 0, 255));
        std::string png = encodePng(image, false);
        SDL_FreeSurface(image);
        return png;
    }

    static constexpr int kFrequency = 22050;
    static constexpr int kChannels = 2;

    std::unique_ptr<IniFile> assetsFile;
    std::unique_ptr<AssetManager> assets;
    std::vector<std::unique_ptr<IniFile>> documents;
    std::vector<std::unique_ptr<IniBasedDialog>> dialogs;
};

} // namespace testing_support
