/*
 * Exercises the records file from both ends: books are written by add or format and read by load
 * or parse, usually through a second RecordBook so that the text on disk is what gets checked.
 * Damage is graded: a bad section is skipped alone, while a file without one readable record is
 * moved to ".bad". Other tests cover the ranking of results, the percent encoding of values, and
 * writers that run at once, are killed or meet a full disk. The tests share file names in the
 * working folder, so loops that reuse them clear or rewrite the files first.
 */
#include "game/records/RecordBook.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Difficulty and pieces are left at the defaults of GameRecord; tests that need others set them on
// the returned record.
GameRecord record(const std::string& picture, const std::string& mode, int seconds, int moves,
                  int hintHalves = 0)
{
    GameRecord r;
    r.picture = picture;
    r.mode = mode;
    r.seconds = seconds;
    r.moves = moves;
    r.hintHalves = hintHalves;
    r.date = "2026-12-21 01:15";
    return r;
}

TEST(RecordBook, ResultsSurviveARestartAndGiveTheBestTimeAndTheFewestMovesPerPictureAndMode)
{
    {
        RecordBook book(RecordBook::kFileName);
        book.load();
        EXPECT_TRUE(book.records().empty()) << "no file: an empty book";
        // The slower cat game has fewer moves but 3 hint halves. The best is the other one, and
        // its 60 moves are reported with it, not the 48 of this game: a best is one whole record,
        // not the lowest of each number.
        EXPECT_TRUE(book.add(record("Animals\\cat.jpg", RecordBook::kPlaceMode, 300, 48, 3)));
        EXPECT_TRUE(book.add(record("Animals\\cat.jpg", RecordBook::kPlaceMode, 200, 60)));
        EXPECT_TRUE(book.add(record("Animals\\cat.jpg", RecordBook::kSwapMode, 90, 20)));
        EXPECT_TRUE(book.add(record("Animals\\dog.jpg", RecordBook::kPlaceMode, 100, 48)));
        // Finished with hints alone: faster and with no move, yet no best.
        EXPECT_TRUE(book.add(record("Animals\\dog.jpg", RecordBook::kPlaceMode, 20, 0, 96)));
        // Both owl games used hints, so the fewer halves decide: 40 against 41. The times agree
        // here; the dog games are the ones where hints outweigh a faster time.
        EXPECT_TRUE(book.add(record("Animals\\owl.jpg", RecordBook::kSwapMode, 20, 0, 40)));
        EXPECT_TRUE(book.add(record("Animals\\owl.jpg", RecordBook::kSwapMode, 50, 9, 41)));
    }
    RecordBook book(RecordBook::kFileName);
    book.load();
    ASSERT_EQ(book.records().size(), 7u);
    EXPECT_EQ(book.records()[0].hintHalves, 3);
    EXPECT_EQ(book.records()[0].date, "2026-12-21 01:15");
    // A pair without a record gives solved false and zeros in the other fields. Picture names are
    // compared exactly, so "CAT.jpg" does not find the records of "cat.jpg".
    const struct Case {
        const char* picture;
        const char* mode;
        bool solved;
        int seconds, moves, hintHalves;
    } cases[] = {
        // The played game without hints ranks ahead of the faster one with
        // fewer moves and hints.
        {"Animals\\cat.jpg", RecordBook::kPlaceMode, true, 200, 60, 0},
        {"Animals\\cat.jpg", RecordBook::kSwapMode, true, 90, 20, 0},
        {"Animals\\dog.jpg", RecordBook::kPlaceMode, true, 100, 48, 0},
        {"Animals\\owl.jpg", RecordBook::kSwapMode, true, 20, 0, 40},
        {"Animals\\dog.jpg", RecordBook::kSwapMode, false, 0, 0, 0},
        {"Animals\\CAT.jpg", RecordBook::kPlaceMode, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const RecordBook::Best best = book.best(c.picture, c.mode);
        EXPECT_EQ(best.solved, c.solved) << c.picture << " " << c.mode;
        EXPECT_EQ(best.seconds, c.seconds) << c.picture << " " << c.mode;
        EXPECT_EQ(best.moves, c.moves) << c.picture << " " << c.mode;
        EXPECT_EQ(best.hintHalves, c.hintHalves) << c.picture << " " << c.mode;
    }
}

TEST(RecordBook, MoveCountsReadAsThePlayerSaysThem)
{
    const struct Case {
        int moves;
        const char* text;
    } cases[] = {{0, "0 moves"}, {1, "1 move"}, {2, "2 moves"}, {101, "101 moves"}};
    for (const Case& c : cases)
        EXPECT_EQ(RecordBook::movesText(c.moves), c.text);
}

TEST(RecordBook, AResultBeatsTheBestWithFewerHintsOrAsManyInAShorterTime)
{
    // The fields are solved, seconds, moves and hint halves. Against 100 s with 2 halves, 500 s
    // with 1 half wins and 10 s with 3 halves loses. At equal halves 99 s wins, but 100 s does
    // not, even with 10 moves instead of 40: moves never break a tie, and a tie leaves the older
    // best.
    const RecordBook::Best best{true, 100, 40, 2};
    const struct Case {
        int seconds, moves, hintHalves;
        bool beats;
    } cases[] = {
        {500, 90, 1, true}, {99, 90, 2, true}, {100, 10, 2, false}, {10, 0, 3, false}, {101, 40, 2, false},
    };
    for (const Case& c : cases) {
        GameRecord result;
        result.seconds = c.seconds;
        result.moves = c.moves;
        result.hintHalves = c.hintHalves;
        EXPECT_EQ(RecordBook::beats(result, best), c.beats) << c.seconds << " s, " << c.hintHalves << " halves";
    }
    // Both sides are empty here, so neither hints nor time can decide; a best that is not solved
    // loses to any result.
    EXPECT_TRUE(RecordBook::beats(GameRecord{}, RecordBook::Best{})) << "the first result is the best";
}

std::string section(const std::string& header, const std::string& body)
{
    return "\n[" + header + "]\n" + body;
}

// A complete swap section. Cases built on it have one flaw added, so that flaw alone must cause
// the section to be skipped.
const char* const kSoundBody =
    "Picture = p.jpg\nMode = swap\nDifficulty = 1\nSeconds = 7\nMoves = 8\nHintHalves = 0\nDate = d\n";

/// One damaged section between two sound ones: the damaged one is skipped
/// with a Warning line naming it, both others are kept, nothing is set
/// aside; the next addition keeps a copy of the damaged file as ".bad".
TEST(RecordBook, ADamagedSectionLosesOnlyItself)
{
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    // The sound text before the damage comes from format, so it carries the file's header line as
    // well as Record 1; the section after it is written by hand as Record 3.
    const std::string before = RecordBook::format({record("a.jpg", RecordBook::kPlaceMode, 10, 48)});
    const std::string after = section("Record 3", "Picture = c.jpg\nMode = place\nDifficulty = 0\nSeconds = 30\n"
                                                  "Moves = 50\nHintHalves = 2\nDate = x\n");
    // The broken escape is damage in this file, while a file of the old form may hold "%zz" as
    // plain text. The binary case gives its length of 11 because a string built from the bare
    // literal would end at the first zero byte.
    const struct Case {
        const char* what;
        std::string damaged;
    } cases[] = {
        {"a line of garbage", section("Record 2", std::string(kSoundBody) + "garbage\n")},
        {"a missing key", section("Record 2", "Picture = a.jpg\nMode = place\n")},
        {"an unknown mode", section("Record 2", "Picture = a\nMode = fly\nDifficulty = 0\nSeconds = 1\nMoves = 1\nHintHalves = 0\nDate = x\n")},
        {"a negative time", section("Record 2", "Picture = a\nMode = swap\nDifficulty = 0\nSeconds = -1\nMoves = 1\nHintHalves = 0\nDate = x\n")},
        {"a number with letters", section("Record 2", "Picture = a\nMode = swap\nDifficulty = 0\nSeconds = 12ab\nMoves = 1\nHintHalves = 0\nDate = x\n")},
        {"a difficulty too high", section("Record 2", "Picture = a\nMode = swap\nDifficulty = 7\nSeconds = 1\nMoves = 1\nHintHalves = 0\nDate = x\n")},
        {"an unclosed header", "\n[Record 2\n" + std::string(kSoundBody)},
        {"text after a header", "\n[Record 2] x\n" + std::string(kSoundBody)},
        {"a key given twice", section("Record 2", std::string(kSoundBody) + "Moves = 3\n")},
        {"an empty key", section("Record 2", std::string(kSoundBody) + "= 3\n")},
        {"a section without keys", section("Record 2", "")},
        {"a broken escape", section("Record 2", "Picture = 100%\nMode = swap\nDifficulty = 0\nSeconds = 1\nMoves = 1\nHintHalves = 0\nDate = x\n")},
        {"an empty picture", section("Record 2", "Picture =\nMode = swap\nDifficulty = 0\nSeconds = 1\nMoves = 1\nHintHalves = 0\nDate = x\n")},
        {"binary bytes", section("Record 2", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11))},
    };
    for (const Case& c : cases) {
        // The addition at the end of the previous round left a copy, which would fail the check
        // that loading alone makes none.
        std::remove("records.ini.bad");
        const std::string text = before + c.damaged + after;
        writeFile(RecordBook::kFileName, text);
        const std::size_t logBefore = logText().size();
        RecordBook book(RecordBook::kFileName);
        book.load();
        ASSERT_EQ(book.records().size(), 2u) << c.what;
        EXPECT_EQ(book.records()[0].picture, "a.jpg") << c.what;
        EXPECT_EQ(book.records()[1].picture, "c.jpg") << c.what;
        EXPECT_EQ(book.records()[1].hintHalves, 2) << c.what;
        const std::string log = logText().substr(logBefore);
        // The closing bracket is left out of the search so that the cases with a damaged header
        // line match too.
        EXPECT_NE(log.find("Warning: records.ini - section [Record 2"), std::string::npos) << c.what << "\n" << log;
        EXPECT_EQ(log.find("Record 3"), std::string::npos) << c.what << ": only the damaged section is named";
        EXPECT_EQ(readFile(RecordBook::kFileName), text) << c.what << ": reading changes nothing";
        EXPECT_FALSE(zel::fileStatus("records.ini.bad").exists) << c.what;

        // Loading only reads; it is the addition that rewrites the file and would lose the damaged
        // text for good, so the copy has to be made at that point. The rewritten file holds the
        // two sound records and the new one, 3 in all.
        ASSERT_TRUE(book.add(record("b.jpg", RecordBook::kSwapMode, 5, 6))) << c.what;
        EXPECT_EQ(readFile("records.ini.bad"), text) << c.what << ": the damaged file is kept before the rewrite";
        RecordBook again(RecordBook::kFileName);
        again.load();
        EXPECT_EQ(again.records().size(), 3u) << c.what;
    }
}

