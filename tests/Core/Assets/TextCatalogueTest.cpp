/*
 * Exercises TextCatalogue against a small catalogue that the fixture writes to lang/xx.ini before
 * each case. The cases cover how a language is derived from locale names and environment
 * variables, how lookups fall back to the caller's English, and how translated format strings cope
 * with missing or surplus arguments. The locale variables are saved first and put back afterwards,
 * so a case may change them freely.
 */
#include "Core/Assets/TextCatalogue.h"

#include "Core/MaintLog.h"
#include "Audio/MixerTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {
namespace {

using audio_test::countOf;

class TextCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One case expects exactly one warning in the log and another expects none, so the mask
        // has to include Warning.
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv or unsetenv may invalidate getenv's
            // pointer; nullopt keeps an unset variable apart from an empty one.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        std::filesystem::create_directory("lang");
        // Empty has a key but no value, Broken ends in a lone %, and Swapped numbers its arguments
        // in reverse order; the cases below rely on each of these.
        writeFile("lang/xx.ini", "[lbl_Greeting]\nText = Bonjour\nEmpty =\n\n[Messages]\n"
                                 "Count = %d pièces sur %d\nBroken = %d %\nSwapped = %2% avant %1%\n");
    }

    void TearDown() override
    {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVariables[i]);
        }
    }

    // The order matters: saved_ is filled by the same index, and the environment case sets its
    // three values in this sequence.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(TextCatalogueTest, TheLanguageIsTheLocaleNamesLeadingLetters)
{
    // The last two rows hold path characters. Even "fr\\..", which starts with valid letters,
    // gives no language, so such a name cannot end up in the catalogue's path.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE", "de"},      {"de", "de"},        {"DE_at", "de"},
        {"sr_RS@latin", "sr"}, {"en_GB.UTF-8", "en"}, {"C", ""},          {"POSIX", ""},
        {"C.UTF-8", ""},       {"", ""},              {"../fr", ""},      {"fr\\..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextCatalogue::languageOf(c.locale), c.language) << '"' << c.locale << '"';
}

TEST_F(TextCatalogueTest, TheEnvironmentIsAskedInTheUsualOrder)
{
    // An empty variable is passed over, as in the row that reaches fr_CA, whereas "C" in LC_ALL
    // ends the search with no language although LANG names German.
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},         {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, "fr_FR", "de_DE", "fr"},       {"it_IT", "fr_FR", "de_DE", "it"},
        {"", "", "fr_CA.UTF-8", "fr"},           {nullptr, nullptr, "C", ""},
        {"C", nullptr, "de_DE", ""},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(kVariables[i], values[i], 1);
            else
                unsetenv(kVariables[i]);
        }
        EXPECT_EQ(TextCatalogue::languageFromEnvironment(), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(TextCatalogueTest, AChosenCatalogueGivesItsTextsAndEnglishForWhatItLacks)
{
    TextCatalogue texts;
    EXPECT_EQ(texts.text("lbl_Greeting", "Text", "Hello"), "Hello") << "English until a language is chosen";
    ASSERT_TRUE(texts.choose("xx"));
    EXPECT_EQ(texts.language(), "xx");
    EXPECT_EQ(texts.text("lbl_Greeting", "Text", "Hello"), "Bonjour");
    EXPECT_EQ(texts.text("LBL_greeting", "text", "Hello"), "Bonjour") << "names match as in every INI file";
    EXPECT_EQ(texts.text("lbl_Greeting", "Empty", "Hello"), "Hello") << "an empty text is a missing one";
    EXPECT_EQ(texts.text("lbl_Greeting", "Title", "Hello"), "Hello");
    EXPECT_EQ(texts.text("lbl_Other", "Text", "Other"), "Other");
    EXPECT_EQ(texts.message("Count", "%d of %d"), "%d pièces sur %d");

    // No lang/en.ini exists here, yet choosing "en" succeeds without a warning: it drops the
    // loaded catalogue and leaves the language empty.
    ASSERT_TRUE(texts.choose("en"));
    EXPECT_EQ(texts.language(), "");
    EXPECT_EQ(texts.text("lbl_Greeting", "Text", "Hello"), "Hello") << "English is the game's own texts";
    EXPECT_EQ(logText().find("Warning"), std::string::npos) << logText();
}

TEST_F(TextCatalogueTest, ALanguageWithoutACatalogueStaysEnglishWithOneWarning)
{
    TextCatalogue texts;
    ASSERT_TRUE(texts.choose("xx"));
    EXPECT_FALSE(texts.choose("zz"));
    EXPECT_EQ(texts.language(), "");
    EXPECT_EQ(texts.text("lbl_Greeting", "Text", "Hello"), "Hello") << "the earlier catalogue is gone too";
    // Counted after the lookup above, so a fallback that logged the same warning again would fail
    // here.
    EXPECT_EQ(countOf(logText(), "Warning: lang\\zz.ini - no texts for the language \"zz\"; the game speaks English\n"),
              1)
        << logText();
}

TEST_F(TextCatalogueTest, FormatsOfACatalogueFillWhatTheyCanAndNeverThrow)
{
    TextCatalogue texts;
    ASSERT_TRUE(texts.choose("xx"));
    EXPECT_EQ((texts.format("Count", "%d of %d") % 3 % 48).str(), "3 pièces sur 48");
    // The catalogue's "%2% avant %1%" puts the second argument first, hence "b avant a".
    EXPECT_EQ((texts.format("Swapped", "%1% then %2%") % "a" % "b").str(), "b avant a");
    EXPECT_EQ((texts.format("Missing", "best %s") % "0:01:02").str(), "best 0:01:02");
    std::string broken;
    EXPECT_NO_THROW(broken = (texts.format("Broken", "%d") % 1 % 2).str());
    // Only the start is fixed: %d takes the 1, while the outcome for the lone % and the second
    // argument is left open.
    EXPECT_EQ(broken.rfind("1", 0), 0u) << broken;
    EXPECT_NO_THROW((texts.format("Count", "%d of %d") % 1).str()) << "too few arguments";
    EXPECT_NO_THROW((formatOf(nullptr, "Count", "%d of %d") % 1 % 2 % 3).str()) << "too many arguments";
    EXPECT_EQ((formatOf(nullptr, "Count", "%d of %d") % 1 % 2).str(), "1 of 2");
    EXPECT_EQ(messageOf(nullptr, "Count", "%d of %d"), "%d of %d");
}

} // namespace
} // namespace testing_support
