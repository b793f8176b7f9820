#pragma once

#include "Core/Noncopyable.h"

#include <string>
#include <vector>

class AssetManager;

/// One finished game.
struct GameRecord {
    /// The picture's resource name, as the package manifest lists it.
    std::string picture;
    /// RecordBook::kPlaceMode, kSwapMode or kJigsawMode.
    std::string mode;
    /// The swap difficulty, 0 to 2; 0 in place mode.
    int difficulty = 0;
    /// The jigsaw's piece count; in place mode the square count of a grid
    /// other than 8 x 6 (12 or 108), 0 for 8 x 6; 0 in swap mode. Key
    /// "Pieces", written for the jigsaw and for place games not of 8 x 6, so
    /// a place record without it, as every older one, is of 48 squares.
    int pieces = 0;
    int seconds = 0;
    int moves = 0;
    /// Hints counted in halves (see Layout::hintHalves).
    int hintHalves = 0;
    /// When the game was finished: "YYYY-MM-DD HH:MM".
    std::string date;
};

/// The player's records: every finished game, kept in the records file, an
/// INI document with one section per game.
///
/// Additions are merged, never overwritten: add takes an advisory lock
/// (flock on the file named with ".lock" added, beside the records), reads
/// the file again, adds the record and replaces the file atomically, so two
/// copies of the game finishing at once keep both records and a crash
/// leaves the old or the new file whole.
///
/// Text values (the picture and the date) are percent-encoded: "%" is
/// written "%25", every byte below 32 and 127 as "%" and two hex digits,
/// and a blank at either end as "%20", so any name comes back exactly.
/// Files start with kEncodedHeader; a file without it was written before
/// values were encoded and its values are taken as they stand.
///
/// A damaged section is skipped with a Warning line and every other record
/// is kept (the next addition first copies the damaged file to the ".bad"
/// name); only a file of which nothing reads as records is set aside under
/// its name with ".bad" added, and the book starts empty: a damaged file
/// never stops the game.
class RecordBook : private zel::Noncopyable {
public:
    static const char* const kFileName;
    static const char* const kSetAsideSuffix;
    static const char* const kLockSuffix;
    /// The first line of every file written with encoded values.
    static const char* const kEncodedHeader;
    static const char* const kPlaceMode;
    static const char* const kSwapMode;
    static const char* const kJigsawMode;
    /// The squares of the place grid whose records carry no count.
    static constexpr int kStandardSquares = 48;

    /// The best results of one picture in one mode. Results rank by fewest
    /// hints first, then shortest time, then fewest moves, so that a game
    /// played by the player always beats one finished with hints: the best
    /// time is the time of the first-ranked result, the fewest moves are
    /// counted among the results with the fewest hints.
    struct Best {
        bool solved = false;
        int seconds = 0;
        int moves = 0;
        /// The fewest hints, in halves.
        int hintHalves = 0;
    };

    /// A book over the file at path; nothing is read yet.
    explicit RecordBook(const std::string& path);

    /// Where the records live: beside the options file, that is in the
    /// working folder in the portable layout and in the player's config
    /// folder in the installed one.
    static std::string defaultPath();

    /// Reads the file: missing is an empty book, damaged sections are
    /// skipped, a file with nothing readable is set aside (see the class
    /// comment).
    void load();
    /// Under the lock: reads the file again, adds record and writes the
    /// merged book; the book then holds what the file holds. False (with an
    /// Error line) when the file cannot be read or written, the cause in
    /// words then in reason (if given); the book keeps the record either way.
    bool add(const GameRecord& record, std::string* reason = nullptr);
    /// True when a record of the same picture, mode, difficulty, pieces, time,
    /// moves and hints is in the book (the date is not compared).
    bool holds(const GameRecord& record) const;

    /// The best results of picture in mode (for the jigsaw and place mode: of
    /// that piece count; 0 or kStandardSquares is the 8 x 6 grid in place
    /// mode) over every record (see Best); solved is false without any.
    Best best(const std::string& picture, const std::string& mode, int pieces = 0) const;
    /// True when record ranks ahead of best (fewer hints, or as many in a
    /// shorter time), and always when best is not solved.
    static bool beats(const GameRecord& record, const Best& best);
    /// A count of moves for the player: "1 move", "0 moves", "12 moves".
    static std::string movesText(int moves);
    /// The count of moves in the language of assets' texts (messages OneMove
    /// and Moves); English as movesText without assets.
    static std::string movesText(int moves, const AssetManager* assets);
    const std::vector<GameRecord>& records() const { return records_; }
    const std::string& path() const { return path_; }

    /// The sound records of text, one per section in file order; false when
    /// anything in it is damaged, each damage then described in damaged (if
    /// given). Lines are split at CR and LF and stripped; blank lines and
    /// comments ("//", ";", ":" or an apostrophe first) are skipped; a value
    /// is the whole text after the first "=", and keys are matched without
    /// regard to letter case; unknown keys are ignored. Damaged, and skipped
    /// whole: lines before the first header; a section whose header lacks its
    /// closing "]" or a name, or with a line that is not key = value, a key
    /// given twice or missing, a number that is not one, an unknown mode, an
    /// empty picture or a broken "%" escape.
    static bool parse(const std::string& text, std::vector<GameRecord>& records,
                      std::vector<std::string>* damaged = nullptr);
    /// The records file's text: kEncodedHeader, then one section per record
    /// with the keys in a fixed order and the text values encoded.
    static std::string format(const std::vector<GameRecord>& records);
    /// value percent-encoded as the class comment describes, and back;
    /// decode is false for a "%" not followed by two hex digits.
    static std::string encode(const std::string& value);
    static bool decode(const std::string& text, std::string& value);
    /// "YYYY-MM-DD HH:MM" of the calendar clock now.
    static std::string today();

private:
    /// Reads the file into records; missing is empty. text gets the bytes
    /// and damaged the damage met. False when the file exists but cannot be
    /// read.
    bool readFile(std::vector<GameRecord>& records, std::string& text,
                  std::vector<std::string>& damaged) const;

    std::string path_;
    std::vector<GameRecord> records_;
};
