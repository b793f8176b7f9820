#include "game/library/PhotoFolders.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/SurfaceFitting.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/List.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

} // namespace
} // namespace testing_support
