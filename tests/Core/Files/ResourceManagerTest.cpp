/*
 * Checks where ResourceManager finds a name, what it refuses and what it logs. A loose file on
 * disk wins over packages, and the packages are asked in the order that packages() returns. The
 * tests put their files and packages in place, then call the static functions and compare
 * contents, sizes and log lines. The current FileLayout is shared by the whole process, so a test
 * that sets one puts the default back before it ends. The last test runs the package tool as a
 * separate program and reads its output through PakFile.
 */
#include "Core/Files/ResourceManager.h"

#include "Core/Files/FileLayout.h"
#include "Core/MaintLog.h"
#include "Audio/MixerTest.h"
#include "FifoWatchdog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <vector>

using audio_test::countOf;
using testing_support::FifoWatchdog;
using testing_support::logText;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

std::string readResource(const std::string& name)
{
    char* buffer = nullptr;
    int size = ResourceManager::read(name, buffer);
    if (size == 0)
        return "<none>";
    // read() puts a zero after the data that the returned size does not count.
    EXPECT_EQ(buffer[size], '\0');
    std::string text(buffer, size);
    // The buffer belongs to the caller and is released with free, not with delete[].
    std::free(buffer);
    return text;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Debug is included because a test looks for the "loading ... from disk" line, which is
        // logged at that level.
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal | Debug;
    }
};

// shared.txt is in pak2 and pak5 and must come from pak5, the higher number. late.txt is in pak1
// and in the added picpak, and pak1 keeps it.
TEST_F(ResourceManagerTest, LooseFilesWinThenHigherPackagesThenLaterPackages)
{
    writePackage({{"data\\only1.txt", "one"}, {"data\\both.txt", "from pak1"}, {"data\\late.txt", "from pak1"}},
                 "pak1.package");
    writePackage({{"data\\shared.txt", "from pak2"}}, "pak2.package");
    writePackage({{"data\\shared.txt", "from pak5"}, {"data\\loose.txt", "packed"}}, "pak5.package");
    writePackage({{"data\\late.txt", "from picpak"}, {"data\\picture.txt", "pic"}}, "pictures.picpak");
    std::filesystem::create_directory("data");
    writeFile("data/loose.txt", "on disk");

    EXPECT_EQ(readResource("data\\loose.txt"), "on disk");
    EXPECT_NE(logText().find("++ DEBUG ++: loading data\\loose.txt from disk\n"), std::string::npos);
    EXPECT_EQ(readResource("DATA/Shared.TXT"), "from pak5");
    EXPECT_EQ(readResource("data\\only1.txt"), "one");

    // A package added by name goes behind the numbered ones: it supplies names they lack but
    // replaces none of theirs.
    ResourceManager::addPackage("pictures.picpak");
    // Adding a file that does not exist is passed over silently; the log is checked below for
    // having no mention of it.
    ResourceManager::addPackage("absent.picpak");
    EXPECT_EQ(readResource("data\\late.txt"), "from pak1");
    EXPECT_EQ(readResource("data\\picture.txt"), "pic");

    std::vector<std::string> order;
    for (const auto& package : ResourceManager::packages())
        order.push_back(package->path());
    EXPECT_EQ(order, (std::vector<std::string>{"pak5.package", "pak2.package", "pak1.package",
                                               "pictures.picpak"}));
    const std::string log = logText();
    EXPECT_NE(log.find("Inform: Loaded: pak5.package\n"), std::string::npos);
    EXPECT_NE(log.find("Inform: Loaded: pictures.picpak\n"), std::string::npos);
    EXPECT_EQ(log.find("absent"), std::string::npos);
}

