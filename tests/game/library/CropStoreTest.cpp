#include "game/library/CropStore.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {
namespace {

// The board's aspect, as the game asks for it.
const int kBoardW = 400;
const int kBoardH = 300;

/// The names in folder, sorted.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// Each line that does not parse is skipped with a Warning naming its
/// number; the good lines around it are read.
TEST(CropStoreTest, ADamagedLineIsSkippedWithAWarningAndTheRestIsRead)
{
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"no separators", "nonsense"},
        {"too few fields", "10\t20\t3000"},
        {"no name", "10\t20\t3000\t4000\t"},
        {"a negative corner", "-5\t20\t3000\t4000\tbad.jpg"},
        {"letters in a number", "1O\t20\t3000\t4000\tbad.jpg"},
        {"a zero photo width", "10\t20\t0\t4000\tbad.jpg"},
        {"a zero photo height", "10\t20\t3000\t0\tbad.jpg"},
        {"a number too long", "10\t9999999999\t3000\t4000\tbad.jpg"},
        {"an empty number", "\t20\t3000\t4000\tbad.jpg"},
        {"spaces for tabs", "10 20 3000 4000 bad.jpg"},
    };
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    const std::string good = "0\t100\t3000\t4000\tpictures/good.jpg";
    const std::string other = "0\t1750\t3000\t4000\tpictures/other.jpg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("crops.txt", good + "\n" + c.line + "\r\n\n" + other + "\n");
        const std::size_t logged = logText().size();
        CropStore store("crops.txt");
        const std::string warnings = logText().substr(logged);
        EXPECT_NE(warnings.find("Warning: crops.txt, line 2: not a photo's crop; skipped"), std::string::npos)
            << warnings;
        EXPECT_EQ(occurrences(warnings, "Warning:"), 1u) << "the blank line and the good ones are no fault";
        EXPECT_EQ(store.find("pictures/good.jpg", 3000, 4000, kBoardW, kBoardH), cropAt(3000, 4000, kBoardW, kBoardH, 0, 100));
        EXPECT_EQ(store.find("pictures/other.jpg", 3000, 4000, kBoardW, kBoardH).y, 1750);
        EXPECT_TRUE(store.find("bad.jpg", 3000, 4000, kBoardW, kBoardH).centred());
    }

    // A file that is no text at all, or a folder in its place, is an empty
    // store; nothing breaks.
    writeFile("crops.txt", std::string("\0\x01\xff\t\t\t\t\n", 9));
    EXPECT_TRUE(CropStore("crops.txt").find("x", 3000, 4000, kBoardW, kBoardH).centred());
    std::filesystem::create_directory("folder.txt");
    EXPECT_TRUE(CropStore("folder.txt").find("x", 3000, 4000, kBoardW, kBoardH).centred());
    EXPECT_TRUE(CropStore("missing.txt").find("x", 3000, 4000, kBoardW, kBoardH).centred());
}