/// Only a file of which nothing reads as records is set aside.
TEST(RecordBook, AFileWithNothingReadableIsSetAsideWithALogLineAndANewBookStarts)
{
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    // In each case some text is present but no section yields a record. One sound section anywhere
    // would put the file under the gentler rule of the test above.
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage only", "garbage\n"},
        {"keys outside any section", "Picture = a.jpg\nMode = place\n"},
        {"one damaged section", "[Record 1]\nPicture = a.jpg\nMode = place\n"},
        {"an unclosed header", "[Record 1\n"},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
    };
    for (const Case& c : cases) {
        std::remove("records.ini.bad");
        writeFile(RecordBook::kFileName, c.text);
        const std::size_t logBefore = logText().size();
        RecordBook book(RecordBook::kFileName);
        book.load();
        EXPECT_TRUE(book.records().empty()) << c.what;
        EXPECT_EQ(readFile("records.ini.bad"), c.text) << c.what << ": set aside unchanged";
        // The file is moved and not copied, unlike the partly damaged one, so the next addition
        // starts from no file at all.
        EXPECT_FALSE(zel::fileStatus(RecordBook::kFileName).exists) << c.what;
        EXPECT_NE(logText().substr(logBefore).find("records.ini - not a records file, set aside as records.ini.bad"),
                  std::string::npos)
            << c.what;
        EXPECT_TRUE(book.add(record("b.jpg", RecordBook::kSwapMode, 5, 6))) << c.what;
        RecordBook again(RecordBook::kFileName);
        again.load();
        EXPECT_EQ(again.records().size(), 1u) << c.what << ": a fresh file after the bad one";
    }
    std::remove(RecordBook::kFileName);
    std::remove("records.ini.lock");
    const std::size_t logBefore = logText().size();
    // The folder is missing as well as the file; loading must take that as an empty book and not
    // as an error.
    RecordBook none("no folder yet/records.ini");
    none.load();
    EXPECT_TRUE(none.records().empty());
    EXPECT_EQ(logText().substr(logBefore), "") << "a first start reads no file and logs nothing";
    // No records is not the same as nothing readable: an empty text, or one of comments and blank
    // lines, leaves the file in place and must not be set aside.
    for (const std::string& empty : {std::string(), std::string("// nothing yet\n\n")}) {
        writeFile(RecordBook::kFileName, empty);
        RecordBook book(RecordBook::kFileName);
        book.load();
        EXPECT_TRUE(book.records().empty());
        EXPECT_TRUE(zel::fileStatus(RecordBook::kFileName).exists) << "an empty book is no damage";
    }
}