TEST_F(ResourceManagerTest, AnInstalledLayoutReadsTheDataFolderAndLeavesTheWorkingFolderAlone)
{
    const std::string data = std::filesystem::current_path().string() + "/prefix/share/pixaroon";
    std::filesystem::create_directories(data + "/UI");
    writePackage({{"UI\\Dialogs.ini", "packed"}, {"Version.ini", "packed version"}}, data + "/pak1.package");
    writePackage({{"Splash.jpg", "from pak3"}}, data + "/pak3.package");
    writeFile(data + "/UI/Dialogs.ini", "loose in the data folder");
    // This file and pak9 below are decoys. Version.ini would win as a loose file and pak9 by its
    // number if the working folder were still searched.
    writeFile("Version.ini", "in the working folder");
    writePackage({{"Splash.jpg", "working folder package"}}, "pak9.package");
    FileLayout::Environment environment;
    // Names a folder that this test does not create, while executable lies in prefix/bin, beside
    // the prefix/share that holds the data.
    environment.workingFolder = std::filesystem::current_path().string() + "/empty";
    environment.executable = std::filesystem::current_path().string() + "/prefix/bin/pixaroon";
    environment.home = std::filesystem::current_path().string();
    const FileLayout installed = FileLayout::choose(environment);
    // An absolute name is read when it lies in the player's own folders.
    const std::string absolute = installed.playerDataFile("player.ini");
    // The player's folder has to exist before the file can be written into it.
    installed.makeFolderFor(absolute);
    writeFile(absolute, "the player's own file");
    FileLayout::setCurrent(installed);

    EXPECT_EQ(readResource("UI\\Dialogs.ini"), "loose in the data folder");
    EXPECT_EQ(readResource("Version.ini"), "packed version");
    EXPECT_EQ(readResource("Splash.jpg"), "from pak3");
    EXPECT_TRUE(ResourceManager::exists(absolute));
    EXPECT_EQ(ResourceManager::size(absolute), 21);
    EXPECT_EQ(readResource(absolute), "the player's own file");
    std::vector<std::string> order;
    for (const auto& package : ResourceManager::packages())
        order.push_back(package->path());
    // The paths begin with the data folder and pak9 is absent, so only that folder was scanned.
    EXPECT_EQ(order, (std::vector<std::string>{data + "/pak3.package", data + "/pak1.package"}));
    // The checks since setCurrent are all EXPECTs. A failing ASSERT would return early and leave
    // the installed layout to later tests in the same process.
    FileLayout::setCurrent(FileLayout());
}

TEST_F(ResourceManagerTest, ExistsSizeAndOpen)
{
    writePackage({{"music\\title.ogg", "OggS-data"}}, "pak3.package");
    EXPECT_TRUE(ResourceManager::exists("Music\\Title.ogg"));
    EXPECT_EQ(ResourceManager::size("music/title.ogg"), 9u);
    EXPECT_FALSE(ResourceManager::exists("music\\none.ogg"));
    EXPECT_EQ(ResourceManager::size("music\\none.ogg"), 0u);

    std::FILE* stream = ResourceManager::open("music\\title.ogg");
    ASSERT_NE(stream, nullptr);
    char head[5] = {};
    EXPECT_EQ(std::fread(head, 1, 4, stream), 4u);
    std::fclose(stream);
    EXPECT_STREQ(head, "OggS");

    // Loose files, like packed ones, are found whatever the letter case of the name.
    writeFile("Loose.INI", "abc");
    EXPECT_EQ(ResourceManager::size("loose.ini"), 3u);
    EXPECT_EQ(readResource("LOOSE.ini"), "abc");
}

