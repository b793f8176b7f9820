/*
 * Checks the generated picture packages from their files on disk to the pixels on the screen. The
 * fixture copies them and the packed game data into the working folder before the base set-up
 * runs. The test then discovers the packages, reads their manifests and feeds one package after
 * another to a PictureBrowser, running game updates until its thumbnails are made. For each
 * package it ends by comparing the first cell on the screen with that picture's cache file.
 */
#include "game/library/BrowserItem.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PicturePackages.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "GameFixture.h"
#include "UI/List.h"

#include <algorithm>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::GameFixture;

namespace {

const std::string kRunFolder = PIXAROON_RUN_DIR;

/// The game's own data beside the test: the packed game data and every
/// picture package the generator made.
class GeneratedPackagesTest : public GameFixture {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(kRunFolder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".picpak" || extension == ".package")
                fs::copy_file(entry.path(), entry.path().filename());
        }
        GameFixture::SetUp();
    }

    void TearDown() override
    {
        // The test's browser lives on its stack, and a failed ASSERT leaves before removeChild().
        // Dropping the children here keeps the base tear-down from meeting a pointer to the
        // destroyed browser.
        ui().children.clear();
        GameFixture::TearDown();
    }
};

TEST_F(GeneratedPackagesTest, EveryGeneratedPackageListsPicturesThatBecomeThumbnails)
{
    List packages;
    discoverPackages(packages);
    std::vector<std::string> names;
    for (const List::Item& item : packages.items)
        names.push_back(item.text);
    ASSERT_EQ(names, (std::vector<std::string>{"Animals", "Fractals", "Landscapes", "Patterns"}));
    // Enough pictures to choose from, and a package that needs the page
    // buttons of the main menu's browser (12 pictures a page).
    std::size_t total = 0, largest = 0;
    for (const std::string& package : names) {
        total += loadManifest(package).size();
        largest = std::max(largest, loadManifest(package).size());
    }
    EXPECT_GE(total, 40u);
    EXPECT_GT(largest, 12u);

    IniSection section;
    section.value("Margin") = "10";
    PictureBrowser browser(section, uiContext());
    browser.rect = Rect{100, 50, 500, 400};
    ui().addChild(&browser);

    for (const std::string& package : names) {
        SCOPED_TRACE(package);
        const std::vector<std::string> pictures = loadManifest(package);
        ASSERT_FALSE(pictures.empty());
        browser.clear();
        for (const std::string& picture : pictures) {
            EXPECT_EQ(picture.rfind(package + "\\", 0), 0u) << picture;
            EXPECT_TRUE(ResourceManager::exists(picture)) << picture;
            browser.addPicture(picture);
        }
        // The rectangle less its margins is 480 x 380, which holds 4 x 4 cells of 120 x 95. The
        // checks below need the whole package on this one page.
        ASSERT_LE(browser.pictureCount(), browser.picturesPerPage()) << "one page of 16";
        ASSERT_NE(BrowserItem::placeholder(), 0) << "the game data holds the placeholder";
        EXPECT_EQ(display->textureSize(BrowserItem::placeholder()).width, 100);
        EXPECT_EQ(display->textureSize(BrowserItem::placeholder()).height, 75);

        browser.setPaused(false);
        // Thumbnails are made by the worker pool between updates, so each pass moves the clock one
        // think interval, updates and waits. The extra update after the loop lets the browser take
        // up what the last wait finished.
        for (std::size_t tick = 0; tick < pictures.size(); ++tick) {
            now += ZK_Game::kThinkInterval;
            game->update();
            EXPECT_TRUE(zel::WorkerPool::shared().waitUntilDone(10000));
        }
        game->update();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE(pictures[i]);
            const BrowserItem& item = *browser.items[i];
            ASSERT_TRUE(item.hasThumbnail());
            EXPECT_EQ(display->textureSize(item.thumbnail).width, 100);
            EXPECT_EQ(display->textureSize(item.thumbnail).height, 75);
            EXPECT_TRUE(std::filesystem::is_regular_file(zel::resolvePath(BrowserItem::cacheFile(pictures[i]))));
        }

        // The first cell shows its cache file as it stands on disk, in the
        // middle of the 120 x 95 cell at (110, 60).
        SDL_Surface* file = SDL_LoadBMP(zel::resolvePath(BrowserItem::cacheFile(pictures[0])).c_str());
        ASSERT_NE(file, nullptr);
        SDL_Surface* cached = SDL_ConvertSurface(file, display->surface()->format, SDL_SWSURFACE);
        SDL_FreeSurface(file);
        ASSERT_NE(cached, nullptr);
        // A 100 x 75 thumbnail in a 120 x 95 cell leaves 10 pixels on each side, so its corner is
        // at (120, 70). The points lie near two opposite corners and in the middle, where a
        // shifted or flipped image would show.
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{50, 37}, std::pair{94, 70}})
            EXPECT_EQ(frameAt(120 + x, 70 + y), testing_support::colourAt(cached, x, y)) << x << "," << y;
        SDL_FreeSurface(cached);
        browser.setPaused(true);
    }
    ui().removeChild(&browser);
}

} // namespace