/// Any name the game can be handed comes back exactly, through the file.
TEST(RecordBook, NamesWithNewlinesBlanksAtTheEndsEqualsAndBracketsComeBackExactly)
{
    // Each name holds something the line format could misread: line ends, outer blanks, "=",
    // brackets or "%". "%41 stays %41" would come back with letters in place of its escapes if "%"
    // itself were written bare. The name with a zero byte needs its length of 8, or it would end
    // after "nul".
    const std::string names[] = {"new\nline.jpg", "cr\rlf\r\n.jpg", " leading.jpg", "trailing.jpg ", "  both  ",
                                 " ", "tab\t.jpg\t", "a=b.jpg", "=x", "[not a header]", "[x", "100%.jpg",
                                 "%41 stays %41", "%", std::string("nul\0byte", 8), "\v\f", "Animals\\cat.jpg"};
    {
        RecordBook book(RecordBook::kFileName);
        book.load();
        for (const std::string& name : names) {
            GameRecord r = record(name, RecordBook::kPlaceMode, 1, 2);
            // The date takes the same text, which shows that the encoding covers this value too
            // and not only the picture.
            r.date = name;
            ASSERT_TRUE(book.add(r));
        }
    }
    RecordBook book(RecordBook::kFileName);
    book.load();
    ASSERT_EQ(book.records().size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(book.records()[i].picture, names[i]);
        EXPECT_EQ(book.records()[i].date, names[i]);
    }
    EXPECT_FALSE(zel::fileStatus("records.ini.bad").exists);
    const std::string text = readFile(RecordBook::kFileName);
    EXPECT_NE(text.find("Picture = new%0Aline.jpg\n"), std::string::npos) << text;
    // Just the outermost blank at each end is encoded: of the two blanks before "both" the first
    // becomes %20 and the second stays. That is enough, since trimming a line stops at the first
    // character that is not a blank.
    EXPECT_NE(text.find("Picture = %20 both %20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Picture = Animals\\cat.jpg\n"), std::string::npos) << "plain names stay readable";
}

