// The game's screens in every language it has a catalogue for: every text of
// every dialog definition shows its catalogue's translation and fits its
// control, and every catalogue translates every text of the English one.

#include "Core/Assets/TextCatalogue.h"
#include "Core/StringTokenizer.h"
#include "GameDataFixture.h"
#include "UI/Button.h"
#include "UI/Font.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/RadioButtonGroup.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/records/RecordBook.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace testing_support {
namespace {

// Both readers of a dialog's Controls value split it with this one set, so the two tests that walk
// the definitions see the same control names.
const char* const kControlDelimiters = " ,\r\n\t";

/// The languages with a catalogue in the game's data, English left out.
std::vector<std::string> catalogueLanguages()
{
    // Runs while the test parameters are gathered, before any fixture exists, so it reads the
    // source folder and not the package. fr.ini gives "fr"; en.ini and files with another
    // extension are passed over.
    std::vector<std::string> languages;
    const std::string folder = std::string(PIXAROON_SOURCE_DIR) + "/data/content/lang";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ini" && entry.path().stem() != "en")
            languages.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the order of the tests the same on every
    // machine.
    std::sort(languages.begin(), languages.end());
    return languages;
}

/// The dialog sections of the game's definitions, from their source files.
std::vector<std::string> dialogSections()
{
    // A set, because a section found in two files must give one parameter only: GoogleTest refuses
    // two tests of the same name.
    std::set<std::string> sections;
    // "  [dlg_MainMenu]" gives "dlg_MainMenu". A header behind a comment sign does not match,
    // since only blanks may come before the bracket.
    const std::regex header(R"(^\s*\[(dlg_[A-Za-z0-9_]+)\])");
    const std::string folder = std::string(PIXAROON_SOURCE_DIR) + "/data/content/UI";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::string line;
        std::smatch found;
        while (std::getline(in, line))
            if (std::regex_search(line, found, header))
                sections.insert(found[1]);
    }
    return {sections.begin(), sections.end()};
}

/// A catalogue as the game's package holds it, read on its own.
std::unique_ptr<IniFile> packedCatalogue(const std::string& language)
{
    // The expected texts come from this separate copy, so they do not depend on which language the
    // fixture's assets have chosen.
    auto catalogue = std::make_unique<IniFile>(TextCatalogue::fileNameOf(language));
    catalogue->load();
    return catalogue;
}

// Sets up what the game's dialogs need before a test builds one: the helpers for the picture
// browser and the bucket, and a font on the root. Tests choose their language themselves.
class LanguageFixture : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        ui().setFont(assets->getFont("fnt_Expo"));
    }

    // Undoes SetUp in reverse, with the base class last because dialogs, assets and the root are
    // still used here. The helpers are registered by address and are members of this fixture, so
    // they must be unregistered before it is destroyed.
    void TearDown() override
    {
        // Goes through every section, whether or not the test built a dialog from it. Several
        // controls can name one group, so the same name may be removed more than once.
        for (const auto& [name, section] : dialogs->sections())
            if (!dialogs->section(name).value("Group").empty())
                RadioButtonGroup::remove(dialogs->section(name).value("Group"));
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        ui().setFont(FontHandle());
        GameDataFixture::TearDown();
    }

    /// Notes in failures a shown text that does not fit inside area in font.
    static void checkFits(std::ostringstream& failures, const std::string& what, const Font* font,
                          const std::string& shown, const Rect& area)
    {
        // Noted and left at once, as the measuring below dereferences the font.
        if (!font) {
            failures << what << ": no font\n";
            return;
        }
        // Only sizes count, not positions, and an exact fit passes: a text 120 wide fits an area
        // 120 wide, one of 121 does not. The text is measured as one line.
        if (font->textWidth(shown) > area.w || font->getHeight() > area.h)
            failures << what << ": \"" << shown << "\" is " << font->textWidth(shown) << " x " << font->getHeight()
                     << " in " << area.w << " x " << area.h << "\n";
    }

    PictureBrowserFactoryHelper browserHelper;
    OnDeckFactoryHelper bucketHelper;
};

// The parameter is the dialog section first and the language second, the order in which Combine
// below supplies them.
class DialogInLanguageTest : public LanguageFixture,
                             public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