TEST_F(ResourceManagerTest, MissingNamesAreReportedByOpenAndRead)
{
    // A marker that is only compared, not followed: a failed read must leave the caller's pointer
    // as it was.
    char* untouched = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(ResourceManager::read("nowhere.txt", untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<char*>(0x1));
    EXPECT_EQ(ResourceManager::open("nowhere.ogg"), nullptr);
    const std::string log = logText();
    EXPECT_NE(log.find("*Error: nowhere.txt - file not found\n"), std::string::npos);
    EXPECT_NE(log.find("*Error: nowhere.ogg - file not found\n"), std::string::npos);
    EXPECT_EQ(log.find("Loaded:"), std::string::npos) << "no packages, nothing from the scan";
}

// A FIFO would hold every reader in open() until a writer came; a device
// reads without end. Under a resource's name either is refused with one
// Warning line, and a package file that is one is not loaded.
TEST_F(ResourceManagerTest, LooseFilesThatAreNotRegularFilesAreRefused)
{
    FifoWatchdog fifo("pipe.ini");
    FifoWatchdog packageFifo("pak4.package");
    ASSERT_TRUE(fifo.made() && packageFifo.made());
    // The link itself is in the folder but leads to a device, so the check has to look at its
    // target.
    std::filesystem::create_symlink("/dev/null", "x.jpg");
    // Both names are packed as well. The refusal is final: the calls below must not fall back on
    // the packed copies.
    writePackage({{"x.jpg", "packed"}, {"pipe.ini", "packed"}}, "pak2.package");

    for (const char* name : {"pipe.ini", "x.jpg"}) {
        SCOPED_TRACE(name);
        // The log keeps growing, so only the part added in this round is counted.
        const std::string before = logText();
        char* untouched = reinterpret_cast<char*>(0x1);
        EXPECT_EQ(ResourceManager::read(name, untouched), 0u);
        EXPECT_EQ(untouched, reinterpret_cast<char*>(0x1));
        EXPECT_EQ(ResourceManager::open(name), nullptr);
        EXPECT_EQ(ResourceManager::size(name), 0u);
        // Filled beforehand to show that a failed readStart empties the string instead of leaving
        // old text in it.
        std::string start = "old";
        EXPECT_FALSE(ResourceManager::readStart(name, start, 16));
        EXPECT_EQ(start, "");
        const std::string logged = logText().substr(before.size());
        // Four calls give three lines, so one of them refuses the file without a warning.
        EXPECT_EQ(countOf(logged, std::string("Warning: ") + name + " - not a regular file, skipped"), 3)
            << logged;
    }
    std::vector<std::string> loaded;
    for (const auto& package : ResourceManager::packages())
        loaded.push_back(package->path());
    EXPECT_EQ(loaded, (std::vector<std::string>{"pak2.package"}));
    EXPECT_EQ(countOf(logText(), "Warning: pak4.package - not a regular file, not loaded as a package"), 1);
    EXPECT_FALSE(fifo.heldOpenByAReader());
    EXPECT_FALSE(fifo.stop()) << "a reader waited in open() for a writer";
    EXPECT_FALSE(packageFifo.stop()) << "a reader waited in open() for a writer";
}

// Sizes are 64-bit: a sparse loose file of 3 GB is measured whole and is
// refused by a whole read for its size, named in the log, without reading.
TEST_F(ResourceManagerTest, ALooseFileLargerThanAReadTakesIsRefusedForItsSize)
{
    // 3221225472 does not fit a signed 32-bit integer, so a size kept in one would come out wrong.
    // The ull suffix matters for the same reason: 3 << 30 would overflow an int.
    const std::uint64_t bytes = 3ull << 30;
    {
        std::FILE* file = std::fopen("huge.bin", "wb");
        ASSERT_NE(file, nullptr);
        // Sets the length without writing data, which is what makes the file sparse.
        ASSERT_EQ(::ftruncate(::fileno(file), static_cast<off_t>(bytes)), 0);
        std::fclose(file);
    }
    EXPECT_EQ(ResourceManager::size("huge.bin"), bytes);
    char* untouched = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(ResourceManager::read("huge.bin", untouched), 0u);
    EXPECT_EQ(untouched, reinterpret_cast<char*>(0x1));
    EXPECT_EQ(countOf(logText(), "Error: huge.bin - 3221225472 bytes, more than the 1073741824 read at once, refused"),
              1);
    writeFile("small.bin", "twelve bytes");
    // The third argument lowers the limit for one call: 12 bytes against 11 is refused just like
    // the huge file.
    EXPECT_EQ(ResourceManager::read("small.bin", untouched, 11), 0u) << "a caller's own limit";
    EXPECT_EQ(countOf(logText(), "small.bin - 12 bytes, more than the 11 read at once"), 1);
    std::string start;
    // readStart takes its count as the number of bytes wanted, not as a limit on the file, so a
    // longer file is fine.
    EXPECT_TRUE(ResourceManager::readStart("small.bin", start, 6));
    EXPECT_EQ(start, "twelve");
}

// The entry exists but reads as size 0, like a missing one; only exists() shows the difference.
TEST_F(ResourceManagerTest, EmptyPackedFileReadsAsNothing)
{
    writePackage({{"empty.txt", ""}});
    EXPECT_TRUE(ResourceManager::exists("empty.txt"));
    EXPECT_EQ(readResource("empty.txt"), "<none>");
}

// Names come from manifests and definitions of any origin; none may reach a
// file outside the working folder, on disk or through a package's name rule.
TEST_F(ResourceManagerTest, NamesThatLeaveTheWorkingFolderAreRefused)
{
    std::filesystem::create_directories("inside/deeper");
    // The file really exists one level up, so a refusal cannot be mistaken for a file that was not
    // found.
    writeFile("../outside.png", "outside");
    writeFile("inside/deeper/file.txt", "inside");
    writePackage({{"..\\outside.png", "packed outside"}, {"inside\\ok.txt", "packed"}});
    // Points to a file inside the working folder and is refused all the same: under the default
    // layout it is the absolute form that counts.
    const std::string absolute = std::filesystem::absolute("inside/deeper/file.txt").string();
    struct Case {
        std::string name;
        // Whether the name may be used, not whether it exists. The two names with dots inside a
        // part are allowed, since only a part that is exactly ".." climbs;
        // "inside\..\..\outside.png" goes down one level and up two.
        bool safe;
    } cases[] = {
        {"../outside.png", false},
        {"..\\outside.png", false},
        {"inside\\..\\..\\outside.png", false},
        {"inside/deeper/../../../outside.png", false},
        {absolute, false},
        {"\\outside.png", false},
        {"C:\\outside.png", false},
        {"c:outside.png", false},
        {"inside\\deeper\\file.txt", true},
        {"inside\\ok.txt", true},
        {"inside\\..name\\x.png", true},
        {"inside\\name..\\x.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResourceManager::isSafeName(c.name), c.safe);
        const std::string line = "*Error: " + c.name + " - resource name leaves the game's folders, refused\n";
        if (c.safe)
            continue;
        EXPECT_FALSE(ResourceManager::exists(c.name));
        EXPECT_EQ(ResourceManager::size(c.name), 0);
        EXPECT_EQ(ResourceManager::open(c.name), nullptr);
        EXPECT_EQ(readResource(c.name), "<none>");
        const std::string log = logText();
        // One line from each of the four calls above. The names differ between cases, so lines of
        // earlier cases are not counted.
        EXPECT_EQ(countOf(log, line), 4) << log;
    }
    EXPECT_EQ(readResource("inside\\deeper\\file.txt"), "inside");
    EXPECT_EQ(readResource("inside\\ok.txt"), "packed");
    // Lies outside the working folder, so it is removed explicitly.
    std::filesystem::remove("../outside.png");
}

TEST_F(ResourceManagerTest, AbsolutePathsOfThePlayersFoldersAreLetThrough)
{
    const std::filesystem::path here = std::filesystem::current_path();
    FileLayout::Environment environment;
    environment.workingFolder = (here / "elsewhere").string();
    environment.home = (here / "home").string();
    environment.xdgCacheHome = (here / "xdg-cache").string();
    // The folder exists but is empty, and choose() must then give the installed layout.
    std::filesystem::create_directories(environment.workingFolder);
    const FileLayout installed = FileLayout::choose(environment);
    // Stands before setCurrent, so stopping here leaves the default layout in place.
    ASSERT_EQ(installed.kind(), FileLayout::Installed);
    const std::string inCache = FileLayout::inFolder(installed.cacheFolder(), "thumb.txt");
    const std::string outside = (here / "outside.txt").string();
    std::filesystem::create_directories(installed.cacheFolder());
    writeFile(inCache, "cached");
    writeFile(outside, "outside");

    // Results are collected first and checked after the default layout is back, so no check runs
    // while the shared layout is changed.
    FileLayout::setCurrent(installed);
    const std::string cached = readResource(inCache);
    // Starts with the allowed cache folder but climbs out of it by its ".." parts, so comparing
    // the beginning of the path is not enough.
    const std::string escaped = readResource(installed.cacheFolder() + "/../../outside.txt");
    const std::string plain = readResource(outside);
    FileLayout::setCurrent(FileLayout());
    EXPECT_EQ(cached, "cached");
    EXPECT_EQ(escaped, "<none>");
    EXPECT_EQ(plain, "<none>");
    EXPECT_EQ(readResource(inCache), "<none>") << "the portable layout lets no absolute path through";
}

TEST(PackageTool, CreatesListsAndExtracts)
{
    std::filesystem::create_directories("content/images/UI");
    writeFile("content/images/UI/ScrollUp.png", "PNGDATA");
    writeFile("content/Version.ini", "[Version]\nMajor=1\n");
    writeFile("extra.txt", "extra");
    const std::string tool = testing_support::packageToolPath();
    ASSERT_FALSE(tool.empty());

    // Covers the three kinds of argument: a folder, whose files are stored relative to it, a plain
    // file under its own name, and name=file for a chosen name. The quotes keep the shell from
    // removing the backslash.
    EXPECT_EQ(testing_support::runCommand(tool + " create out.package content extra.txt 'renamed\\x.txt=extra.txt'"), 0);
    EXPECT_EQ(testing_support::runCommand(tool + " list out.package", "listing.txt"), 0);
    const std::string listing = testing_support::readFile("listing.txt");
    for (const char* name : {"images\\UI\\ScrollUp.png", "Version.ini", "extra.txt", "renamed\\x.txt"})
        EXPECT_NE(listing.find(name), std::string::npos) << name;

    EXPECT_EQ(testing_support::runCommand(tool + " extract out.package 'images/ui/scrollup.png' got.png"), 0);
    EXPECT_EQ(testing_support::readFile("got.png"), "PNGDATA");
    // A name that is not in the package must show in the exit status.
    EXPECT_NE(testing_support::runCommand(tool + " extract out.package missing got.png"), 0);

    PakFile package("out.package");
    // "[Version]" and "Major=1" with their line ends are 10 + 8 = 18 bytes.
    EXPECT_EQ(package.size("VERSION.INI"), 18u);
}

} // namespace
