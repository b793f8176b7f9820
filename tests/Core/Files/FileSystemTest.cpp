/*
 * Checks the file layer on a real disk: finding names whatever their letter case or slashes,
 * matching and listing, opening regular files only, and writing files whole or not at all. The
 * tests lay out small trees in the current folder and compare what the zel functions return with
 * what the disk and the log then hold. The opening test covers pipes, sockets, devices and links,
 * with a watchdog standing by in case an open blocks. The writing tests bring about real failures
 * and check both the reason given and that the old file is still there.
 */
#include "Core/Files/FileSystem.h"
#include "Core/Files/AtomicFile.h"

#include "Core/MaintLog.h"
#include "FifoWatchdog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using testing_support::FifoWatchdog;
using testing_support::logText;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

TEST(FileSystem, ResolvesBackslashesAndLetterCaseAgainstTheDisk)
{
    std::filesystem::create_directories("ui/Skins");
    writeFile("ui/Skins/dialogs.ini", "x");

    EXPECT_EQ(zel::resolvePath("UI\\Skins\\Dialogs.ini"), "ui/Skins/dialogs.ini");
    EXPECT_EQ(zel::resolvePath("ui/skins/DIALOGS.INI"), "ui/Skins/dialogs.ini");
    EXPECT_EQ(zel::resolvePath("UI\\skins\\new.ini"), "ui/Skins/new.ini") << "missing leaf stays as written";
    // No part of this path exists, so there is no spelling on disk to follow and only the
    // backslash changes.
    EXPECT_EQ(zel::resolvePath("Other\\File.ini"), "Other/File.ini");
    EXPECT_TRUE(zel::fileStatus("UI\\SKINS\\Dialogs.INI").exists);
    EXPECT_FALSE(zel::fileStatus("UI\\SKINS\\Dialogs.INI").directory);
    EXPECT_TRUE(zel::fileStatus("Ui").directory);
    EXPECT_FALSE(zel::fileStatus("nothing").exists);
}

