/*
 * Finds the player's language, loads its catalogue and looks texts up in it with the English as
 * fallback. A null catalogue_ stands for English, and choose sets language_ only together with a
 * catalogue, so the two agree.
 */
#include "Core/Assets/TextCatalogue.h"

#include "Core/Assets/AssetManager.h"
#include "Core/MaintLog.h"

#include <cctype>
#include <cstdlib>

namespace {

const char* const kEnvironment[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
const char* const kEnglish = "en";
const char* const kChosenMessage = "Texts in the language \"%s\" from %s";
const char* const kUnreadableMessage = "%s - no texts for the language \"%s\"; the game speaks English";

} // namespace

TextCatalogue::TextCatalogue() = default;
TextCatalogue::~TextCatalogue() = default;

// A character that is neither a letter nor a separator rejects the whole name, so "pt_BR.UTF-8"
// gives "pt" but "en-US" gives an empty string. "C.UTF-8" stops at the dot as "c" and counts as
// English.
std::string TextCatalogue::languageOf(const std::string& locale)
{
    std::string language;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@')
            break;
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return std::string();
        language += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language == "c" || language == "posix")
        return std::string();
    return language;
}

std::string TextCatalogue::languageFromEnvironment()
{
    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even when it names no language: LC_ALL=C with
        // LANG=fr_FR gives English.
        if (value && *value)
            return languageOf(value);
    }
    return std::string();
}

std::string TextCatalogue::fileNameOf(const std::string& language)
{
    return kFolder + language + ".ini";
}

bool TextCatalogue::choose(const std::string& language)
{
    // Clearing first means that a failed read leaves English, not the language chosen before.
    catalogue_.reset();
    language_.clear();
    if (language.empty() || language == kEnglish)
        return true;
    auto catalogue = std::make_unique<IniFile>(fileNameOf(language));
    if (!catalogue->parseFile(catalogue->fileName())) {
        maintLog(Warning, kUnreadableMessage, catalogue->fileName().c_str(), language.c_str());
        return false;
    }
    catalogue->loaded = true;
    maintLog(Inform, kChosenMessage, language.c_str(), catalogue->fileName().c_str());
    catalogue_ = std::move(catalogue);
    language_ = language;
    return true;
}

std::string TextCatalogue::text(const std::string& section, const std::string& key, const std::string& english) const
{
    if (!catalogue_)
        return english;
    const auto foundSection = catalogue_->sections().find(section);
    if (foundSection == catalogue_->sections().end())
        return english;
    const auto foundKey = foundSection->second.values().find(key);
    // An empty value counts as not translated, so a catalogue cannot blank out a text.
    if (foundKey == foundSection->second.values().end() || foundKey->second.empty())
        return english;
    return foundKey->second;
}

boost::format TextCatalogue::format(const std::string& key, const std::string& english) const
{
    boost::format shaped;
    // Must come before parse, which would otherwise already throw on a broken directive.
    shaped.exceptions(boost::io::no_error_bits);
    shaped.parse(message(key, english));
    return shaped;
}

std::string messageOf(const AssetManager* assets, const std::string& key, const std::string& english)
{
    return assets ? assets->texts().message(key, english) : english;
}

boost::format formatOf(const AssetManager* assets, const std::string& key, const std::string& english)
{
    if (assets)
        return assets->texts().format(key, english);
    // A catalogue with nothing chosen returns the English text, yet shapes it with the same
    // non-throwing settings.
    TextCatalogue english_only;
    return english_only.format(key, english);
}