// Walks the definition's controls, works out from the definition where the catalogue keeps each
// text, and compares that with what the built control shows. Mismatches are collected in a stream,
// so one run lists them all.
TEST_P(DialogInLanguageTest, EveryTextIsTheCataloguesAndFitsItsControl)
{
    const auto& [sectionName, language] = GetParam();
    // Chosen before the dialog is built, so that its controls are made with this language in
    // force.
    ASSERT_TRUE(assets->texts().choose(language));
    const std::unique_ptr<IniFile> catalogue = packedCatalogue(language);
    IniBasedDialog dialog(dialogs.get(), sectionName, uiContext());
    // The dialog is never shown; it is hung under the root by hand while its controls are
    // measured, and taken off again before it goes out of scope.
    dialog.parent = &ui();

    std::ostringstream failures;
    // Counts the texts the definition asks for, also those the catalogue lacks, so a dialog with
    // missing translations is not mistaken for one without texts.
    int translated = 0;
    const std::string title = dialogs->section(sectionName).value("Title");
    if (!title.empty()) {
        EXPECT_EQ(dialog.getText(), catalogue->section(sectionName).value("Title"));
        ++translated;
    }
    const std::vector<std::string> names =
        StringTokenizer(dialogs->section(sectionName).value("Controls"), kControlDelimiters).tokens();
    for (const std::string& name : names) {
        // A name in Controls for which the dialog built no control is passed over.
        const auto found = dialog.controlsByName.find(name);
        if (found == dialog.controlsByName.end())
            continue;
        UIThing* control = found->second;
        IniSection& definition = dialogs->section(name);
        // TextAsset goes before Text and changes the section looked up: a control lbl_A with
        // TextAsset txt_B is translated under [txt_B], one with only Text under [lbl_A].
        const std::string asset = definition.value("TextAsset");
        std::string wanted;
        if (!asset.empty())
            wanted = catalogue->section(asset).value("Text");
        else if (!definition.value("Text").empty())
            wanted = catalogue->section(name).value("Text");
        else
            continue;
        ++translated;
        // An empty value stands for a missing one. Going on here keeps the same gap from being
        // noted again as a wrong text.
        if (wanted.empty()) {
            failures << name << ": no text in " << catalogue->fileName() << "\n";
            continue;
        }
        if (control->getText() != wanted)
            failures << name << ": shows \"" << control->getText() << "\", not \"" << wanted << "\"\n";
        // Labels and buttons, with the classes derived from them, are measured; for other controls
        // the words alone are compared.
        if (dynamic_cast<Label*>(control) || dynamic_cast<Button*>(control))
            checkFits(failures, name, control->getFont().get(), control->getText(), control->getAbsoluteRect());
    }
    dialog.parent = nullptr;
    EXPECT_EQ(failures.str(), "");
    // Reported as skipped, so that a dialog without texts does not count as a checked one.
    if (translated == 0)
        GTEST_SKIP() << sectionName << " shows no text of its own";
}

// Makes one test for each pair, named like dlg_MainMenu_fr. GoogleTest accepts only letters,
// digits and underscores in such names, so a catalogue file called pt-BR.ini would need another
// naming here.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogInLanguageTest,
                         ::testing::Combine(::testing::ValuesIn(dialogSections()),
                                            ::testing::ValuesIn(catalogueLanguages())),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

class LanguageTest : public LanguageFixture, public ::testing::WithParamInterface<std::string> {};

/// The texts the game writes into controls itself, with the longest values
/// they take, against the controls they go to.
TEST_P(LanguageTest, TheGamesOwnTextsFitWhereTheyAreShown)
{
    const std::string language = GetParam();
    ASSERT_TRUE(assets->texts().choose(language));
    const TextCatalogue& texts = assets->texts();
    const std::string manyMoves = RecordBook::movesText(9999, assets.get());
    // Both modes' records share one label, three blanks apart. With the English wording this is
    // "Place: best 9:59:59, 9999 moves   Swap: best 9:59:59, 9999 moves".
    const std::string record = (texts.format("ModeRecord", "%s: best %s, %s") %
                                texts.message("PlaceModeTitle", "Place") % "9:59:59" % manyMoves)
                                   .str() +
                               "   " +
                               (texts.format("ModeRecord", "%s: best %s, %s") %
                                texts.message("SwapModeTitle", "Swap") % "9:59:59" % manyMoves)
                                   .str();
    // Each row is built as its own dialog below. The pause label has two rows because it can show
    // either cause.
    const struct {
        const char* dialog;
        const char* control;
        std::string shown;
    } cases[] = {
        {"dlg_Preview", "btn_Preview_Play", texts.message("StartAgain", "Start again")},
        {"dlg_Finished", "lbl_Finished_BestTime", (texts.format("BestTime", "best %s") % "9:59:59").str()},
        {"dlg_Finished", "lbl_Finished_BestMoves", (texts.format("BestMoves", "best %s") % manyMoves).str()},
        {"dlg_PlayScreen", GameDialog::kPauseCauseName,
         texts.message("PausedByPlayer", GameDialog::kPausedByPlayerText)},
        {"dlg_PlayScreen", GameDialog::kPauseCauseName,
         texts.message("PausedByWindow", GameDialog::kPausedByWindowText)},
        {"dlg_MainMenu", "lbl_MainMenu_Record", record},
    };
    std::ostringstream failures;
    for (const auto& c : cases) {
        // A percent sign left after formatting means a placeholder that was not filled in.
        EXPECT_EQ(c.shown.find('%'), std::string::npos) << c.shown;
        IniBasedDialog dialog(dialogs.get(), c.dialog, uiContext());
        dialog.parent = &ui();
        UIThing* control = dialog.control<UIThing>(c.control);
        // Stops the test, since the next line dereferences the control.
        ASSERT_NE(control, nullptr) << c.control;
        checkFits(failures, c.control, control->getFont().get(), c.shown, control->getAbsoluteRect());
        dialog.parent = nullptr;
    }
    // The band over a thumbnail of a game in progress.
    const Font* font = assets->getFont("fnt_Expo").get();
    // The band is no control with a rectangle to ask for, so its area is given by hand: the
    // thumbnail's width and a height of 100.
    checkFits(failures, "the band of a game in progress", font, texts.message("InProgress", "in progress"),
              Rect{0, 0, PictureBrowser::kThumbnailWidth, 100});
    EXPECT_EQ(failures.str(), "");
}

