// Every text of the game's dialog definitions against what lies behind it:
// the ink of each label's, list's and button's font is compared with the
// pixels of the background skin under the control (and, for the selected
// row of a list, with its highlight skin). The ratio is the one of the web
// content guidelines: (L1 + 0.05) / (L2 + 0.05) of the relative luminances.

#include "Core/StringTokenizer.h"
#include "GameDataFixture.h"
#include "Graphics/SDLDisplay.h"
#include "UI/Button.h"
#include "UI/Font.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/RadioButtonGroup.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/puzzle/OnDeckFactoryHelper.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace testing_support {
namespace {

// A ratio of exactly 4.5 passes, as only smaller ones are reported. Grey 118 on white gives about
// 4.54 and passes, while grey 119 gives about 4.48 and fails.
const double kLeastContrast = 4.5;

// Channels run from 0 to 255. They are doubles so that meanOf can sum many pixels in one and keep
// the fractions of the mean.
struct Colour {
    double r = 0, g = 0, b = 0;
};

// Turns a gamma-coded channel into linear light from 0 to 1, because luminance weights only add up
// in linear light. 10 takes the straight part (about 0.003), 128 the power curve (about 0.216).
double channel(double value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Colour& colour)
{
    return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
}

// The order of the colours does not matter. Equal colours give 1 and black against white gives
// 1.05 / 0.05 = 21; the 0.05 also keeps the divisor above zero for black.
double contrast(const Colour& a, const Colour& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour rgbOf(SDL_Surface* surface, int x, int y)
{
    // Red is shifted but not masked, so this relies on colourAt returning 0xRRGGBB with nothing in
    // the top byte.
    const std::uint32_t rgb = colourAt(surface, x, y);
    return Colour{double(rgb >> 16), double((rgb >> 8) & 0xff), double(rgb & 0xff)};
}

/// The colour most of a font's glyph pixels have: the fill of its letters,
/// leaving out the transparent background, the marker row, shadows and the
/// blended edges.
Colour inkOf(const Font& font)
{
    SDL_Surface* image = font.image();
    // The bottom-left pixel of a font image defines its transparent colour.
    const std::uint32_t transparent = colourAt(image, 0, image->h - 1);
    std::map<std::uint32_t, int> counts;
    // Row 0 is the marker row, so counting starts at row 1.
    for (int y = 1; y < image->h; ++y)
        for (int x = 0; x < image->w; ++x) {
            const std::uint32_t rgb = colourAt(image, x, y);
            if (rgb != transparent && rgb != 0xff00ff)
                ++counts[rgb];
        }
    std::uint32_t most = 0;
    int best = -1;
    // The map is ordered by colour and the comparison is strict, so on a tie the smallest RGB
    // value wins. An image without a glyph pixel yields black.
    for (const auto& [rgb, count] : counts)
        if (count > best) {
            best = count;
            most = rgb;
        }
    return Colour{double(most >> 16), double((most >> 8) & 0xff), double(most & 0xff)};
}

/// The mean colour of surface over the rectangle (clipped to it).
Colour meanOf(SDL_Surface* surface, const Rect& area)
{
    Colour sum;
    int count = 0;
    for (int y = std::max(0, area.y); y < std::min(surface->h, area.y + area.h); ++y)
        for (int x = std::max(0, area.x); x < std::min(surface->w, area.x + area.w); ++x) {
            const Colour c = rgbOf(surface, x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++count;
        }
    // A rectangle wholly off the surface, or an empty one, has no pixels. It stays black instead
    // of becoming 0 / 0.
    if (count > 0) {
        sum.r /= count;
        sum.g /= count;
        sum.b /= count;
    }
    return sum;
}

class ReadabilityTest : public GameDataFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        // The helpers are registered by address and are members of this fixture, so TearDown has
        // to replace them with null before the fixture object is destroyed.
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        ui().setFont(assets->getFont("fnt_Expo"));
    }

    void TearDown() override
    {
        // The groups are looked up by name and not through a dialog, so the names the test
        // collected are what is needed to remove them here.
        for (const std::string& group : radioGroups)
            RadioButtonGroup::remove(group);
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        ui().setFont(FontHandle());
        GameDataFixture::TearDown();
    }

    /// The screen with only the dialog's background drawn at its place.
    SDL_Surface* backgroundOf(IniBasedDialog& dialog)
    {
        // The dialog is drawn at its own place on the plane, so the absolute rectangles of its
        // controls index the result directly. The result is a copy because imageOf later wipes the
        // display's surface; the caller frees it.
        SDL_FillRect(display->surface(), nullptr, 0);
        if (dialog.background.isSet())
            dialog.background.draw(*display, dialog.rect.x, dialog.rect.y);
        return SDL_ConvertSurface(display->surface(), display->surface()->format, SDL_SWSURFACE);
    }

    /// The image of skin drawn alone on black at (0, 0), and its size.
    SDL_Surface* imageOf(SharedSkinHandle& skin, Rect& size)
    {
        // The copy has the size of the whole display, with the skin in its top-left corner; size
        // tells which part counts. The display's surface is overwritten, and the caller frees the
        // copy.
        SDL_FillRect(display->surface(), nullptr, 0);
        skin.draw(*display, 0, 0);
        const TextureSize found = display->textureSize(skin.currentTexture());
        size = Rect{0, 0, found.width, found.height};
        return SDL_ConvertSurface(display->surface(), display->surface()->format, SDL_SWSURFACE);
    }

    // Failures are collected as text instead of asserted, so one run lists every unreadable
    // control.
    void check(std::ostringstream& failures, const std::string& what, const Font* font, const Colour& behind)
    {
        if (!font) {
            failures << what << ": no font\n";
            return;
        }
        const Colour ink = inkOf(*font);
        const double ratio = contrast(ink, behind);
        if (ratio < kLeastContrast)
            failures << what << ": " << ratio << ":1, ink " << ink.r << "," << ink.g << "," << ink.b
                     << " on " << int(behind.r) << "," << int(behind.g) << "," << int(behind.b) << "\n";
    }

    PictureBrowserFactoryHelper browserHelper;
    OnDeckFactoryHelper bucketHelper;
    std::set<std::string> radioGroups;
};

/// In English (no catalogue) and in every language the game speaks.
TEST_P(ReadabilityTest, EveryTextStandsOutFromWhatIsBehindIt)
{
    // The language is chosen before any dialog is built or any text measured.
    ASSERT_TRUE(assets->texts().choose(GetParam()));
    std::ostringstream failures;
    int checked = 0;
    for (const auto& [sectionName, section] : dialogs->sections()) {
        // A search backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (sectionName.rfind("dlg_", 0) != 0)
            continue;
        const std::vector<std::string> names =
            StringTokenizer(dialogs->section(sectionName).value("Controls"), " ,\r\n\t").tokens();
        for (const std::string& name : names)
            if (!dialogs->section(name).value("Group").empty())
                radioGroups.insert(dialogs->section(name).value("Group"));
        IniBasedDialog dialog(dialogs.get(), sectionName, uiContext());
        // The dialog hangs below the root only while its controls are examined; the link is cut
        // before the dialog goes out of scope.
        dialog.parent = &ui();
        SDL_Surface* behind = backgroundOf(dialog);
        for (const std::string& name : names) {
            const auto found = dialog.controlsByName.find(name);
            if (found == dialog.controlsByName.end())
                continue;
            UIThing* control = found->second;
            const Rect area = control->getAbsoluteRect();
            const std::string what = sectionName + " " + name;
            // The first matching type decides how a control is examined; controls of other types
            // are neither checked nor counted.
            if (auto* label = dynamic_cast<Label*>(control)) {
                check(failures, what, control->getFont().get(), meanOf(behind, area));
                // The text is measured as a single line. Text exactly as wide as the label fits,
                // one pixel more is reported.
                if (const Font* font = control->getFont().get())
                    if (font->textWidth(label->getText()) > area.w || font->getHeight() > area.h)
                        failures << what << ": \"" << label->getText() << "\" is cut by its label\n";
                if (label->disabledFont.isSet())
                    check(failures, what + " disabled", label->disabledFont.get(), meanOf(behind, area));
                ++checked;
            } else if (auto* list = dynamic_cast<List*>(control)) {
                check(failures, what, list->getFont().get(), meanOf(behind, area));
                if (list->highlightSkin.isSet()) {
                    // The band as the list draws it over its background.
                    Rect size;
                    // Only the size is wanted here. This call must come before the blit, because
                    // imageOf clears the display on which the band is then composed.
                    SDL_FreeSurface(imageOf(list->highlightSkin, size));
                    SDL_BlitSurface(behind, nullptr, display->surface(), nullptr);
                    // The first row's band starts inside the margin: a list at (100, 50) with a
                    // margin of 4 has it at (104, 54).
                    const Rect band{area.x + list->margin, area.y + list->margin, size.w, size.h};
                    list->highlightSkin.draw(*display, band.x, band.y);
                    check(failures, what + " selected row", list->highlightFont.get(),
                          meanOf(display->surface(), band));
                }
                ++checked;
            } else if (auto* button = dynamic_cast<Button*>(control)) {
                if (button->getText().empty())
                    continue;
                // All four looks are compared with the button's one font. The faces are drawn on
                // black and not on the dialog, so transparent pixels in them count as black.
                const struct {
                    const char* look;
                    SharedSkinHandle* skin;
                } looks[] = {{"up", &button->upSkin},
                             {"over", &button->overSkin},
                             {"down", &button->downSkin},
                             {"focus", &button->focusSkin}};
                for (const auto& look : looks) {
                    if (!look.skin->isSet())
                        continue;
                    Rect size;
                    SDL_Surface* face = imageOf(*look.skin, size);
                    // The text sits in the middle; the face's rim is left out.
                    const Rect middle{size.w / 4, size.h / 4, size.w / 2, size.h / 2};
                    check(failures, what + " " + look.look, button->getFont().get(), meanOf(face, middle));
                    SDL_FreeSurface(face);
                }
                ++checked;
            }
        }
        SDL_FreeSurface(behind);
        dialog.parent = nullptr;
    }
    // Guards against passing because no control was found; a control counts once, however many
    // looks it has.
    EXPECT_GT(checked, 40) << "the texts of every screen were looked at";
    EXPECT_EQ(failures.str(), "") << "contrast below 4.5:1";
}

// Test names may not be empty, so the empty parameter, which stands for no catalogue, is shown as
// English.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ReadabilityTest, ::testing::Values("", "fr", "de"),
                         [](const auto& info) { return info.param.empty() ? std::string("English") : info.param; });

} // namespace
} // namespace testing_support