/// A file written before values were encoded reads as it always did, and
/// is written in the new form by the next addition without changing a name.
TEST(RecordBook, AFileOfTheOldFormReadsAsBefore)
{
    // The first line is not the header of the encoded form, so "%25" and "%zz" are read as they
    // stand. Decoding them would turn "50%25" into "50%" and reject "%zz".
    const std::string old = "// Pixaroon records: one section per finished game.\n\n[Record 1]\n"
                            "Picture = Animals\\50%25 off %zz.jpg\nMode = swap\nDifficulty = 2\nSeconds = 61\n"
                            "Moves = 9\nHintHalves = 1\nDate = 2026-12-01 10:00\n";
    writeFile(RecordBook::kFileName, old);
    RecordBook book(RecordBook::kFileName);
    book.load();
    ASSERT_EQ(book.records().size(), 1u);
    EXPECT_EQ(book.records()[0].picture, "Animals\\50%25 off %zz.jpg");
    EXPECT_EQ(book.records()[0].difficulty, 2);
    EXPECT_EQ(book.records()[0].date, "2026-12-01 10:00");
    ASSERT_TRUE(book.add(record("b.jpg", RecordBook::kPlaceMode, 5, 6)));
    RecordBook again(RecordBook::kFileName);
    again.load();
    ASSERT_EQ(again.records().size(), 2u);
    // The file is now in the encoded form, yet the name is unchanged. The rewrite therefore had to
    // escape the percent signs that the old file held bare.
    EXPECT_EQ(again.records()[0].picture, "Animals\\50%25 off %zz.jpg");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file begins with the header.
    EXPECT_EQ(readFile(RecordBook::kFileName).rfind(RecordBook::kEncodedHeader, 0), 0u);
}

