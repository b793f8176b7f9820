#include "game/records/RecordBook.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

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
        EXPECT_TRUE(book.add(record("Animals\\cat.jpg", RecordBook::kPlaceMode, 300, 48, 3)));
        EXPECT_TRUE(book.add(record("Animals\\cat.jpg", RecordBook::kPlaceMode, 200, 60)));
        EXPECT_TRUE(book.add(record("Animals\\cat.jpg", RecordBook::kSwapMode, 90, 20)));
        EXPECT_TRUE(book.add(record("Animals\\dog.jpg", RecordBook::kPlaceMode, 100, 48)));
    }
    RecordBook book(RecordBook::kFileName);
    book.load();
    ASSERT_EQ(book.records().size(), 4u);
    EXPECT_EQ(book.records()[0].hintHalves, 3);
    EXPECT_EQ(book.records()[0].date, "2026-12-21 01:15");
    const struct Case {
        const char* picture;
        const char* mode;
        bool solved;
        int seconds, moves;
    } cases[] = {
        {"Animals\\cat.jpg", RecordBook::kPlaceMode, true, 200, 48},
        {"Animals\\cat.jpg", RecordBook::kSwapMode, true, 90, 20},
        {"Animals\\dog.jpg", RecordBook::kPlaceMode, true, 100, 48},
        {"Animals\\dog.jpg", RecordBook::kSwapMode, false, 0, 0},
        {"Animals\\CAT.jpg", RecordBook::kPlaceMode, false, 0, 0},
    };
    for (const Case& c : cases) {
        const RecordBook::Best best = book.best(c.picture, c.mode);
        EXPECT_EQ(best.solved, c.solved) << c.picture << " " << c.mode;
        EXPECT_EQ(best.seconds, c.seconds) << c.picture << " " << c.mode;
        EXPECT_EQ(best.moves, c.moves) << c.picture << " " << c.mode;
    }
}

TEST(RecordBook, AFileThatIsNotRecordsIsSetAsideWithALogLineAndANewBookStarts)
{
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    const std::string good = RecordBook::format({record("a.jpg", RecordBook::kPlaceMode, 10, 48)});
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"a line of garbage", good + "garbage\n"},
        {"a key outside any section", "Picture = a.jpg\n" + good},
        {"a missing key", "[Record 1]\nPicture = a.jpg\nMode = place\n"},
        {"an unknown mode", "[R]\nPicture = a\nMode = fly\nDifficulty = 0\nSeconds = 1\nMoves = 1\nHintHalves = 0\nDate = x\n"},
        {"a negative time", "[R]\nPicture = a\nMode = swap\nDifficulty = 0\nSeconds = -1\nMoves = 1\nHintHalves = 0\nDate = x\n"},
        {"a number with letters", "[R]\nPicture = a\nMode = swap\nDifficulty = 0\nSeconds = 12ab\nMoves = 1\nHintHalves = 0\nDate = x\n"},
        {"a difficulty too high", "[R]\nPicture = a\nMode = swap\nDifficulty = 7\nSeconds = 1\nMoves = 1\nHintHalves = 0\nDate = x\n"},
        {"an unclosed header", "[Record 1\n"},
        {"text after a header", "[Record 1] x\n" + good.substr(good.find(']') + 2)},
        {"a key given twice", good + "Moves = 3\n"},
        {"an empty key", good + "= 3\n"},
        {"a section without keys after a record", good + "[Record 2]\n"},
        {"a line the INI reader skips as a comment", good + ": note\n"},
        {"an apostrophe line", "'note\n" + good},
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
        EXPECT_FALSE(zel::fileStatus(RecordBook::kFileName).exists) << c.what;
        EXPECT_NE(logText().substr(logBefore).find("records.ini - not a records file, set aside as records.ini.bad"),
                  std::string::npos)
            << c.what;
        EXPECT_TRUE(book.add(record("b.jpg", RecordBook::kSwapMode, 5, 6))) << c.what;
        RecordBook again(RecordBook::kFileName);
        again.load();
        EXPECT_EQ(again.records().size(), 1u) << c.what << ": a fresh file after the bad one";
    }
}

