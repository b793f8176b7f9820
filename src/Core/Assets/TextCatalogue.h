#pragma once

#include "Core/Files/IniFile.h"
#include "Core/Noncopyable.h"

#include <boost/format.hpp>

#include <memory>
#include <string>

/// The texts the player reads, in the player's language. A catalogue is the
/// INI document "lang\\<language>.ini" (read through the resource manager),
/// keyed like the texts it replaces: a dialog definition's text is its
/// control's section and key ("Text", "Title"), a text asset its asset's
/// section and "Text", the game's own messages sit in the section
/// "Messages" and skins with words on them in "Skins". A catalogue that is not chosen, cannot be read, or lacks a
/// key gives the English text it is handed, unchanged.
class TextCatalogue : public zel::Noncopyable {
public:
    static constexpr const char* kMessagesSection = "Messages";
    /// Skins with words on them, by their English asset name: the name of
    /// the same skin in the catalogue's language.
    static constexpr const char* kSkinsSection = "Skins";
    static constexpr const char* kFolder = "lang\\";

    TextCatalogue();
    ~TextCatalogue();

    /// The language of a locale name as the environment writes it: its
    /// letters before any "_", "." or "@", in lower case ("fr_FR.UTF-8" and
    /// "FR" give "fr"); empty for "", "C" and "POSIX" and their variants.
    static std::string languageOf(const std::string& locale);
    /// The language the player's environment asks for, from the first
    /// non-empty of LC_ALL, LC_MESSAGES and LANG; empty for English.
    static std::string languageFromEnvironment();
    /// The name the catalogue of language is read from.
    static std::string fileNameOf(const std::string& language);

    /// Chooses language: reads its catalogue, or none for an empty name and
    /// for "en" (the game's texts are English). A catalogue that cannot be
    /// read leaves English with a Warning line; false then.
    bool choose(const std::string& language);

    /// The chosen language; empty while the texts are English.
    const std::string& language() const { return language_; }

    /// The text of key in section in the chosen language; english when no
    /// catalogue is chosen or the catalogue has no text for it.
    std::string text(const std::string& section, const std::string& key, const std::string& english) const;
    /// A message of the game by its key in "Messages"; english as above.
    std::string message(const std::string& key, const std::string& english) const
    {
        return text(kMessagesSection, key, english);
    }

    /// A message that is a format (boost::format's "%s", "%d", "%1%"), ready
    /// to be fed: a catalogue's format with the wrong number or a broken
    /// directive gives what it can instead of throwing.
    boost::format format(const std::string& key, const std::string& english) const;

private:
    std::string language_;
    std::unique_ptr<IniFile> catalogue_;
};

class AssetManager;

/// A message of the game through the texts of assets; english when there is
/// no asset manager.
std::string messageOf(const AssetManager* assets, const std::string& key, const std::string& english);
/// A format of the game through the texts of assets, as TextCatalogue::format.
boost::format formatOf(const AssetManager* assets, const std::string& key, const std::string& english);