/// A count of moves in the menu's records and on the finished screen is
/// the catalogue's, one move and many alike; without texts it is English.
TEST_F(LanguageFixture, ACountOfMovesIsWrittenInTheChosenLanguage)
{
    // Only 1 takes the singular; 0 takes the plural in the English and German rows.
    const struct {
        const char* language;
        int moves;
        const char* text;
    } cases[] = {
        {"en", 1, "1 move"}, {"en", 0, "0 moves"}, {"fr", 1, "1 coup"},
        {"fr", 12, "12 coups"}, {"de", 1, "1 Zug"}, {"de", 0, "0 Züge"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(assets->texts().choose(c.language)) << c.language;
        EXPECT_EQ(RecordBook::movesText(c.moves, assets.get()), c.text) << c.language << " " << c.moves;
    }
    EXPECT_EQ(RecordBook::movesText(3, nullptr), "3 moves");
}

/// One line per text of the English catalogue that a catalogue lacks.
TEST_P(LanguageTest, TheCatalogueHasEveryTextOfTheEnglishOne)
{
    const std::unique_ptr<IniFile> english = packedCatalogue("en");
    const std::unique_ptr<IniFile> catalogue = packedCatalogue(GetParam());
    // An English catalogue that came out empty would let the first loop pass with nothing
    // compared.
    ASSERT_GT(english->sections().size(), 50u);
    std::ostringstream missing;
    for (const auto& [section, values] : english->sections())
        for (const auto& [key, text] : values.values())
            if (catalogue->section(section).value(key).empty())
                missing << "Warning: " << catalogue->fileName() << " has no [" << section << "] " << key << " (\""
                        << text << "\")\n";
    EXPECT_EQ(missing.str(), "");
    std::ostringstream extra;
    // The same comparison the other way round: a key that English lacks is left over or misspelt.
    for (const auto& [section, values] : catalogue->sections())
        for (const auto& [key, text] : values.values())
            if (english->section(section).value(key).empty())
                extra << "[" << section << "] " << key << "\n";
    EXPECT_EQ(extra.str(), "") << "texts no screen shows";
}

/// The skins with words on them: each is a skin of the game, and the
/// language's picture is not the English one unless the language names the
/// English skin (its words are the same).
TEST_P(LanguageTest, EverySkinWithWordsHasThePictureOfTheLanguage)
{
    const std::unique_ptr<IniFile> english = packedCatalogue("en");
    const std::unique_ptr<IniFile> catalogue = packedCatalogue(GetParam());
    // Each key is the name of an English skin, and its value is the skin shown in its place in
    // that language.
    const auto& skins = english->section(TextCatalogue::kSkinsSection).values();
    ASSERT_GE(skins.size(), 8u);
    // Draws a skin on a cleared surface, so nothing of the previous one remains, and returns every
    // second pixel of every second row. On a 640 x 480 surface that is 76800 samples. The name is
    // resolved under the language chosen at the time of the call.
    auto picture = [this](const std::string& skin) {
        SDL_FillRect(display->surface(), nullptr, 0);
        SharedSkinHandle handle = assets->getSkin(skin);
        EXPECT_TRUE(handle.isSet()) << skin;
        handle.draw(*display, 0, 0);
        const SDL_Surface* screen = display->surface();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < screen->h; y += 2)
            for (int x = 0; x < screen->w; x += 2)
                pixels.push_back(colourAt(display->surface(), x, y));
        return pixels;
    };
    for (const auto& [skin, same] : skins) {
        EXPECT_EQ(same, skin) << "English keeps its own";
        const std::string translated = catalogue->section(TextCatalogue::kSkinsSection).value(skin);
        EXPECT_EQ(assets->typeOf(translated), AssetManager::SkinType) << skin << " -> " << translated;
        // The English picture has to be taken before the language is switched, as the same skin
        // name can give another picture afterwards.
        ASSERT_TRUE(assets->texts().choose(""));
        const std::vector<std::uint32_t> inEnglish = picture(skin);
        ASSERT_TRUE(assets->texts().choose(GetParam()));
        if (translated != skin) {
            EXPECT_NE(picture(skin), inEnglish) << skin << " shows the English words";
        }
        // Asking for the English name must draw exactly the skin the catalogue names, not merely
        // something different.
        EXPECT_EQ(picture(skin), picture(translated));
    }
}