/// A jigsaw's record keeps its piece count under "Pieces", which only jigsaw
/// sections carry: the bests are per count, a jigsaw section without a count
/// is damaged alone, and a grid game's section reads as it always did.
TEST(RecordBook, AJigsawRecordKeepsItsPieceCountAndItsBestsArePerCount)
{
    RecordBook book(RecordBook::kFileName);
    GameRecord small = record("a.jpg", RecordBook::kJigsawMode, 300, 40);
    small.pieces = 24;
    GameRecord big = record("a.jpg", RecordBook::kJigsawMode, 900, 200);
    big.pieces = 150;
    ASSERT_TRUE(book.add(small));
    ASSERT_TRUE(book.add(big));
    ASSERT_TRUE(book.add(record("a.jpg", RecordBook::kPlaceMode, 100, 48)));
    const std::string text = readFile(RecordBook::kFileName);
    // The order of the keys is checked too: the count stands directly after the difficulty.
    EXPECT_NE(text.find("Mode = jigsaw\nDifficulty = 0\nPieces = 24\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Mode = place\nDifficulty = 0\nPieces"), std::string::npos) << "grid games keep their keys";

    RecordBook again(RecordBook::kFileName);
    again.load();
    ASSERT_EQ(again.records().size(), 3u);
    EXPECT_EQ(again.records()[1].pieces, 150);
    EXPECT_TRUE(again.holds(small));
    // Only the count differs from a record in the book, so holds has to compare it; otherwise
    // finishing the same picture with 48 pieces would pass for a game already recorded.
    GameRecord otherCount = small;
    otherCount.pieces = 48;
    EXPECT_FALSE(again.holds(otherCount));
    const struct {
        int pieces;
        bool solved;
        int seconds;
    } bests[] = {{24, true, 300}, {150, true, 900}, {48, false, 0}};
    // The 300 s of the 24-piece game is faster than the 900 s of the 150-piece one but must not
    // hide it, and 48 pieces, never played, has no best.
    for (const auto& best : bests) {
        const RecordBook::Best found = again.best("a.jpg", RecordBook::kJigsawMode, best.pieces);
        EXPECT_EQ(found.solved, best.solved) << best.pieces;
        EXPECT_EQ(found.seconds, best.seconds) << best.pieces;
    }
    EXPECT_EQ(again.best("a.jpg", RecordBook::kPlaceMode).seconds, 100);

    std::vector<GameRecord> parsed;
    std::vector<std::string> damaged;
    // parse returns false as soon as one section is damaged, yet still hands over the sound ones,
    // so a caller must not drop the records on false. The damaged sections are listed through the
    // last argument.
    EXPECT_FALSE(RecordBook::parse("[Record 1]\nPicture = b.jpg\nMode = jigsaw\nDifficulty = 0\nSeconds = 5\n"
                                   "Moves = 6\nHintHalves = 0\nDate = 2026-12-21 01:15\n"
                                   "[Record 2]\nPicture = c.jpg\nMode = swap\nDifficulty = 1\nSeconds = 5\n"
                                   "Moves = 6\nHintHalves = 0\nDate = 2026-12-21 01:15\n",
                                   parsed, &damaged));
    ASSERT_EQ(parsed.size(), 1u) << "the jigsaw without a count is skipped alone";
    EXPECT_EQ(parsed[0].picture, "c.jpg");
    ASSERT_EQ(damaged.size(), 1u);
}

/// Place records are kept per grid: an older file's place records, which
/// carry no count, are of 48 squares and are written back as they were; 12
/// and 108 squares carry "Pieces", and the bests are per count.
TEST(RecordBook, PlaceRecordsAreKeptPerGridAndAnOlderFilesOnesAreOf48Squares)
{
    const std::string oldPlace = "[Record 1]\nPicture = a.jpg\nMode = place\nDifficulty = 0\nSeconds = 300\n"
                                 "Moves = 60\nHintHalves = 0\nDate = 2026-12-01 10:00\n";
    // The encoded header is put in front so that only the missing count sets this file apart from
    // a current one.
    writeFile(RecordBook::kFileName, std::string(RecordBook::kEncodedHeader) + "\n" + oldPlace);
    RecordBook book(RecordBook::kFileName);
    book.load();
    ASSERT_EQ(book.records().size(), 1u);
    EXPECT_EQ(book.records()[0].pieces, 0) << "the 8 x 6 grid";
    GameRecord easy = record("a.jpg", RecordBook::kPlaceMode, 40, 12);
    easy.pieces = 12;
    GameRecord hard = record("a.jpg", RecordBook::kPlaceMode, 2000, 108);
    hard.pieces = 108;
    ASSERT_TRUE(book.add(easy));
    ASSERT_TRUE(book.add(hard));

    const std::string text = readFile(RecordBook::kFileName);
    // The old section is searched for as one piece of text, so an added "Pieces = 48" or a changed
    // order of keys would fail here.
    EXPECT_NE(text.find(oldPlace), std::string::npos) << "the earned record stays as it was: " << text;
    EXPECT_NE(text.find("Mode = place\nDifficulty = 0\nPieces = 12\nSeconds = 40\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Mode = place\nDifficulty = 0\nPieces = 108\nSeconds = 2000\n"), std::string::npos) << text;

    RecordBook again(RecordBook::kFileName);
    again.load();
    ASSERT_EQ(again.records().size(), 3u);
    EXPECT_TRUE(again.holds(easy));
    EXPECT_TRUE(again.holds(hard));
    // 0 and 48 ask for the same grid and must both find the record stored without a count, 300 s
    // and 60 moves. The 40 s of the 12-square game must not win for them.
    const struct {
        int pieces;
        int seconds;
        int moves;
    } bests[] = {{0, 300, 60}, {48, 300, 60}, {12, 40, 12}, {108, 2000, 108}};
    for (const auto& best : bests) {
        const RecordBook::Best found = again.best("a.jpg", RecordBook::kPlaceMode, best.pieces);
        EXPECT_TRUE(found.solved) << best.pieces;
        EXPECT_EQ(found.seconds, best.seconds) << best.pieces;
        EXPECT_EQ(found.moves, best.moves) << best.pieces;
    }
    EXPECT_FALSE(again.best("a.jpg", RecordBook::kSwapMode).solved);

    std::vector<GameRecord> parsed;
    std::vector<std::string> damaged;
    EXPECT_FALSE(RecordBook::parse("[Record 1]\nPicture = b.jpg\nMode = place\nDifficulty = 0\nPieces = x\n"
                                   "Seconds = 5\nMoves = 6\nHintHalves = 0\nDate = 2026-12-21 01:15\n",
                                   parsed, &damaged));
    EXPECT_TRUE(parsed.empty()) << "a count that is not one damages the section";
}