/// The part is found only for the size of photo it was chosen on; another
/// size (the photo was replaced or edited) keeps the centre. A corner that
/// no longer fits is moved back into the photo.
TEST(CropStoreTest, APhotoWhoseSizeChangedFallsBackToTheCentre)
{
    writeFile("crops.txt", "0\t200\t3000\t4000\tphone.jpg\n"
                           "0\t9000\t3000\t4000\tpast the end.jpg\n"
                           "120\t0\t4000\t1000\tpanorama.jpg\n");
    CropStore store("crops.txt");
    struct Case {
        const char* photo;
        int w, h;
        FitCrop expected;
    };
    const Case cases[] = {
        {"phone.jpg", 3000, 4000, cropAt(3000, 4000, kBoardW, kBoardH, 0, 200)},
        {"phone.jpg", 1500, 2000, FitCrop()},  // scaled down since
        {"phone.jpg", 4000, 3000, FitCrop()},  // turned since
        {"phone.jpg", 3000, 4001, FitCrop()},
        {"past the end.jpg", 3000, 4000, cropAt(3000, 4000, kBoardW, kBoardH, 0, 4000 - 2250)},
        {"panorama.jpg", 4000, 1000, cropAt(4000, 1000, kBoardW, kBoardH, 120, 0)},
        {"panorama.jpg", 4000, 1200, FitCrop()},
        {"PHONE.JPG", 3000, 4000, FitCrop()},  // names are told apart exactly
        {"unknown.jpg", 3000, 4000, FitCrop()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photo << " " << c.w << " x " << c.h);
        const FitCrop found = store.find(c.photo, c.w, c.h, kBoardW, kBoardH);
        EXPECT_EQ(found.centred(), c.expected.centred());
        EXPECT_EQ(found.x, c.expected.x);
        EXPECT_EQ(found.y, c.expected.y);
        EXPECT_EQ(found.w, c.expected.w);
        EXPECT_EQ(found.h, c.expected.h);
    }
    EXPECT_EQ(store.find("past the end.jpg", 3000, 4000, kBoardW, kBoardH).h, 2250);
}