TEST(FileSystem, WritingThroughAnotherCaseReplacesTheExistingFile)
{
    writeFile("options.ini", "old");
    std::FILE* file = zel::openFile("Options.ini", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(readFile("options.ini"), "new");
    // On a disk that ignores letter case both names exist but are one file, so a second file is a
    // failure only when the two are not equivalent.
    EXPECT_FALSE(std::filesystem::exists("Options.ini") &&
                 !std::filesystem::equivalent("Options.ini", "options.ini"));
}

TEST(FileSystem, PatternsMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern has to cover the whole name, so "*.picpak" refuses a further ".bak". A question
    // mark stands for exactly one character, which lets pak1 through but not pak10, while a star
    // may also stand for nothing.
    const Case cases[] = {
        {"Animals.picpak", "*.picpak", true}, {"animals.PICPAK", "*.picpak", true},
        {"animals.picpak.bak", "*.picpak", false}, {"pak1.package", "pak?.package", true},
        {"pak10.package", "pak?.package", false}, {"a", "*", true}, {"", "*", true},
        {"abc", "a*c*", true}, {"abd", "a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zel::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileSystem, ListsAFolderByPattern)
{
    std::filesystem::create_directories("Pictures/sub.picpak");
    writeFile("Pictures/b.PicPak", "");
    writeFile("Pictures/a.picpak", "");
    writeFile("Pictures/notes.txt", "");
    // The names come back sorted, although "b" was written first, in the spelling they have on
    // disk; a folder that fits the pattern is listed too.
    EXPECT_EQ(zel::listFolder("pictures", "*.picpak"),
              (std::vector<std::string>{"a.picpak", "b.PicPak", "sub.picpak"}));
    EXPECT_TRUE(zel::listFolder("missing", "*").empty());
}

TEST(FileSystem, DirectoriesAndTheCurrentDirectory)
{
    const std::string start = zel::currentDirectory();
    EXPECT_EQ(zel::createDirectory("made"), 0);
    // On a disk that tells letter case apart, a plain mkdir would make a second folder here; the
    // existing one has to be found first.
    EXPECT_EQ(zel::createDirectory("MADE"), EEXIST);
    EXPECT_TRUE(zel::setCurrentDirectory("Made"));
    EXPECT_EQ(zel::currentDirectory(), start + "/made");
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    EXPECT_TRUE(zel::setCurrentDirectory(start));
}

int linesNaming(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// Only regular files are opened, directly or through one link; everything
// else that exists is named once in a Warning line, and opening never waits.
TEST(FileSystem, OnlyRegularFilesAreOpenedForReading)
{
    namespace fs = std::filesystem;
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal | Debug;
    fs::create_directories("Photos/inner");
    writeFile("Photos/plain.jpg", "plain bytes");
    FifoWatchdog fifo("Photos/pipe.jpg");
    ASSERT_TRUE(fifo.made());
    // A link's target is read from the folder the link lies in, hence "plain.jpg" without
    // "Photos/". One link to a regular file is accepted; "twice.jpg" goes through two and is
    // refused, though it ends at the same file.
    fs::create_symlink("plain.jpg", "Photos/linked.jpg");
    fs::create_symlink("linked.jpg", "Photos/twice.jpg");
    fs::create_symlink("/dev/null", "Photos/x.jpg");
    fs::create_symlink("pipe.jpg", "Photos/to pipe.jpg");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The relative path is short, which matters because sun_path is a small fixed array and strcpy
    // does not check its length. The bind below is what creates the socket's entry in the folder.
    std::strcpy(address.sun_path, "Photos/socket.jpg");
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        bool opens;
        const char* warning;
    };
    const Case cases[] = {
        {"Photos\\plain.jpg", true, nullptr},
        {"photos\\PLAIN.JPG", true, nullptr},
        {"Photos\\linked.jpg", true, nullptr},
        {"Photos\\pipe.jpg", false, "Photos\\pipe.jpg - not a regular file, skipped"},
        {"Photos\\to pipe.jpg", false, "Photos\\to pipe.jpg - not a regular file, skipped"},
        {"Photos\\x.jpg", false, "Photos\\x.jpg - not a regular file, skipped"},
        {"Photos\\socket.jpg", false, "Photos\\socket.jpg - not a regular file, skipped"},
        {"Photos\\inner", false, "Photos\\inner - not a regular file, skipped"},
        {"Photos\\twice.jpg", false, "Photos\\twice.jpg - a link to a link, skipped"},
        {"Photos\\missing.jpg", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = logText();
        // A marker value: a refused open must leave the caller's size untouched, while a
        // successful one sets it to 11, the length of "plain bytes".
        std::uint64_t size = 12345;
        std::FILE* file = zel::openRegularFile(c.name, &size);
        EXPECT_EQ(file != nullptr, c.opens);
        EXPECT_EQ(zel::isRegularFile(c.name), c.opens);
        if (file) {
            EXPECT_EQ(size, 11u);
            char bytes[32] = {};
            EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 11u) << "reads block as usual";
            EXPECT_STREQ(bytes, "plain bytes");
            std::fclose(file);
        } else {
            EXPECT_EQ(size, 12345u);
        }
        EXPECT_EQ(zel::openFile(c.name, "rb") != nullptr, c.opens) << "reading through openFile too";
        // The log only grows during a case, so whatever lies beyond its earlier length was written
        // by the calls above.
        const std::string logged = logText().substr(before.size());
        // Three calls were given the name but two lines are expected, one for each attempt to open
        // it.
        if (c.warning)
            EXPECT_EQ(linesNaming(logged, std::string("Warning: ") + c.warning), 2) << logged;
        else
            EXPECT_EQ(logged.find("Warning"), std::string::npos) << logged;
    }
    ::close(listening);
    // Opening the pipe for writing would succeed here if one of the refused opens had left its
    // descriptor behind.
    EXPECT_FALSE(fifo.heldOpenByAReader());
    EXPECT_FALSE(fifo.stop()) << "a reader waited in open() for a writer";
}

} // namespace

TEST(FileSystem, AFailedWriteIsToldInTheWordsOfItsCause)
{
    // Several causes share one wording, so a used-up quota reads like a full disk. Other errors
    // fall back to the system's text, which is taken from strerror here because it differs between
    // systems.
    const struct {
        int error;
        std::string words;
    } cases[] = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk is full"},
        {EROFS, "the disk is read-only"},
        {EACCES, "the folder may not be written"},
        {EPERM, "the folder may not be written"},
        {EIO, std::strerror(EIO)},
        {ENAMETOOLONG, std::strerror(ENAMETOOLONG)},
    };
    for (const auto& tried : cases)
        EXPECT_EQ(zel::writeFailureInWords(tried.error), tried.words) << tried.error;
}

TEST(FileSystem, AWriteIntoAReadOnlyFolderGivesItsCauseAndLeavesTheOldFile)
{
    // Permission bits do not hold root back, so the write has to be tried as an ordinary user for
    // it to fail.
    const testing_support::ActingAsPlayer player;
    ASSERT_TRUE(player.ok()) << "root writes into a read-only folder";
    std::filesystem::create_directory("locked");
    ASSERT_TRUE(zel::writeFileAtomically("locked/kept.txt", "old"));
    // Mode 0500 still lets the folder be read and entered but allows no entry to be added or
    // replaced. The old file stays readable for the check below.
    std::filesystem::permissions("locked", std::filesystem::perms(0500));
    std::string reason;
    const bool written = zel::writeFileAtomically("locked/kept.txt", "new", &reason);
    // Put back before the checks, since a failed ASSERT leaves the test early and would leave a
    // folder that is hard to remove.
    std::filesystem::permissions("locked", std::filesystem::perms(0700));
    EXPECT_FALSE(written);
    EXPECT_EQ(reason, "the folder may not be written");
    std::string bytes;
    ASSERT_TRUE(zel::readWholeFile("locked/kept.txt", bytes));
    EXPECT_EQ(bytes, "old");
    std::filesystem::remove_all("locked");
}

TEST(FileSystem, AWriteOntoAFullDiskGivesItsCauseAndLeavesTheOldFileAndNoTemporaryOne)
{
    testing_support::FullDisk disk("full");
    if (!disk.ok())
        GTEST_SKIP() << "mounting a small disk needs root";
    // Written while there is still room; after fill() even this small file might not fit.
    ASSERT_TRUE(disk.written("full/kept.txt", "old"));
    ASSERT_TRUE(disk.fill());
    std::string reason;
    // At 64 KiB the new text is far larger than the old, so it cannot be stored without fresh
    // space.
    EXPECT_FALSE(zel::writeFileAtomically("full/kept.txt", std::string(64 * 1024, 'n'), &reason));
    EXPECT_EQ(reason, "the disk is full");
    std::string bytes;
    ASSERT_TRUE(zel::readWholeFile("full/kept.txt", bytes));
    EXPECT_EQ(bytes, "old");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator("full"))
        left.push_back(entry.path().filename().string());
    // A directory is read in no fixed order, so the names are sorted before they are compared. A
    // temporary file left by the failed write would appear as a third name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"filler", "kept.txt"}));
}
