#pragma once

#include "Graphics/Display.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "DisplayFixture.h"
#include "GameFixture.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/Container.h"
#include "UI/ItemListener.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

/// Records every item event, one line each: "lst_Test id=7 index=2".
class ItemTrace : public ItemListener {
public:
    void itemStateChanged(const ItemEvent& event) override
    {
        out << (event.source ? event.source->name : "?") << " id=" << event.id
            << " index=" << event.index << "\n";
    }
    std::string str() const { return out.str(); }
    void clear() { out.str(""); }

    std::ostringstream out;
};

/// The game object with an asset manager over a small assets file whose
/// fonts, highlight skin and scroll bar images lie in "pak1.package", and a
/// screen container covering the window on the root. Controls are built
/// from INI text as the dialog factory builds them.
///
/// Both fonts are 10 pixels high, with 30 glyphs ('!' to '>') 4 pixels wide.
/// Glyph i is inked in rows 1 to 8 with green 8 * i; the list font's ink
/// has red 200 and blue 100, the highlight font's red 50 and blue 250, so
/// a pixel tells which character of which font is drawn there.
class ListFixture : public GameFixture {
protected:
    static constexpr const char* kAssets = R"(
[fnt_List]
Type = Font
Filename = fonts\list.png

[fnt_Highlight]
Type = Font
Filename = fonts\highlight.png

[fnt_Unloadable]
Type = Font
Filename = fonts\missing.png

[skn_Highlight]
Type = Skin
Frames = 1
Frame01 = images\highlight.png
)";

    static constexpr int kFontHeight = 10;
    static constexpr int kGlyphWidth = 4;
    static constexpr int kGlyphs = 30;
    static constexpr std::uint32_t kBlack = 0x000000;
    static constexpr std::uint32_t kUpColour = 0xff0000;
    static constexpr std::uint32_t kDownColour = 0x0000ff;
    static constexpr std::uint32_t kSliderColour = 0x00ff00;
    static constexpr std::uint32_t kHighlightColour = 0x00ffff;
    static constexpr int kHighlightWidth = 30;

    /// Whether the package holds the scroll bar's images.
    virtual bool withBarImages() const { return true; }

    void SetUp() override
    {
        std::vector<std::pair<std::string, std::string>> files = {
            {"fonts\\list.png", fontImage(200, 100)},
            {"fonts\\highlight.png", fontImage(50, 250)},
            {"images\\highlight.png", solidImage(kHighlightWidth, kFontHeight, kHighlightColour)},
        };
        if (withBarImages()) {
            files.push_back({"images\\UI\\ScrollUp.png", solidImage(10, 10, kUpColour)});
            files.push_back({"images\\UI\\ScrollDown.png", solidImage(10, 10, kDownColour)});
            files.push_back({"images\\UI\\ScrollSlider.png", solidImage(10, 10, kSliderColour)});
        }
        writePackage(files);
        writeFile("Assets_Test.ini", kAssets);
        GameFixture::SetUp();
        ini = std::make_unique<IniFile>("Assets_Test.ini");
        ini->load();
        assets = std::make_unique<AssetManager>(*ini, Display::current);
        useAssets(assets.get());
        place(screen, "screen", Rect{0, 0, 640, 480});
        ui().addChild(&screen);
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        controls.clear();
        useAssets(nullptr);
    }

    /// Builds a control named controlName from the INI text of its section
    /// with create, reads the common properties and puts it on the screen.
    /// The fixture owns it.
    template <class Control>
    Control& build(const std::function<UIThing*(IniSection&, const UIContext&)>& create,
                   const std::string& controlName, const std::string& sectionText)
    {
        const std::string fileName = controlName + ".ini";
        writeFile(fileName, "[" + controlName + "]\n" + sectionText);
        IniFile definition(fileName);
        definition.load();
        IniSection& section = definition.section(controlName);
        UIThing* control = create(section, uiContext());
        control->name = controlName;
        control->readProperties(section);
        controls.emplace_back(control);
        screen.addChild(control);
        return *static_cast<Control*>(control);
    }

    /// Takes every control off the screen, deletes it and clears the screen
    /// buffer, for a fresh start within a test.
    void removeControls()
    {
        screen.children.clear();
        controls.clear();
        SDL_FillRect(display->surface(), nullptr, 0);
    }

    /// The control of the screen that has the focus, or null.
    UIThing* focusedChild() const
    {
        return screen.getFocusedWidget();
    }

    /// Only the click lines of a mouse trace.
    static std::string clicks(const std::string& trace)
    {
        std::istringstream lines(trace);
        std::string line, kept;
        while (std::getline(lines, line))
            if (line.rfind("clicked:", 0) == 0)
                kept += line + "\n";
        return kept;
    }

    static std::string fontImage(Uint8 red, Uint8 blue)
    {
        const Uint32 marker = rgba(255, 0, 255);
        const Uint32 cell = rgba(10, 10, 10);
        const int width = kGlyphs * (kGlyphWidth + 1) + 1;
        SDL_Surface* image = makeRgbSurface(width, kFontHeight);
        fillPixels(image, 0, 0, width, kFontHeight, cell);
        for (int glyph = 0; glyph <= kGlyphs; ++glyph)
            putPixel(image, glyph * (kGlyphWidth + 1), 0, marker);
        for (int glyph = 0; glyph < kGlyphs; ++glyph)
            fillPixels(image, glyph * (kGlyphWidth + 1) + 1, 1, kGlyphWidth, kFontHeight - 2,
                       rgba(red, static_cast<Uint8>(8 * glyph), blue));
        std::string png = encodePng(image, false);
        SDL_FreeSurface(image);
        return png;
    }

    static std::string solidImage(int w, int h, std::uint32_t rgb)
    {
        return solidPng(w, h, rgbaFromRgb(rgb));
    }

    /// The character whose glyph is inked as colour in the font of the
    /// given red and blue, or 0. Tolerates the white band drawn over the
    /// selected row when banded.
    static char glyphOf(std::uint32_t colour, int red, int blue, bool banded)
    {
        for (int glyph = 0; glyph < kGlyphs; ++glyph) {
            const int ink[3] = {red, 8 * glyph, blue};
            bool matches = true;
            for (int channel = 0; channel < 3; ++channel) {
                const int seen = (colour >> (16 - 8 * channel)) & 0xff;
                const int expected = banded ? halfWhite(ink[channel]) : ink[channel];
                if (std::abs(seen - expected) > 2)
                    matches = false;
            }
            if (matches)
                return static_cast<char>(33 + glyph);
        }
        return 0;
    }

    /// A channel under white at alpha 127.
    static int halfWhite(int channel) { return channel + (255 - channel) * 127 / 255; }

    static bool isBand(std::uint32_t colour)
    {
        const int expected = halfWhite(0);
        for (int channel = 0; channel < 3; ++channel)
            if (std::abs(static_cast<int>((colour >> (8 * channel)) & 0xff) - expected) > 2)
                return false;
        return true;
    }

    /// What the text at (x, y) shows: "" for nothing, the character in the
    /// list font, or "H" and the character in the highlight font. Text on a
    /// band is drawn over it, so its ink is read as it is.
    std::string textAt(int x, int y, bool /*banded*/) const
    {
        const std::uint32_t colour = bufferAt(x + 1, y + 4);
        if (char c = glyphOf(colour, 200, 100, false))
            return std::string(1, c);
        if (char c = glyphOf(colour, 50, 250, false))
            return "H" + std::string(1, c);
        return "";
    }

    Container screen;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> assets;
    std::vector<std::unique_ptr<UIThing>> controls;
};

} // namespace testing_support