TEST(RecordBook, TheRecordsLieBesideTheOptionsInTheWorkingFolderOrThePlayersConfigFolder)
{
    EXPECT_EQ(RecordBook::defaultPath(), "records.ini");
    const std::string root = zel::currentDirectory();
    FileLayout::Environment environment;
    environment.workingFolder = root;
    environment.executable = root + "/prefix/bin/pixaroon";
    environment.home = root + "/home";
    environment.xdgConfigHome = root + "/config";
    environment.xdgDataHome = root + "/data";
    environment.xdgDataDirs = root + "/nowhere";
    std::filesystem::create_directories("prefix/share/pixaroon");
    writeFile("prefix/share/pixaroon/pak1.package", "skpk");
    FileLayout::setCurrent(FileLayout::choose(environment));
    const std::string path = RecordBook::defaultPath();
    RecordBook book(path);
    const bool written = book.add(record("a.jpg", RecordBook::kSwapMode, 1, 2));
    FileLayout::setCurrent(FileLayout());
    EXPECT_EQ(path, root + "/config/pixaroon/records.ini");
    EXPECT_TRUE(written) << "the missing folders are made";
    EXPECT_TRUE(zel::fileStatus(path).exists);
}

TEST(RecordBook, EveryBookReadsBackAsWrittenInItsOrderWhateverThePictureNames)
{
    std::vector<GameRecord> written;
    const char* const names[] = {"Animals\\cat.jpg", "a=b.jpg", "<pre>", "x = y = z", "[not a header]",
                                 "// not a comment", "; nor this", "Unicode \xc3\xa9t\xc3\xa9.png", "name with  two  blanks",
                                 "trailing=", "Record 1"};
    int i = 0;
    for (const char* name : names) {
        GameRecord r = record(name, i % 2 ? RecordBook::kSwapMode : RecordBook::kPlaceMode, 100 + i, 48 + i, i);
        r.difficulty = i % 2 ? i % 3 : 0;
        r.date = i % 3 ? "2026-12-21 01:15" : "";
        written.push_back(r);
        ++i;
    }
    std::vector<GameRecord> read;
    ASSERT_TRUE(RecordBook::parse(RecordBook::format(written), read)) << RecordBook::format(written);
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
    ASSERT_TRUE(RecordBook::parse("// mine\n\n; old comment\n[x]\r\nPicture = p\nMode = swap\nDifficulty = 2\n"
                                  "Seconds = 61\nMoves = 9\nHintHalves = 1\nDate = d\nLater = 1\n",
                                  read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].difficulty, 2);
    EXPECT_EQ(read[0].seconds, 61);
    EXPECT_TRUE(RecordBook::parse("", read));
    EXPECT_TRUE(read.empty());
}

/// A records file killed while being written holds, whole, one of the
/// versions written before: every record i has the values of record i.
TEST(RecordBook, AKillDuringTheWriteLeavesTheOldOrTheNewFileWhole)
{
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
    const std::string padding(2000, 'x');
    std::size_t longestSeen = 0;
    for (int run = 0; run < 50; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RecordBook book(RecordBook::kFileName);
            book.load();
            for (int i = static_cast<int>(book.records().size()); i < 100000; ++i)
                book.add(record("pictures\\" + std::to_string(i) + padding, RecordBook::kPlaceMode, i, i % 97));
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        std::string text;
        if (!zel::fileStatus(RecordBook::kFileName).exists)
            continue; // killed before the first rename
        text = readFile(RecordBook::kFileName);
        std::vector<GameRecord> read;
        ASSERT_TRUE(RecordBook::parse(text, read)) << "run " << run << ": a torn file";
        ASSERT_GE(read.size(), longestSeen) << "run " << run << ": records lost";
        for (std::size_t i = 0; i < read.size(); ++i) {
            ASSERT_EQ(read[i].picture, "pictures\\" + std::to_string(i) + padding) << run;
            ASSERT_EQ(read[i].seconds, static_cast<int>(i)) << run;
        }
        longestSeen = read.size();
    }
    EXPECT_GT(longestSeen, 0u) << "the children got to write";
    EXPECT_FALSE(zel::fileStatus("records.ini.bad").exists);
}

} // namespace
} // namespace testing_support