/// Children that each read the book and then add their records at the same
/// moment, released together by the closing of a pipe; the earlier records
/// and every child's are in the file afterwards.
void addAtOnce(int writers, int recordsEach, std::size_t earlier)
{
    // Two pipes hold the children in step: each writes a byte to ready once it has loaded the
    // book, then waits on gate until the parent lets them all go.
    int gate[2];
    int ready[2];
    ASSERT_EQ(pipe(gate), 0);
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child inherits the write end of gate. While it kept that open, its own read
            // below would never see the end of the pipe and it would wait for itself.
            close(gate[1]);
            RecordBook book(RecordBook::kFileName);
            book.load();
            char byte = 1;
            // A signal may interrupt the call before it does anything; just that case is tried
            // again.
            while (write(ready[1], &byte, 1) < 0 && errno == EINTR) {
            }
            // No byte is ever sent through gate. The read returns 0 once the last write end is
            // closed, which wakes the waiting children together. By then each holds a book loaded
            // before the others wrote, so add has to take in what the file holds by now.
            while (read(gate[0], &byte, 1) < 0 && errno == EINTR) {
            }
            bool written = true;
            // add stands to the left of &&, so the remaining records are still tried after one has
            // failed, and a single failure keeps written false.
            for (int i = 0; i < recordsEach; ++i)
                written = book.add(record("writer " + std::to_string(w) + " game " + std::to_string(i),
                                          RecordBook::kSwapMode, w, i)) && written;
            // _exit ends the child without running the test program's exit handlers; the result
            // travels to the parent in the exit status.
            _exit(written ? 0 : 1);
        }
        children.push_back(child);
    }
    // With the parent's write end closed, a child that dies before reporting leads to a read of 0
    // and a failed check instead of an endless wait.
    close(ready[1]);
    for (int w = 0; w < writers; ++w) {
        char byte = 0;
        ssize_t got = 0;
        while ((got = read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        ASSERT_EQ(got, 1) << "every child has read the book";
    }
    close(ready[0]);
    close(gate[0]);
    // This is the starting signal: the children have closed their copies, so this is the last
    // write end.
    close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RecordBook book(RecordBook::kFileName);
    book.load();
    std::set<std::string> seen;
    // insert reports false for a name already in the set, which catches a record that was written
    // twice while files were merged.
    for (const GameRecord& r : book.records())
        EXPECT_TRUE(seen.insert(r.picture).second) << r.picture << " twice";
    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < recordsEach; ++i)
            EXPECT_TRUE(seen.count("writer " + std::to_string(w) + " game " + std::to_string(i)))
                << "writer " << w << " game " << i << " lost";
    // Twenty writers with 5 records each and none earlier give 100; two writers with 1 each and
    // one earlier give 3.
    EXPECT_EQ(book.records().size(), static_cast<std::size_t>(writers * recordsEach) + earlier);
}

