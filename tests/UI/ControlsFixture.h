#pragma once

#include "Graphics/Display.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "DisplayFixture.h"
#include "GameFixture.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/AdjustmentListener.h"
#include "UI/Container.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

/// Colours as the pixel checks read them, 0xRRGGBB.
const std::uint32_t kBlackPixel = 0x000000;
const std::uint32_t kWhitePixel = 0xffffff;
const std::uint32_t kGreenPixel = 0x00ff00;
const std::uint32_t kRedPixel = 0xff0000;
const std::uint32_t kBluePixel = 0x0000ff;
const std::uint32_t kYellowPixel = 0xffff00;
const std::uint32_t kCyanPixel = 0x00ffff;
const std::uint32_t kOrangePixel = 0xff8000;

/// Records every adjustment it hears, one line each:
/// "hs_Volume type=2 value=255".
class AdjustmentTrace : public AdjustmentListener {
public:
    void adjustmentValueChanged(const AdjustmentEvent& event) override
    {
        out << (event.source ? event.source->name : "?") << " type=" << event.type
            << " value=" << event.value << "\n";
    }
    std::string str() const { return out.str(); }
    void clear() { out.str(""); }

    std::ostringstream out;
};

/// The game object with an asset manager over a small assets file whose
/// skins and font live in "pak1.package", and a screen container on the root
/// at (40, 30) that holds the controls a test builds from INI sections.
///
/// The font "fnt_Label" is 12 pixels high: '!' is 4 columns of white and '"'
/// 6 columns of green, each inked on rows 0 to 10; a space is 4 wide.
class ControlsFixture : public GameFixture {
protected:
    static constexpr const char* kAssets = R"(
[fnt_Label]
Type = Font
Filename = fonts\label.png

[skn_Knob]
Type = Skin
Frames = 1
Frame01 = images\knob.png

[skn_Picture]
Type = Skin
Frames = 1
Frame01 = images\picture.png

[skn_Blink]
Type = Skin
Frames = 2
FPS = 10
Frame01 = images\yellow.png
Frame02 = images\cyan.png
)";

    static constexpr int kScreenX = 40;
    static constexpr int kScreenY = 30;
    static constexpr int kFontHeight = 12;
    static constexpr int kInkRows = 11;
    static constexpr int kKnobWidth = 20;
    static constexpr int kKnobHeight = 10;
    /// The skin "skn_Blink" changes frames this often.
    static constexpr int kBlinkFrameMs = 100;

    void SetUp() override
    {
        writePackage({{"fonts\\label.png", fontImage()},
                      {"images\\knob.png", solidPng(kKnobWidth, kKnobHeight, rgba(255, 0, 0))},
                      {"images\\picture.png", solidPng(30, 20, rgba(0, 0, 255))},
                      {"images\\yellow.png", solidPng(16, 16, rgba(255, 255, 0))},
                      {"images\\cyan.png", solidPng(16, 16, rgba(0, 255, 255))}});
        GameFixture::SetUp();
        writeFile("Assets_Test.ini", kAssets);
        ini = std::make_unique<IniFile>("Assets_Test.ini");
        ini->load();
        assets = std::make_unique<AssetManager>(*ini, Display::current);
        useAssets(assets.get());
        place(screen, "screen", Rect{kScreenX, kScreenY, 560, 420});
        ui().addChild(&screen);
    }

    void TearDown() override
    {
        screen.children.clear();
        owned.clear();
        GameFixture::TearDown();
        useAssets(nullptr);
    }

    /// Builds a control from a section of INI text as the dialog factory
    /// does: its creation operation, its name, then the common properties.
    /// The control goes onto the screen and is owned by the fixture.
    template <class Control>
    Control* build(const std::string& controlName, const std::string& sectionText)
    {
        const std::string fileName = "Controls" + std::to_string(++definitions) + ".ini";
        writeFile(fileName, "[" + controlName + "]\n" + sectionText);
        IniFile definition(fileName);
        definition.load();
        IniSection& section = definition.section(controlName);
        auto* control = static_cast<Control*>(Control::createFromSection(section, uiContext()));
        control->name = controlName;
        if (!control->propertiesRead)
            control->readProperties(section);
        owned.emplace_back(control);
        screen.addChild(control);
        return control;
    }

    /// Takes a control off the screen and deletes it.
    void discard(UIThing* control)
    {
        screen.removeChild(control);
        for (auto it = owned.begin(); it != owned.end(); ++it)
            if (it->get() == control) {
                owned.erase(it);
                return;
            }
    }

    /// Takes every control off the screen and blacks out the buffer, for a
    /// table of cases in one test.
    void clearScreen()
    {
        screen.children.clear();
        owned.clear();
        SDL_FillRect(display->surface(), nullptr, 0);
    }

    /// Moves the driven clock on and runs one frame.
    void advance(int milliseconds)
    {
        now += static_cast<std::uint32_t>(milliseconds);
        game->update();
    }

    /// The SFont image of "fnt_Label": markers at columns 4 and 11, a last
    /// column of its own, and the cell colour (0, 200, 200) at the
    /// bottom-left as the transparent colour.
    static std::string fontImage()
    {
        SDL_Surface* image = makeRgbSurface(13, kFontHeight);
        fillPixels(image, 0, 0, 13, kFontHeight, rgba(0, 200, 200));
        putPixel(image, 4, 0, rgba(255, 0, 255));
        putPixel(image, 11, 0, rgba(255, 0, 255));
        fillPixels(image, 0, 0, 4, kInkRows, rgba(255, 255, 255));
        fillPixels(image, 5, 0, 6, kInkRows, rgba(0, 255, 0));
        std::string png = encodePng(image, false);
        SDL_FreeSurface(image);
        return png;
    }

    Container screen;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> assets;
    std::vector<std::unique_ptr<UIThing>> owned;
    int definitions = 0;
};

} // namespace testing_support