// Without a naming function the tests are numbered from 0 in the sorted order of the languages.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageTest, ::testing::ValuesIn(catalogueLanguages()));

using EnglishCatalogueTest = LanguageFixture;

/// The English catalogue is the definitions' own texts, so that it lists
/// what the other catalogues must translate: every text of every dialog
/// definition and text asset is in it, as the definition writes it.
TEST_F(EnglishCatalogueTest, ListsEveryTextOfTheDefinitionsAsTheyAreWritten)
{
    const std::unique_ptr<IniFile> english = packedCatalogue("en");
    std::ostringstream failures;
    // Sections that some definition uses; the loop over the catalogue later reports those that are
    // not among them.
    std::set<std::string> listed;
    int texts = 0;
    // Counts and records a text before comparing it, so a wrong text is not reported a second time
    // as an unused section.
    auto expect = [&](const std::string& section, const std::string& key, const std::string& text) {
        ++texts;
        listed.insert(section);
        if (english->section(section).value(key) != text)
            failures << "[" << section << "] " << key << ": \"" << english->section(section).value(key)
                     << "\", the definition says \"" << text << "\"\n";
    };
    for (const std::string& sectionName : dialogSections()) {
        if (!dialogs->section(sectionName).value("Title").empty())
            expect(sectionName, "Title", dialogs->section(sectionName).value("Title"));
        const std::vector<std::string> names =
            StringTokenizer(dialogs->section(sectionName).value("Controls"), kControlDelimiters).tokens();
        for (const std::string& name : names) {
            IniSection& definition = dialogs->section(name);
            if (!definition.value("Text").empty())
                expect(name, "Text", definition.value("Text"));
            // Unlike in the dialog test, a control with both Text and TextAsset is expected in
            // both places.
            const std::string asset = definition.value("TextAsset");
            if (!asset.empty())
                expect(asset, "Text", assets->getString(asset, "Text"));
        }
    }
    // Messages and skins are left out because no dialog definition refers to them.
    for (const auto& [section, values] : english->sections())
        if (section != TextCatalogue::kMessagesSection && section != TextCatalogue::kSkinsSection &&
            !listed.count(section))
            failures << "[" << section << "] is shown by no definition\n";
    // Guards against definitions that were not found, with which there would be no failures to
    // report.
    EXPECT_GT(texts, 80);
    EXPECT_EQ(failures.str(), "");

    // These wordings are also constants in the game's code, and the two must stay equal.
    const struct {
        const char* key;
        const char* english;
    } messages[] = {
        {"StartAgain", ChooseModeDlg::kStartAgainText},
        {"InProgress", PictureBrowser::kInProgressText},
        {"PausedByPlayer", GameDialog::kPausedByPlayerText},
        {"PausedByWindow", GameDialog::kPausedByWindowText},
    };
    for (const auto& m : messages)
        EXPECT_EQ(english->section(TextCatalogue::kMessagesSection).value(m.key), m.english) << m.key;
}

/// Without a language, and for English, the screens show the definitions'
/// texts exactly.
TEST_F(EnglishCatalogueTest, EnglishIsTheDefinitionsOwnTexts)
{
    // The empty name means no language chosen; both runs must give the same texts.
    for (const char* language : {"", "en"}) {
        ASSERT_TRUE(assets->texts().choose(language));
        for (const std::string& sectionName : dialogSections()) {
            // No parent is needed here, since only texts are read and nothing is measured.
            IniBasedDialog dialog(dialogs.get(), sectionName, uiContext());
            for (const auto& [name, control] : dialog.controlsByName) {
                IniSection& definition = dialogs->section(name);
                const std::string asset = definition.value("TextAsset");
                const std::string written = asset.empty() ? definition.value("Text") : assets->getString(asset, "Text");
                if (!written.empty()) {
                    EXPECT_EQ(control->getText(), written) << language << " " << name;
                }
            }
        }
    }
}

} // namespace
} // namespace testing_support