TEST(RecordBook, TwoCopiesOfTheGameFinishingAtOnceKeepBothRecords)
{
    // The earlier record is in the file before any child starts, so a writer that saved only its
    // own book would be seen to lose it.
    writeFile(RecordBook::kFileName, RecordBook::format({record("earlier.jpg", RecordBook::kPlaceMode, 1, 1)}));
    addAtOnce(2, 1, 1);
}

/// On a full disk a record cannot be added: the book says why, keeps the
/// record for this run, and the file on the disk stays as it was.
TEST(RecordBook, ARecordOnAFullDiskIsRefusedWithItsCauseAndTheFileStaysWhole)
{
    testing_support::FullDisk disk("full");
    if (!disk.ok())
        GTEST_SKIP() << "mounting a small disk needs root";
    const std::string path = std::string("full/") + RecordBook::kFileName;
    const std::string before = RecordBook::format({record("earlier.jpg", RecordBook::kPlaceMode, 1, 1)});
    ASSERT_TRUE(disk.written(path, before));
    // The disk is filled after the records file is on it, so there is a sound old file that the
    // failed write could harm.
    ASSERT_TRUE(disk.fill());
    RecordBook book(path);
    book.load();
    std::string reason;
    // The name of 8004 characters makes the new version of the file far larger than the old one,
    // so it cannot squeeze into the room the old one takes.
    EXPECT_FALSE(book.add(record(std::string(8000, 'p') + ".jpg", RecordBook::kSwapMode, 2, 3), &reason));
    EXPECT_EQ(reason, "the disk is full");
    EXPECT_EQ(book.records().size(), 2u) << "kept for this run";
    std::string onDisk;
    ASSERT_TRUE(zel::readWholeFile(path, onDisk));
    EXPECT_EQ(onDisk, before);
}

TEST(RecordBook, TwentyWritersAtOnceKeepEveryRecord)
{
    addAtOnce(20, 5, 0);
}

TEST(RecordBook, TheRecordsLieBesideTheOptionsInTheWorkingFolderOrThePlayersConfigFolder)
{
    EXPECT_EQ(RecordBook::defaultPath(), "records.ini");
    const std::string root = zel::currentDirectory();
    // Every folder is given explicitly under the test's own root, so the real home of whoever runs
    // the test is neither read nor written.
    FileLayout::Environment environment;
    environment.workingFolder = root;
    environment.executable = root + "/prefix/bin/pixaroon";
    environment.home = root + "/home";
    environment.xdgConfigHome = root + "/config";
    environment.xdgDataHome = root + "/data";
    environment.xdgDataDirs = root + "/nowhere";
    // The executable in prefix/bin and the package in prefix/share/pixaroon form an installed
    // tree. They must exist before choose is called, and the records are then expected under the
    // config folder and not beside the program.
    std::filesystem::create_directories("prefix/share/pixaroon");
    writeFile("prefix/share/pixaroon/pak1.package", "skpk");
    FileLayout::setCurrent(FileLayout::choose(environment));
    const std::string path = RecordBook::defaultPath();
    RecordBook book(path);
    const bool written = book.add(record("a.jpg", RecordBook::kSwapMode, 1, 2));
    // The current layout is shared by the whole process and would move the records of later tests,
    // so it is put back before anything is checked; that is why the result of add is kept in a
    // variable.
    FileLayout::setCurrent(FileLayout());
    EXPECT_EQ(path, root + "/config/pixaroon/records.ini");
    EXPECT_TRUE(written) << "the missing folders are made";
    EXPECT_TRUE(zel::fileStatus(path).exists);
}