/// Choosing the centre again forgets the photo's line, whether the centre
/// comes as the default crop or as the centred rectangle itself; the other
/// photos' lines stay. Remembering what is already kept writes nothing.
TEST(CropStoreTest, ChoosingTheCentreRemovesThePhotosLine)
{
    const FitCrop top = cropAt(3000, 4000, kBoardW, kBoardH, 0, 0);
    const FitCrop left = cropAt(4000, 1000, kBoardW, kBoardH, 0, 0);
    struct Case {
        const char* what;
        FitCrop centre;
    };
    const Case cases[] = {
        {"the default crop", FitCrop()},
        {"the centred rectangle", centredCrop(3000, 4000, kBoardW, kBoardH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("crops.txt");
        CropStore store("crops.txt");
        ASSERT_TRUE(store.remember("tall.jpg", top));
        ASSERT_TRUE(store.remember("wide.jpg", left));
        ASSERT_EQ(occurrences(readFile("crops.txt"), "\n"), 2u);

        ASSERT_TRUE(store.remember("tall.jpg", c.centre));
        EXPECT_EQ(readFile("crops.txt"), "0\t0\t4000\t1000\twide.jpg\n");
        EXPECT_TRUE(store.find("tall.jpg", 3000, 4000, kBoardW, kBoardH).centred());
        EXPECT_TRUE(CropStore("crops.txt").find("tall.jpg", 3000, 4000, kBoardW, kBoardH).centred());
        EXPECT_EQ(CropStore("crops.txt").find("wide.jpg", 4000, 1000, kBoardW, kBoardH), left);

        // Nothing changes: the file is not touched (it is no longer there
        // to be written again).
        std::filesystem::remove("crops.txt");
        EXPECT_TRUE(store.remember("tall.jpg", c.centre));
        EXPECT_TRUE(store.remember("wide.jpg", left));
        EXPECT_FALSE(zel::fileStatus("crops.txt").exists) << "written although nothing changed";

        ASSERT_TRUE(store.remember("wide.jpg", FitCrop()));
        EXPECT_EQ(readFile("crops.txt"), "") << "the last line forgotten";
    }
}

/// Whatever the names (spaces, UTF-8, tabs kept in the last field, a
/// backslash of a package entry), the file read back holds the same parts;
/// a name that would break its line is refused. The file is replaced whole
/// with nothing left beside it, lies in the player's state folder, and a
/// write that fails leaves the old file as it was.
TEST(CropStoreTest, TheFileIsWrittenAtomicallyAndReadsBackTheSame)
{
    const std::string names[] = {
        "/home/player/My Pictures/Summer 2024/IMG 0001.jpg",
        "/home/player/Bilder/Grüße aus München/Straße.jpg",
        "/home/player/写真/猫 と 犬.jpeg",
        "Camera\\phone.jpg",
        "/a name/with\ta tab.jpg",
        " leading and trailing blanks .jpg ",
    };
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    std::filesystem::create_directory("state");
    const std::string path = "state/crops of mine.txt";
    {
        CropStore store(path);
        int n = 0;
        for (const std::string& name : names) {
            ASSERT_TRUE(store.remember(name, cropAt(3000, 4000, kBoardW, kBoardH, 0, 100 * ++n))) << name;
            EXPECT_EQ(namesIn("state"), std::vector<std::string>{"crops of mine.txt"}) << "nothing left beside it";
        }
        EXPECT_FALSE(store.remember("two\nlines.jpg", cropAt(3000, 4000, kBoardW, kBoardH, 0, 10)));
        EXPECT_FALSE(store.remember("carriage\rreturn.jpg", cropAt(3000, 4000, kBoardW, kBoardH, 0, 10)));
        EXPECT_FALSE(store.remember("", cropAt(3000, 4000, kBoardW, kBoardH, 0, 10)));
    }
    const std::string written = readFile(path);
    EXPECT_EQ(occurrences(written, "\n"), std::size(names));
    const std::size_t logged = logText().size();
    CropStore again(path);
    EXPECT_EQ(logText().find("Warning:", logged), std::string::npos) << logText().substr(logged);
    int n = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(again.find(name, 3000, 4000, kBoardW, kBoardH), cropAt(3000, 4000, kBoardW, kBoardH, 0, 100 * ++n));
    }
    EXPECT_TRUE(again.find("two\nlines.jpg", 3000, 4000, kBoardW, kBoardH).centred());
    EXPECT_TRUE(again.find("two", 3000, 4000, kBoardW, kBoardH).centred());

    // Rewritten from what it read, the file is the same byte for byte.
    ASSERT_TRUE(again.remember(names[0], FitCrop()));
    ASSERT_TRUE(again.remember(names[0], cropAt(3000, 4000, kBoardW, kBoardH, 0, 100)));
    EXPECT_EQ(readFile(path), written);

    // A write that cannot be made leaves the old file whole.
    FullDisk disk("full");
    if (!disk.ok())
        GTEST_SKIP() << "mounting a small disk needs root";
    ASSERT_TRUE(disk.written("full/crops.txt", written));
    ASSERT_TRUE(disk.fill());
    CropStore full("full/crops.txt");
    EXPECT_FALSE(full.remember(std::string(20000, 'p') + ".jpg", cropAt(3000, 4000, kBoardW, kBoardH, 0, 7)));
    std::string onDisk;
    ASSERT_TRUE(zel::readWholeFile("full/crops.txt", onDisk));
    EXPECT_EQ(onDisk, written);
}

/// Portable, the file lies in the working folder; installed, in the
/// player's state folder, made when missing.
TEST(CropStoreTest, TheFileLiesInTheWorkingFolderOrThePlayersStateFolder)
{
    EXPECT_EQ(CropStore::defaultPath(), "crops.txt");
    const std::string root = zel::currentDirectory();
    FileLayout::Environment environment;
    environment.workingFolder = root;
    environment.executable = root + "/prefix/bin/pixaroon";
    environment.home = root + "/home";
    environment.xdgStateHome = root + "/state";
    environment.xdgDataDirs = root + "/nowhere";
    std::filesystem::create_directories("prefix/share/pixaroon");
    writeFile("prefix/share/pixaroon/pak1.package", "skpk");
    FileLayout::setCurrent(FileLayout::choose(environment));
    const std::string path = CropStore::defaultPath();
    const bool written = CropStore(path).remember("a.jpg", cropAt(3000, 4000, kBoardW, kBoardH, 0, 0));
    FileLayout::setCurrent(FileLayout());
    EXPECT_EQ(path, root + "/state/pixaroon/crops.txt");
    EXPECT_TRUE(written) << "the missing folders are made";
    EXPECT_EQ(readFile(path), "0\t0\t3000\t4000\ta.jpg\n");
}

} // namespace
} // namespace testing_support
