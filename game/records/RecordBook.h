#pragma once

#include "Core/Noncopyable.h"

#include <string>
#include <vector>

/// One finished game.
struct GameRecord {
    /// The picture's resource name, as the package manifest lists it.
    std::string picture;
    /// RecordBook::kPlaceMode or RecordBook::kSwapMode.
    std::string mode;
    /// The swap difficulty, 0 to 2; 0 in place mode.
    int difficulty = 0;
    int seconds = 0;
    int moves = 0;
    /// Hints counted in halves (see Layout::hintHalves).
    int hintHalves = 0;
    /// When the game was finished: "YYYY-MM-DD HH:MM".
    std::string date;
};

/// The player's records: every finished game, kept in the records file, an
/// INI document with one section per game. Each addition rewrites the file
/// atomically, so a crash leaves the old or the new file whole. A file that
/// cannot be read as records is set aside under its name with ".bad" added,
/// with a Warning line, and the book starts empty: a damaged file never
/// stops the game.
class RecordBook : private zel::Noncopyable {
public:
    static const char* const kFileName;
    static const char* const kSetAsideSuffix;
    static const char* const kPlaceMode;
    static const char* const kSwapMode;

    /// The best results of one picture in one mode.
    struct Best {
        bool solved = false;
        int seconds = 0;
        int moves = 0;
    };

    /// A book over the file at path; nothing is read yet.
    explicit RecordBook(const std::string& path);

    /// Where the records live: beside the options file, that is in the
    /// working folder in the portable layout and in the player's config
    /// folder in the installed one.
    static std::string defaultPath();

    /// Reads the file: missing is an empty book, unreadable as records is
    /// set aside (see the class comment).
    void load();
    /// Adds record and writes the whole book; false (with an Error line)
    /// when the file cannot be written. The book keeps the record either way.
    bool add(const GameRecord& record);

    /// The shortest time and, on its own, the fewest moves of picture in
    /// mode over every record; solved is false without any.
    Best best(const std::string& picture, const std::string& mode) const;
    const std::vector<GameRecord>& records() const { return records_; }
    const std::string& path() const { return path_; }

    /// The records written in text, one per section in file order, read
    /// through IniFile; false when text is not a records document: a line
    /// that is neither blank, a comment ("//" or ";"), a section header nor
    /// key = value; a key before the first header; a header or a key given
    /// twice; a section without one of the keys, or with a number that is
    /// not one, or an unknown mode. Values are the whole text after "=".
    static bool parse(const std::string& text, std::vector<GameRecord>& records);
    /// The records file's text: a comment line, then one section per
    /// record with the keys in a fixed order (IniFile::save would sort the
    /// sections and keys by name).
    static std::string format(const std::vector<GameRecord>& records);
    /// "YYYY-MM-DD HH:MM" of the calendar clock now.
    static std::string today();

private:
    std::string path_;
    std::vector<GameRecord> records_;
};
