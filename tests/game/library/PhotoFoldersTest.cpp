#include "game/library/PhotoFolders.h"

#include "game/library/BrowserItem.h"
#include "game/library/CDirEnumeration.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"

#include "../../Core/Files/FifoWatchdog.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/ResourceManager.h"
#include "Core/MaintLog.h"
#include "DialogRun.h"
#include "GameDataFixture.h"
#include "Graphics/SurfaceFitting.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/Font.h"
#include "UI/IniDialogHelper.h"
#include "UI/List.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using Names = std::vector<std::string>;

TEST(PhotoFoldersTest, NaturalOrderComparesDigitRunsByValueAndLettersWithoutCase)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"IMG 2.jpg", "IMG 10.jpg"},
        {"img 9.jpg", "IMG 10.jpg"},
        {"IMG 10.jpg", "img 11.jpg"},
        {"a.jpg", "B.jpg"},
        {"beach 01.bmp", "Beach 7.jpeg"},
        {"x007.png", "x8.png"},
        {"IMG 10.jpg", "\xc3\x89t\xc3\xa9 \xc3\xa0 Paris.png"},
        {"2019", "2019-01"},
        {"B.jpg", "b.jpg"},
        {"0", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " < " + c.after);
        EXPECT_TRUE(naturalLess(c.before, c.after));
        EXPECT_FALSE(naturalLess(c.after, c.before));
    }
    EXPECT_FALSE(naturalLess("IMG 2.jpg", "IMG 2.jpg"));
}

TEST(PhotoFoldersTest, PhotoFilesAreKnownByTheirExtensionInAnyCase)
{
    for (const char* name : {"a.jpg", "B.JPG", "c.jpeg", "d.Png", "e.bmp", "f g.JPEG"})
        EXPECT_TRUE(isPhotoFileName(name)) << name;
    for (const char* name : {"notes.txt", "a.gif", "jpg", ".png", "a.jpg.txt", "png"})
        EXPECT_FALSE(isPhotoFileName(name)) << name;
}

class PhotoFoldersOnDisk : public ::testing::Test {
protected:
    static void photo(const std::string& path, Uint32 colour = rgba(200, 120, 40))
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, photoFile(path, 40, 30, colour, colour));
    }
};

/// Folders with photos are found, each read in natural order; files beside
/// the photos, subfolders, hidden entries and photos lying loose in the
/// pictures folder are not pictures of any folder.
TEST_F(PhotoFoldersOnDisk, FoldersHoldingPhotosAreFoundAndReadInNaturalOrder)
{
    const std::string paris = "\xc3\x89t\xc3\xa9 \xc3\xa0 Paris.png";
    photo("pictures/Holiday/IMG 10.jpg");
    photo("pictures/Holiday/IMG 2.jpg");
    photo("pictures/Holiday/" + paris);
    photo("pictures/Holiday/img 3.JPG");
    photo("pictures/Holiday/raw/IMG 1.bmp");
    photo("pictures/Holiday/.hidden.png");
    writeFile("pictures/Holiday/notes.txt", "not a photo");
    photo("pictures/Zoo 10/lion.bmp");
    photo("pictures/Zoo 9/tiger.png");
    photo("pictures/.trash/old.jpg");
    writeFile("pictures/Empty/readme.txt", "no photos here");
    std::filesystem::create_directories("pictures/Only folders/inner");
    photo("pictures/Only folders/inner/deep.jpg");
    photo("pictures/loose.jpg");

    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday", "Zoo 9", "Zoo 10"}));
    const Names holiday = loadPhotoFolder("Holiday");
    EXPECT_EQ(holiday, (Names{"pictures\\Holiday\\IMG 2.jpg", "pictures\\Holiday\\img 3.JPG",
                              "pictures\\Holiday\\IMG 10.jpg", "pictures\\Holiday\\" + paris}));
    EXPECT_TRUE(loadPhotoFolder("Gone").empty());

    // Every name is a resource the game reads, spaces and UTF-8 included.
    for (const std::string& name : holiday) {
        SCOPED_TRACE(name);
        SDL_Surface* fitted = loadFittedSurface(name, 400, 300);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(fitted->w, 400);
        SDL_FreeSurface(fitted);
    }

    // Listing twice adds only what is new, after the packages already there.
    List packages;
    packages.addItem(-1, "Holiday");
    addPhotoFolders(packages);
    photo("pictures/Attic/box.jpg");
    addPhotoFolders(packages);
    Names listed;
    for (const List::Item& item : packages.items)
        listed.push_back(std::to_string(item.data) + ":" + item.text);
    EXPECT_EQ(listed, (Names{"-1:Holiday", "1:Holiday", "1:Zoo 9", "1:Zoo 10", "1:Attic"}));
}