TEST(RecordBook, EveryBookReadsBackAsWrittenInItsOrderWhateverThePictureNames)
{
    std::vector<GameRecord> written;
    // Some names look like a comment, a header or a key with a value. They stand after "Picture =
    // ", where none of that may have a meaning.
    const char* const names[] = {"Animals\\cat.jpg", "a=b.jpg", "<pre>", "x = y = z", "[not a header]",
                                 "// not a comment", "; nor this", "Unicode \xc3\xa9t\xc3\xa9.png", "name with  two  blanks",
                                 "trailing=", "Record 1"};
    int i = 0;
    for (const char* name : names) {
        GameRecord r = record(name, i % 2 ? RecordBook::kSwapMode : RecordBook::kPlaceMode, 100 + i, 48 + i, i);
        // Odd entries are swap games and get difficulty i % 3, so 1, 0, 2, 1, 0 for i = 1, 3, 5,
        // 7, 9; place games keep 0. Every third date is empty, which must read back as empty and
        // not as a missing key.
        r.difficulty = i % 2 ? i % 3 : 0;
        r.date = i % 3 ? "2026-12-21 01:15" : "";
        written.push_back(r);
        ++i;
    }
    std::vector<GameRecord> read;
    ASSERT_TRUE(RecordBook::parse(RecordBook::format(written), read)) << RecordBook::format(written);
    // Sorting the section names as text would put Record 10 and Record 11 ahead of Record 2.
    ASSERT_EQ(read.size(), written.size()) << "eleven records keep their order past Record 10";
    for (std::size_t n = 0; n < written.size(); ++n) {
        SCOPED_TRACE(written[n].picture);
        EXPECT_EQ(read[n].picture, written[n].picture);
        EXPECT_EQ(read[n].mode, written[n].mode);
        EXPECT_EQ(read[n].difficulty, written[n].difficulty);
        EXPECT_EQ(read[n].seconds, written[n].seconds);
        EXPECT_EQ(read[n].moves, written[n].moves);
        EXPECT_EQ(read[n].hintHalves, written[n].hintHalves);
        EXPECT_EQ(read[n].date, written[n].date);
    }
    EXPECT_EQ(RecordBook::format(read), RecordBook::format(written)) << "the file is written the same";
}

TEST(RecordBook, CommentsBlankLinesAndUnknownKeysAreReadAsRecords)
{
    std::vector<GameRecord> read;
    // The section is called "x" and its header ends in \r\n: neither the name nor the line end
    // matters. The unknown key "Later" is passed over without counting as damage.
    ASSERT_TRUE(RecordBook::parse("// mine\n\n; old comment\n[x]\r\nPicture = p\nMode = swap\nDifficulty = 2\n"
                                  "Seconds = 61\nMoves = 9\nHintHalves = 1\nDate = d\nLater = 1\n",
                                  read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].difficulty, 2);
    EXPECT_EQ(read[0].seconds, 61);
    // read still holds the record from the call above, so parse has to empty the list it is given;
    // an empty text is a valid book.
    EXPECT_TRUE(RecordBook::parse("", read));
    EXPECT_TRUE(read.empty());
}

/// A records file killed while being written holds, whole, one of the
/// versions written before: every record i has the values of record i.
TEST(RecordBook, AKillDuringTheWriteLeavesTheOldOrTheNewFileWhole)
{
    std::mt19937 random(20261221);
    // A delay from 0 to 30 ms lets the kill fall anywhere from before the first write to well into
    // the run. The fixed seed repeats the delays, though not the exact point at which each child
    // is stopped.
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    // With over 2000 bytes to each record the file grows quickly, so more of the child's time goes
    // into writing and more kills land there.
    const std::string padding(2000, 'x');
    std::size_t longestSeen = 0;
    for (int run = 0; run < 50; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordBook book(RecordBook::kFileName);
            book.load();
            // Each child goes on from the number of records it loaded. Record i therefore has i in
            // its name and i seconds whichever run wrote it, and the checks below rely on that.
            for (int i = static_cast<int>(book.records().size()); i < 100000; ++i)
                book.add(record("pictures\\" + std::to_string(i) + padding, RecordBook::kPlaceMode, i, i % 97));
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The file is looked at only after the child has ended; until then it could still be
        // replacing it.
        waitpid(child, &status, 0);

        std::string text;
        if (!zel::fileStatus(RecordBook::kFileName).exists)
            continue; // killed before the first rename
        text = readFile(RecordBook::kFileName);
        std::vector<GameRecord> read;
        ASSERT_TRUE(RecordBook::parse(text, read)) << "run " << run << ": a torn file";
        // A run may add nothing, but must not fall behind the count of the run before. Having
        // passed this check, the new count can simply replace the old one below.
        ASSERT_GE(read.size(), longestSeen) << "run " << run << ": records lost";
        for (std::size_t i = 0; i < read.size(); ++i) {
            ASSERT_EQ(read[i].picture, "pictures\\" + std::to_string(i) + padding) << run;
            ASSERT_EQ(read[i].seconds, static_cast<int>(i)) << run;
        }
        longestSeen = read.size();
    }
    // If each child were killed before its first write, the loop would have checked nothing and
    // still passed.
    EXPECT_GT(longestSeen, 0u) << "the children got to write";
    EXPECT_FALSE(zel::fileStatus("records.ini.bad").exists);
}

} // namespace
} // namespace testing_support