/// Each folder is listed once and again only when its modification time
/// changes; a change made in the moment of a listing is still seen.
TEST_F(PhotoFoldersOnDisk, AFolderIsListedAgainOnlyWhenItChanged)
{
    namespace fs = std::filesystem;
    photo("pictures/Holiday/a.jpg");
    photo("pictures/Holiday/b.jpg");
    photo("pictures/Zoo/c.png");
    const auto age = [](const char* folder, std::chrono::minutes ago) {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - ago);
    };
    for (const char* folder : {"pictures", "pictures/Holiday", "pictures/Zoo"})
        age(folder, std::chrono::minutes(60));

    const int start = photoFolderListings();
    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday", "Zoo"}));
    EXPECT_EQ(photoFolderListings() - start, 3) << "the pictures folder and both photo folders";
    EXPECT_EQ(loadPhotoFolder("Holiday").size(), 2u);
    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday", "Zoo"}));
    EXPECT_EQ(loadPhotoFolder("Zoo").size(), 1u);
    EXPECT_EQ(photoFolderListings() - start, 3) << "nothing changed: nothing is listed again";

    photo("pictures/Holiday/c.jpg");
    age("pictures/Holiday", std::chrono::minutes(30));
    EXPECT_EQ(loadPhotoFolder("Holiday"),
              (Names{"pictures\\Holiday\\a.jpg", "pictures\\Holiday\\b.jpg", "pictures\\Holiday\\c.jpg"}));
    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday", "Zoo"}));
    EXPECT_EQ(photoFolderListings() - start, 4) << "only the folder that changed";

    // Changed right now, in the moment of the listings: seen at once.
    photo("pictures/Zoo/d.png");
    EXPECT_EQ(loadPhotoFolder("Zoo").size(), 2u);
    fs::remove_all("pictures/Zoo");
    EXPECT_TRUE(loadPhotoFolder("Zoo").empty()) << "a folder gone has no photos";
    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday"}));
}

/// Installed, the photos lie in the player's data folder and are named by
/// absolute paths, which the game reads like any other resource.
TEST_F(PhotoFoldersOnDisk, InstalledThePhotoFoldersLieInThePlayersDataFolder)
{
    namespace fs = std::filesystem;
    FileLayout::Environment environment;
    environment.workingFolder = fs::current_path().string();
    environment.home = (fs::current_path() / "home").string();
    environment.xdgDataHome = (fs::current_path() / "data home").string();
    FileLayout::setCurrent(FileLayout::choose(environment));
    ASSERT_EQ(FileLayout::current().kind(), FileLayout::Installed);
    photo("data home/pixaroon/pictures/Holiday/IMG 2.jpg");
    photo("pictures/Portable/not this.jpg");

    const std::string folder = playerPicturesFolder();
    EXPECT_EQ(folder, (fs::current_path() / "data home" / "pixaroon" / "pictures").string());
    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday"}));
    const Names photos = loadPhotoFolder("Holiday");
    ASSERT_EQ(photos, (Names{folder + "\\Holiday\\IMG 2.jpg"}));
    SDL_Surface* fitted = loadFittedSurface(photos[0], 400, 300);
    EXPECT_NE(fitted, nullptr);
    SDL_FreeSurface(fitted);
    FileLayout::setCurrent(FileLayout());
}

TEST_F(PhotoFoldersOnDisk, WithoutAPicturesFolderThereAreNoPhotoFolders)
{
    EXPECT_TRUE(findPhotoFolders().empty());
    List packages;
    addPhotoFolders(packages);
    EXPECT_TRUE(packages.items.empty());
}

int occurrences(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

/// The Warning line that names a left-out entry.
std::string skipped(const std::string& folder, const std::string& name)
{
    return "Warning: pictures\\" + folder + "\\" + name + " - not a regular file, skipped";
}

/// The photo folder where a FIFO a.jpg (the watchdog's), a photo b.jpg, a
/// link c.jpg to it and a link x.jpg to a device lie, and a folder that
/// holds a FIFO only.
void writeFolderWithOddEntries(const std::string& folder, FifoWatchdog& fifo)
{
    namespace fs = std::filesystem;
    const std::string path = "pictures/" + folder + "/";
    fs::create_directories("pictures/Pipes only");
    writeFile(path + "b.jpg", photoFile("b.jpg", 40, 30, rgba(200, 120, 40), rgba(200, 120, 40)));
    fs::create_symlink("b.jpg", path + "c.jpg");
    fs::create_symlink("/dev/null", path + "x.jpg");
    ASSERT_EQ(::mkfifo("pictures/Pipes only/only.png", 0644), 0);
    ASSERT_TRUE(fifo.made());
}

/// A FIFO named like a photo is no photo: it is listed nowhere and named in
/// one Warning line; a device behind a link likewise; a link to a photo is a
/// photo that plays.
TEST_F(PhotoFoldersOnDisk, OnlyRegularFilesAreListedAsPhotos)
{
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    std::filesystem::create_directories("pictures/Holiday");
    FifoWatchdog fifo("pictures/Holiday/a.jpg");
    writeFolderWithOddEntries("Holiday", fifo);

    EXPECT_EQ(findPhotoFolders(), (Names{"Holiday"})) << "a folder of FIFOs holds no photos";
    EXPECT_EQ(occurrences(logText(), "not a regular file"), 0) << "finding the folders names nothing";
    EXPECT_EQ(loadPhotoFolder("Holiday"), (Names{"pictures\\Holiday\\b.jpg", "pictures\\Holiday\\c.jpg"}));
    EXPECT_EQ(loadPhotoFolder("Holiday").size(), 2u);
    const std::string log = logText();
    EXPECT_EQ(occurrences(log, skipped("Holiday", "a.jpg")), 1) << log;
    EXPECT_EQ(occurrences(log, skipped("Holiday", "x.jpg")), 1) << log;

    SDL_Surface* linked = loadFittedSurface("pictures\\Holiday\\c.jpg", 400, 300);
    ASSERT_NE(linked, nullptr) << "the linked photo plays";
    EXPECT_EQ(linked->w, 400);
    SDL_FreeSurface(linked);
    EXPECT_EQ(loadFittedSurface("pictures\\Holiday\\a.jpg", 400, 300), nullptr) << "asked for by name all the same";
    EXPECT_FALSE(fifo.heldOpenByAReader());
    EXPECT_FALSE(fifo.stop()) << "a reader waited in open() for a writer";
}

/// The search for picture packages meets folders and files only: a FIFO
/// named like a package is left out with a Warning line.
TEST_F(PhotoFoldersOnDisk, FolderSearchesLeaveOutWhatIsNeitherFileNorFolder)
{
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    std::filesystem::create_directories("packs/c.picpak");
    writeFile("packs/a.picpak", "skpk");
    FifoWatchdog fifo("packs/b.picpak");
    ASSERT_TRUE(fifo.made());
    std::filesystem::create_symlink("/dev/null", "packs/d.picpak");

    CDirEnumeration search("packs", "*.picpak");
    Names found;
    while (search.hasMore())
        found.push_back(search.next());
    EXPECT_EQ(found, (Names{"a.picpak", "c.picpak"}));
    const std::string log = logText();
    EXPECT_EQ(occurrences(log, "Warning: packs\\b.picpak - not a regular file, skipped"), 1) << log;
    EXPECT_EQ(occurrences(log, "Warning: packs\\d.picpak - not a regular file, skipped"), 1) << log;
    EXPECT_FALSE(fifo.stop()) << "a reader waited in open() for a writer";
}

/// The main menu over the game's data, with a photo folder that holds a FIFO.
class PhotoFolderMenuTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &helper);
    }

    void TearDown() override
    {
        menu.reset();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        GameDataFixture::TearDown();
    }

    /// Clicks the package's row in the list.
    std::function<void()> choosePackage(const std::string& package)
    {
        return [this, package] { clickRow(*menu->packageList, package); };
    }

    PictureBrowserFactoryHelper helper;
    std::unique_ptr<MainMenuDlg> menu;
};

/// The FIFO used to hold the thumbnail maker in open() and with it the whole
/// menu. Now the menu lists the other photos, makes their thumbnails frame
/// after frame and never opens the FIFO; should it regress, the watchdog
/// lets the reader go at its deadline and the test fails.
TEST_F(PhotoFolderMenuTest, AFifoAmongThePhotosHoldsNothingUp)
{
    std::filesystem::create_directories("pictures/Trip");
    FifoWatchdog fifo("pictures/Trip/a.jpg");
    writeFolderWithOddEntries("Trip", fifo);
    menu = std::make_unique<MainMenuDlg>(dialogs.get(), "dlg_MainMenu", uiContext());
    menu->show();
    PictureBrowser& browser = *menu->browser;

    std::vector<std::function<void()>> steps = {choosePackage("Trip"), [] {}};
    for (int i = 0; i < 4; ++i)
        steps.push_back([] { now += ZK_Game::kThinkInterval; });
    bool checked = false;
    steps.push_back([&] {
        EXPECT_EQ(browser.names, (Names{"pictures\\Trip\\b.jpg", "pictures\\Trip\\c.jpg"}));
        for (const BrowserItem* item : browser.items)
            EXPECT_TRUE(item->hasThumbnail()) << item->name;
        checked = true;
        clickOn(*menu, MainMenuDlg::kQuitName);
    });
    ModalScript script(*menu, std::move(steps));
    EXPECT_EQ(runDialogScreen(*menu, &script), MainMenuDlg::kQuit);
    EXPECT_TRUE(checked) << "frames ran through every step";
    EXPECT_EQ(occurrences(logText(), skipped("Trip", "a.jpg")), 1) << logText();
    EXPECT_FALSE(fifo.heldOpenByAReader());
    EXPECT_FALSE(fifo.stop()) << "a reader waited in open() for a writer";
}

} // namespace
} // namespace testing_support
