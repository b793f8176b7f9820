#include "game/library/BrowserItem.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/library/PicturePackages.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/ThinkScheduler.h"
#include "DialogFixture.h"
#include "ExifBlock.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SDLDisplay.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/IniDialogHelper.h"
#include "UI/List.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using testing_support::ActionTrace;
using testing_support::DialogFixture;
using testing_support::EventTrace;
using testing_support::logText;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

using Names = std::vector<std::string>;

/// Pictures are 80 x 60; fitted to the board's 400 x 300 their thumbnails
/// are 100 x 75, as big as the placeholder and the broken mark.
const int kPictureW = 80;
// Both 80 x 60 and 100 x 75 have the shape 4:3, so a picture fills its thumbnail and the plain
// colour can be read at its middle or near its corners.
const int kPictureH = 60;
const int kThumbW = 100;
const int kThumbH = 75;

/// The standard browser sits at (20, 40), 380 x 205 with margin 10: three
/// columns and two rows, drawn with a pitch of 120 x 92 from (30, 50); the
/// hit cells are 126 x 102 from (20, 40) and leave a strip of 2 pixels at
/// the right and 1 at the bottom.
const char* const kStandardPosition = "20, 40, 380, 205";
// The numbers follow from the position and the margin of 10: drawing starts at 20 + 10 and 40 +
// 10, the pitch is (380 - 20) / 3 = 120 and (205 - 20) / 2 = 92, rounded down. Hit cells ignore
// the margin: 380 / 3 = 126 and 205 / 2 = 102. Change the position or the margin and all of these
// must change with it.
const int kDrawX = 30;
const int kDrawY = 50;
const int kPitchX = 120;
const int kPitchY = 92;
/// A thumbnail sits in the middle of its cell.
const int kThumbX = kDrawX + (kPitchX - kThumbW) / 2;
// The division rounds down: (92 - 75) / 2 is 8, which puts the first thumbnail's corner at (40,
// 58).
const int kThumbY = kDrawY + (kPitchY - kThumbH) / 2;
const int kBrowserX = 20;
const int kBrowserY = 40;
const int kHitW = 126;
const int kHitH = 102;

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Tests share one set-up: two mark images on disk, the browser's helper registered with the
// dialogs, and functions to pack pictures, show a browser and run its ticks. The geometry in the
// helpers holds for the standard position with margin 10; a test that shows another size can't
// rely on the cell positions beyond the first.
class PictureBrowserTest : public DialogFixture {
protected:
    // The placeholder and the broken mark have colours that are not in kColours, so one pixel
    // tells a waiting cell, a failed one and a finished one apart.
    static constexpr std::uint32_t kPlaceholder = kGrey;
    static constexpr std::uint32_t kBroken = 0x602080;
    // The index of a picture is also the index of its colour. There are nine, so animals() must
    // not be asked for more.
    static constexpr std::uint32_t kColours[] = {kRed,  kGreen, kBlue,  kYellow, kCyan,
                                                 kOrange, kWhite, kBrown, kSlate};

    void SetUp() override
    {
        // The mark images are as big as a thumbnail, so the same sample point in a cell works
        // whether it shows a mark or a picture.
        std::filesystem::create_directories("images");
        writeFile("images/placeholder.png", solidImage(kThumbW, kThumbH, kPlaceholder));
        writeFile("images/broken.png", solidImage(kThumbW, kThumbH, kBroken));
        DialogFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &helper);
    }

    void TearDown() override
    {
        // The registry was given the address of a member of this fixture; it is taken back here,
        // before the fixture and the helper in it are destroyed.
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        DialogFixture::TearDown();
    }

    // Names use the backslash of the package format, not the separator of the file system;
    // resolvePath() turns such a name into a path that can be opened.
    static std::string pictureName(int index) { return "Animals\\p" + std::to_string(index) + ".png"; }

    /// The picture package Animals with count pictures in kColours, mounted
    /// and its manifest read as the main menu does.
    static Names animals(int count)
    {
        testing_support::PackageFiles files;
        // The list between the pre tags holds one name per line, in the order in which the browser
        // will later show the pictures.
        std::string manifest = "[Package]\nFiles = <pre>\n";
        for (int i = 0; i < count; ++i) {
            files.emplace_back(pictureName(i), solidImage(kPictureW, kPictureH, kColours[i]));
            manifest += pictureName(i) + "\n";
        }
        // The manifest is packed beside the pictures it lists, under the folder name that
        // loadManifest() is given below.
        files.emplace_back("Animals\\manifest.ini", manifest + "</pre>\n");
        writePackage(files, "Animals.picpak");
        // The package has to be discovered before its manifest can be read, because the manifest
        // lies inside it. The list filled here is not looked at; the call is made for the
        // mounting.
        List packages;
        discoverPackages(packages);
        return loadManifest("Animals");
    }

    /// A shown menu-like dialog whose only control is the browser
    /// "cus_Browser" with the id 7, built by the registered helper.
    PictureBrowser* shownBrowser(const std::string& position = kStandardPosition, int margin = 10)
    {
        // The control is described in text and built by the dialog code, so each test that uses
        // this also passes through the helper registered in SetUp().
        IniBasedDialog& dialog =
            dialogFrom("[dlg_Menu]\nPosition = 0, 0, 640, 480\nControls = cus_Browser\n"
                       "[cus_Browser]\nType = PictureBrowser\nId = 7\nPosition = " +
                           position + "\nMargin = " + std::to_string(margin) + "\n",
                       "dlg_Menu");
        dialog.show();
        // The dialog keeps the browser; the tests get a plain pointer, check it for null and don't
        // delete it.
        return control<PictureBrowser>(dialog, "cus_Browser");
    }

    static void fill(PictureBrowser& browser, const Names& names)
    {
        for (const std::string& name : names)
            browser.addPicture(name);
    }

    /// Runs count frames, each one think tick later than the one before,
    /// and after each waits (at most ten seconds) until the workers have
    /// made what the tick asked for: the next tick takes it.
    void thinkTicks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Moving the clock by one interval is what makes the update run a think tick. An
            // update without it draws a frame but gives the browser no tick, which the tests use
            // to show what the last tick brought in.
            now += ZK_Game::kThinkInterval;
            game->update();
            // Waiting after the update, not before it, makes the result ready for the next tick
            // whatever the speed of the machine. It waits on the shared pool, so a test that gives
            // the browser another pool has to run its ticks by itself.
            EXPECT_TRUE(zel::WorkerPool::shared().waitUntilDone(10000));
        }
    }

    /// The colour in the middle of the cell's drawing on the last frame;
    /// a picture is drawn in the middle of its cell.
    std::uint32_t drawnAt(int cell) const
    {
        // Three columns are assumed. Cell 4 is column 1 of row 1, so its sample point is (30 + 120
        // + 60, 50 + 92 + 46) = (210, 188).
        return frameAt(kDrawX + (cell % 3) * kPitchX + kPitchX / 2,
                       kDrawY + (cell / 3) * kPitchY + kPitchY / 2);
    }

    static int thumbnailsMade(const PictureBrowser& browser)
    {
        // Items of all pages are counted, not just those in view, so a result of 6 with eight
        // pictures also shows that no other page holds a thumbnail.
        return static_cast<int>(std::count_if(browser.items.begin(), browser.items.end(),
                                              [](const BrowserItem* item) { return item->hasThumbnail(); }));
    }

    /// The cache file of a picture as a decoded image: width, height and the
    /// colour of its middle, or zeros when it does not exist.
    struct CacheImage {
        int w = 0;
        int h = 0;
        std::uint32_t middle = 0;
    };
    static CacheImage cacheImage(const std::string& pictureName)
    {
        CacheImage image;
        // A file that SDL can't read as a BMP gives the same zeros as a missing one, so a test
        // that expects a size also proves the format.
        SDL_Surface* file = SDL_LoadBMP(zel::resolvePath(BrowserItem::cacheFile(pictureName)).c_str());
        if (!file)
            return image;
        // The copy in the display's pixel format lets colourAt() read it like a drawn frame. It
        // needs a current display, which the fixture's set-up provides.
        SDL_Surface* surface = SDL_ConvertSurface(file, Display::current->surface()->format, SDL_SWSURFACE);
        SDL_FreeSurface(file);
        if (!surface)
            return image;
        image.w = surface->w;
        image.h = surface->h;
        image.middle = testing_support::colourAt(surface, surface->w / 2, surface->h / 2);
        SDL_FreeSurface(surface);
        return image;
    }

    static std::string solidBmp(int w, int h, std::uint32_t rgb)
    {
        // The colour is given as 0xRRGGBB and taken apart into bytes: 0x602080 becomes 0x60, 0x20
        // and 0x80. Bits above the lowest 24 must be zero, as the red part is shifted but not
        // masked.
        SDL_Surface* surface = testing_support::makeRgbSurface(w, h);
        testing_support::fillPixels(surface, 0, 0, w, h,
                                    testing_support::rgba(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
        std::string bmp = testing_support::encodeBmp(surface);
        SDL_FreeSurface(surface);
        return bmp;
    }

    /// Writes a cache file by hand, as an earlier run would have left it.
    static void writeCacheFile(const std::string& pictureName, const std::string& bytes)
    {
        // The folder of a picture's cache file doesn't exist until something is cached for it, so
        // it is made first; otherwise the file could not be opened for writing.
        const std::string file = zel::resolvePath(BrowserItem::cacheFile(pictureName));
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        writeFile(file, bytes);
    }

    // Registered by address, so it has to live as long as dialogs may be built, which is from
    // SetUp() to TearDown().
    PictureBrowserFactoryHelper helper;
};

// The package is written and mounted while the default layout still holds; the installed layout is
// set before the browser first runs, so that the thumbnails are the part that goes to the player's
// folder.
TEST_F(PictureBrowserTest, InstalledTheCacheLiesInThePlayersCacheFolder)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(2));
    const std::string root = std::filesystem::current_path().string();
    FileLayout::Environment environment;
    // The working folder, the home and the cache home all lie below the test's own folder, so the
    // real user's cache is not touched. The three differ, so the path found below shows which of
    // them was used.
    environment.workingFolder = root + "/elsewhere";
    environment.home = root + "/home";
    environment.xdgCacheHome = root + "/home/cache";
    const FileLayout installed = FileLayout::choose(environment);
    FileLayout::setCurrent(installed);

    browser->setPaused(false);
    thinkTicks(2);
    EXPECT_EQ(thumbnailsMade(*browser), 2);
    // The current layout is shared by the whole process and would otherwise reach the tests that
    // follow. The checks below name their paths in full or relative to the working folder and
    // don't depend on it.
    FileLayout::setCurrent(FileLayout());
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/home/cache/pixaroon/browser/04771d036e463d40/small.bmp"));
    // The cache home did not exist before, so its mode is the one it was created with: exactly
    // read, write and search for the owner, nothing for group and others.
    EXPECT_EQ(std::filesystem::status(root + "/home/cache").permissions(), std::filesystem::perms::owner_all);
    EXPECT_FALSE(std::filesystem::exists("cache"));
}

/// A thumbnail is made at the pixels it is drawn with: each display factor
/// has a cache file of its own, side by side, and one made before is read
/// back as it was written.
TEST_F(PictureBrowserTest, EachFactorHasACacheFileOfItsOwnPixelSize)
{
    // No browser and no worker is involved here: the static functions of the item are called
    // directly, with the factor passed in rather than taken from a display.
    const Names names = animals(1);
    struct Case {
        int factor;
        const char* file;
        int w, h;
    };
    const Case cases[] = {{1, "small.bmp", 100, 75}, {2, "small@2x.bmp", 200, 150}, {3, "small@3x.bmp", 300, 225}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(BrowserItem::cacheFile(names[0], c.factor), BrowserItem::cacheFolder(names[0]) + c.file);
        // Checked for each factor after the smaller ones were made, so it also shows that a file
        // of factor 1 is not handed out for factor 2.
        EXPECT_EQ(BrowserItem::cachedThumbnailSurface(names[0], c.factor), nullptr) << "not made yet";
        // Making the surface also writes the cache file, which is why the same lookup that gave
        // null above finds it below. Both surfaces belong to the caller and are freed at the end
        // of the round.
        SDL_Surface* made = BrowserItem::thumbnailSurface(names[0], c.factor);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->w, c.w);
        EXPECT_EQ(made->h, c.h);
        EXPECT_EQ(testing_support::colourAt(made, c.w / 2, c.h / 2), kColours[0]);
        SDL_Surface* cached = BrowserItem::cachedThumbnailSurface(names[0], c.factor);
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->w, c.w);
        EXPECT_EQ(testing_support::colourAt(cached, c.w / 2, c.h / 2), testing_support::colourAt(made, c.w / 2, c.h / 2));
        SDL_FreeSurface(made);
        SDL_FreeSurface(cached);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(zel::resolvePath(BrowserItem::cacheFile(names[0], 1))))
        << "the other factors left the first one alone";
}

// The expected grid fits columns of 120 and rows of 80 into what the two margins leave. For 380 x
// 205 with margin 10 that is 360 / 120 = 3 and 185 / 80 = 2, so five pictures need one page.
TEST_F(PictureBrowserTest, TheGridFollowsTheSizeAndTheMargin)
{
    struct Case {
        int w, h, margin, pictures;
        int columns, rows, pages;
    };
    // The cases sit on the edges: 17 pictures against 16 for a second page of 4 x 4, 140 against
    // 139 wide for a column, 100 against 99 high for a row. In the last one the margins are larger
    // than the height, and the counts must come out as zero, not negative. Without a column or a
    // row there are no pages, however many pictures were added.
    const Case cases[] = {
        {500, 400, 10, 17, 4, 4, 2},
        {500, 400, 10, 16, 4, 4, 1},
        {500, 400, 10, 0, 4, 4, 0},
        {380, 205, 10, 5, 3, 2, 1},
        {140, 100, 10, 2, 1, 1, 2},
        {120, 80, 0, 1, 1, 1, 1},
        {139, 100, 10, 3, 0, 1, 0},
        {140, 99, 10, 3, 1, 0, 0},
        {100, 50, 40, 3, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.w) + " x " + std::to_string(test.h) + " margin " +
                     std::to_string(test.margin));
        IniSection section;
        section.value("Margin") = std::to_string(test.margin);
        PictureBrowser browser(section, uiContext());
        // The browser stands alone here, without a dialog to set its position, so the rectangle is
        // filled in by hand before the grid is asked for.
        browser.rect = Rect{0, 0, test.w, test.h};
        for (int i = 0; i < test.pictures; ++i)
            browser.addPicture(pictureName(i));
        EXPECT_EQ(browser.margin, test.margin);
        EXPECT_EQ(browser.columns(), test.columns);
        EXPECT_EQ(browser.rows(), test.rows);
        EXPECT_EQ(browser.picturesPerPage(), test.columns * test.rows);
        EXPECT_EQ(browser.pageCount(), test.pages);
    }
}

TEST_F(PictureBrowserTest, TheHelperBuildsBrowsersFromTheirSectionsAndNothingElse)
{
    IniSection section;
    section.value("Margin") = "12";
    // The type name has to match exactly: another case of the first letter or a blank at the end
    // is a different type, and the helper answers with null.
    for (const char* other : {"pictureBrowser", "List", "PictureBrowser ", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(helper.create(other, section, uiContext()), nullptr);
    }

    PictureBrowser* browser = shownBrowser("20, 40, 380, 205", 12);
    ASSERT_NE(browser, nullptr) << "the dialog builds the control through the helper";
    EXPECT_EQ(browser->margin, 12);
    EXPECT_EQ(browser->id, 7) << "the dialog reads the common properties";
    EXPECT_EQ(browser->rect.x, 20);
    EXPECT_EQ(browser->rect.h, 205);
    // A new browser is paused and has nothing selected, yet its thinker is already on the
    // schedule. The first tick while paused takes it off again, as the next test shows.
    EXPECT_TRUE(browser->paused);
    EXPECT_EQ(browser->selected, -1);
    EXPECT_EQ(browser->page, 0);
    EXPECT_EQ(browser->selectedName(), "");
    EXPECT_TRUE(ThinkScheduler::instance().isScheduled(&browser->thinker));

    IniSection noMargin;
    // The helper returns a more general pointer, so the cast also proves the type built. No dialog
    // takes this control over, so the test deletes it itself.
    auto* plain = dynamic_cast<PictureBrowser*>(helper.create("PictureBrowser", noMargin, uiContext()));
    ASSERT_NE(plain, nullptr);
    // A section without a Margin gives 0.
    EXPECT_EQ(plain->margin, 0);
    delete plain;
}

// Follows one browser through its whole cycle: paused, asking, taking, idle with a complete page,
// and the same again on the second page. Eight pictures with six to a page leave two for the
// second.
TEST_F(PictureBrowserTest, ThumbnailsAreMadeByTheWorkersForThePageInViewOnlyWhileRunning)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(8));
    frames();
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(drawnAt(cell), kPlaceholder) << cell;

    // Five ticks are more than the two a page needs, so a count of zero means that pausing held
    // the work back, not that it was late.
    thinkTicks(5);
    EXPECT_EQ(thumbnailsMade(*browser), 0) << "paused: nothing is made";
    EXPECT_EQ(browser->thumbnailsWaited(), 0) << "nor asked for";
    EXPECT_FALSE(ThinkScheduler::instance().isScheduled(&browser->thinker))
        << "and the work leaves the schedule until the browser runs";
    EXPECT_FALSE(std::filesystem::exists("cache"));

    // The first tick asks the workers for the whole page, in display order;
    // the frame draws the placeholders meanwhile.
    browser->setPaused(false);
    EXPECT_TRUE(ThinkScheduler::instance().isScheduled(&browser->thinker));
    thinkTicks(1);
    EXPECT_EQ(browser->thumbnailsWaited(), 6);
    EXPECT_EQ(thumbnailsMade(*browser), 0) << "textures are made only in a think tick";
    EXPECT_TRUE(ThinkScheduler::instance().isScheduled(&browser->thinker));
    // The next takes what they made.
    thinkTicks(1);
    EXPECT_EQ(thumbnailsMade(*browser), 6);
    EXPECT_EQ(browser->thumbnailsWaited(), 0);
    // The clock stands still for this update; it draws the textures which the last tick made.
    game->update();
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(drawnAt(cell), kColours[cell]);
        const CacheImage cached = cacheImage(pictureName(cell));
        EXPECT_EQ(cached.w, kThumbW);
        EXPECT_EQ(cached.h, kThumbH);
        EXPECT_EQ(cached.middle, kColours[cell]);
        // The texture carries the name of the cache file, not of the picture, so later tests can
        // ask the display by that name whether a thumbnail is still in use.
        const int texture = browser->items[cell]->thumbnail;
        EXPECT_EQ(display->textureSize(texture).width, kThumbW);
        EXPECT_EQ(display->textureName(texture), BrowserItem::cacheFile(pictureName(cell)));
    }
    EXPECT_TRUE(std::filesystem::exists("cache/browser/4ec373f911065fd3/small.bmp"));

    // Further ticks on a complete page must not reach ahead: picture 6 belongs to page 1 and has
    // no cache file until that page is shown.
    thinkTicks(3);
    EXPECT_EQ(thumbnailsMade(*browser), 6) << "pictures of other pages wait";
    EXPECT_FALSE(std::filesystem::exists(zel::resolvePath(BrowserItem::cacheFile(pictureName(6)))));
    EXPECT_FALSE(ThinkScheduler::instance().isScheduled(&browser->thinker))
        << "a complete page leaves nothing to do";

    // Pausing comes before the page turn. The other way round the browser would be running when
    // the page changes, and the test could not tell whether pausing holds a new page back.
    browser->setPaused(true);
    browser->nextPage();
    thinkTicks(3);
    EXPECT_EQ(thumbnailsMade(*browser), 0) << "the page turn released them and nothing is made while paused";
    browser->setPaused(false);
    thinkTicks(2);
    EXPECT_TRUE(browser->items[6]->hasThumbnail());
    EXPECT_TRUE(browser->items[7]->hasThumbnail());
    game->update();
    EXPECT_EQ(drawnAt(0), kColours[6]);
    EXPECT_EQ(drawnAt(1), kColours[7]);
    // An empty cell shows the background and not the placeholder, which stands for a picture still
    // to come.
    EXPECT_EQ(drawnAt(2), kBlack) << "the second page holds two pictures";
}

/// Work asked for and no longer needed is dropped: a page turn, pausing
/// and clearing cancel the requests the workers have not delivered, so no
/// thumbnail of a page out of view ever arrives.
TEST_F(PictureBrowserTest, TurningThePagePausingOrClearingDropsTheThumbnailsStillAwaited)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    // A pool of one thread that the test keeps busy holds every request.
    zel::WorkerPool pool(1);
    browser->setWorkerPool(pool);
    // Its run() waits for a mutex which the test thread holds, so the single worker is stuck in it
    // and the requests behind it stay queued. Nothing is left for finish() to do.
    struct Blocker : zel::WorkerJob {
        std::mutex& lock;
        explicit Blocker(std::mutex& held) : lock(held) {}
        void run() override { std::lock_guard<std::mutex> wait(lock); }
        void finish() override {}
    };
    std::mutex held;
    // The page expected after the action is part of the case: a page turn goes to 1, while pausing
    // and clearing stay on or return to 0.
    struct Case {
        const char* what;
        std::function<void()> act;
        int page;
    };
    const Case cases[] = {
        {"a page turn", [&] { browser->nextPage(); }, 1},
        {"pausing", [&] { browser->setPaused(true); }, 0},
        {"clearing", [&] { browser->clear(); fill(*browser, animals(9)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing also goes back to page 0, which undoes the page turn of the case before. The
        // running state is set again further down, because one case ends paused.
        browser->clear();
        fill(*browser, animals(9));
        // Locked before the blocker is submitted; in the other order the worker could get through
        // it before the requests arrive.
        held.lock();
        pool.submit(std::make_unique<Blocker>(held));
        browser->setPaused(false);
        // The tick is run by hand because thinkTicks() would wait for the shared pool, which this
        // browser isn't using.
        now += ZK_Game::kThinkInterval;
        game->update();
        EXPECT_EQ(browser->thumbnailsWaited(), 6);
        // Six requests for the page and the blocker itself.
        EXPECT_EQ(pool.outstanding(), 7u);
        c.act();
        EXPECT_EQ(browser->page, c.page);
        EXPECT_EQ(browser->thumbnailsWaited(), 0);
        EXPECT_EQ(pool.outstanding(), 1u) << "only the blocker is left";
        // Must come before the wait below, which would otherwise run into its ten seconds with the
        // worker still stuck.
        held.unlock();
        EXPECT_TRUE(pool.waitUntilDone(10000));
        // Delivering by hand gives a request that had slipped through its chance to reach an item;
        // the loop after it shows that none did.
        pool.deliver();
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(browser->items[i]->hasThumbnail()) << i;
    }
    // The browser outlives the local pool, so it is moved back to the shared one while both still
    // exist.
    browser->setWorkerPool(zel::WorkerPool::shared());
}

TEST_F(PictureBrowserTest, PagesTurnOnlyWhereThereIsAPageAndReleaseTheThumbnails)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(9));
    ASSERT_EQ(browser->pageCount(), 2);
    browser->setPaused(false);
    thinkTicks(2);
    ASSERT_EQ(thumbnailsMade(*browser), 6) << "one tick asks for the page, the next takes it";
    // The texture's handle is kept to tell two things apart later: an unchanged handle means the
    // page was left alone, and a handle unknown to the display means the texture was freed.
    const int first = browser->items[0]->thumbnail;

    browser->previousPage();
    EXPECT_EQ(browser->page, 0);
    EXPECT_EQ(browser->items[0]->thumbnail, first) << "no page before the first: nothing changes";

    browser->nextPage();
    EXPECT_EQ(browser->page, 1);
    EXPECT_EQ(thumbnailsMade(*browser), 0);
    EXPECT_FALSE(display->hasTexture(first)) << "the texture is freed";
    EXPECT_TRUE(browser->isDirty());
    thinkTicks(2);
    EXPECT_TRUE(browser->items[6]->hasThumbnail());

    const int onLastPage = browser->items[6]->thumbnail;
    // The page is already the last of two, so the call must not release anything: the check
    // compares the handle, which a release and a new load could change.
    browser->nextPage();
    EXPECT_EQ(browser->page, 1);
    EXPECT_EQ(browser->items[6]->thumbnail, onLastPage) << "no page after the last: nothing changes";

    browser->previousPage();
    EXPECT_EQ(browser->page, 0);
    EXPECT_EQ(thumbnailsMade(*browser), 0);
    // One tick is enough this time. The first page was written to the cache before it was left, so
    // there is nothing to ask the workers for, unlike the two ticks at the start.
    thinkTicks(1);
    EXPECT_EQ(thumbnailsMade(*browser), 6) << "cached thumbnails are taken in the tick itself";
    EXPECT_EQ(browser->thumbnailsWaited(), 0) << "without asking the workers";
    game->update();
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(drawnAt(cell), kColours[cell]) << "the first page comes back from the cache: " << cell;
}

/// A cache file is used as it stands unless its picture (or the package
/// holding it) changed after it was written; then it is made again.
TEST_F(PictureBrowserTest, ACacheFileIsUsedUntilItsPictureIsNewerAndThenMadeAgain)
{
    namespace fs = std::filesystem;
    // p0's cache file is an hour older than its package, p1's an hour newer;
    // "Animals\\gone.png" is in no package at all; "Loose\\sky.png" is a
    // loose file that changes after its thumbnail was made.
    const Names packed = animals(2);
    // The time of the package file stands for the time of each picture in it, so the cache files
    // are dated relative to it and not to the present.
    const fs::file_time_type packageTime = fs::last_write_time("Animals.picpak");
    auto cacheAt = [](const std::string& picture, std::uint32_t colour, fs::file_time_type time) {
        writeCacheFile(picture, solidBmp(kThumbW, kThumbH, colour));
        // Set after the writing, because writing the file gives it the present time.
        fs::last_write_time(zel::resolvePath(BrowserItem::cacheFile(picture)), time);
    };
    // The hand-made files have colours other than the pictures': cyan on the screen would mean the
    // stale file was used, while slate for the second shows that its file was not made again.
    cacheAt(pictureName(0), kCyan, packageTime - std::chrono::hours(1));
    cacheAt(pictureName(1), kSlate, packageTime + std::chrono::hours(1));
    cacheAt("Animals\\gone.png", kOrange, packageTime - std::chrono::hours(1));
    fs::create_directories("Loose");
    writeFile("Loose/sky.png", solidImage(kPictureW, kPictureH, kYellow));

    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, packed);
    browser->addPicture("Animals\\gone.png");
    browser->addPicture("Loose\\sky.png");
    browser->setPaused(false);
    thinkTicks(5);
    game->update();
    EXPECT_EQ(drawnAt(0), kColours[0]) << "older than its package: made again";
    EXPECT_EQ(cacheImage(pictureName(0)).middle, kColours[0]);
    EXPECT_EQ(drawnAt(1), kSlate) << "newer than its package: used as it stands";
    EXPECT_EQ(drawnAt(2), kOrange) << "no picture to compare with: used as it stands";
    // A cache file whose picture is gone is used without a complaint, so the log must stay free of
    // the missing name.
    EXPECT_EQ(logText().find("gone.png - file not found"), std::string::npos) << logText();
    EXPECT_EQ(drawnAt(3), kYellow);

    // The loose picture changes after its thumbnail: the next showing makes
    // it again; the others are read back unchanged.
    writeFile("Loose/sky.png", solidImage(kPictureW, kPictureH, kWhite));
    const std::string skyCache = zel::resolvePath(BrowserItem::cacheFile("Loose\\sky.png"));
    // The new time is set two seconds after the cache file's own. Both files may have been written
    // within the same step of the file system's clock, and the picture has to be clearly newer.
    fs::last_write_time("Loose/sky.png", fs::last_write_time(skyCache) + std::chrono::seconds(2));
    // Dropping the textures makes the following ticks go back to the cache files; items that still
    // hold a thumbnail would have no reason to look.
    browser->releaseThumbnails();
    thinkTicks(5);
    game->update();
    EXPECT_EQ(drawnAt(3), kWhite);
    EXPECT_EQ(drawnAt(1), kSlate);
    EXPECT_EQ(cacheImage(pictureName(1)).middle, kSlate);
}

// What an interrupted write or another program may leave in the cache is made
// again from the picture.
TEST_F(PictureBrowserTest, ACacheFileThatIsNoThumbnailOfThePictureIsMadeAgain)
{
    // All the images below are cyan while the picture has the first colour of kColours, so a file
    // that was accepted by mistake would show on the screen.
    const std::string whole = solidBmp(kThumbW, kThumbH, kCyan);
    // The cases fail at different points: half the pixels missing, 14 bytes that are just the BMP
    // file header, no bytes, a sound BMP of the wrong size, and an image of the right size in
    // another format.
    const struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"cut short, as a killed write leaves it", whole.substr(0, whole.size() / 2)},
        {"only its file header", whole.substr(0, 14)},
        {"empty", ""},
        {"of another size", solidBmp(12, 8, kCyan)},
        {"a PNG", solidImage(kThumbW, kThumbH, kCyan)},
    };
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    const Names names = animals(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeCacheFile(names[0], c.bytes);
        // The bad file is written first, then the items are built anew, so that no texture or
        // failure of the round before stands in for a look at the file.
        browser->clear();
        fill(*browser, names);
        // The field is set directly, without setPaused(). The work is on the schedule all the
        // same: a new browser starts there, and adding pictures to a running one brings it back.
        browser->paused = false;
        thinkTicks(2);
        game->update();
        EXPECT_EQ(drawnAt(0), kColours[0]);
        const CacheImage remade = cacheImage(names[0]);
        EXPECT_EQ(remade.w, kThumbW);
        EXPECT_EQ(remade.h, kThumbH);
        EXPECT_EQ(remade.middle, kColours[0]);
        const std::filesystem::path cacheFile = zel::resolvePath(BrowserItem::cacheFile(names[0]));
        // The folder may hold the thumbnail and the file with the picture's name. Anything else
        // would be left over from writing the replacement.
        for (const auto& entry : std::filesystem::directory_iterator(cacheFile.parent_path()))
            EXPECT_TRUE(entry.path().filename() == "small.bmp" || entry.path().filename() == "name.txt")
                << entry.path() << ": no temporary file is left";
    }
}

// Clicks are sent as events at screen positions, so they pass through the dialog before the
// browser turns them into a cell and the page's first index into a picture.
TEST_F(PictureBrowserTest, AClickReportsThePictureUnderItThroughRealEvents)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(8));
    ActionTrace actions;
    EventTrace events;
    events.listenTo(*browser);
    // The action is written into the same text as the mouse events, so one comparison checks their
    // order as well as their number.
    actions.then = [&](const ActionEvent&) { events.out << "action\n"; };
    // Added twice on purpose: the expected text holds one action per click, so a listener that is
    // already there must not be told twice.
    browser->addActionListener(&actions);
    browser->addActionListener(&actions);

    struct Case {
        int page;
        int x, y;
        int selected;
    };
    // The cell is (x - 20) / 126 and (y - 40) / 102. The offset 126, 102 is column 1 of row 1,
    // picture 4. The offset 379 falls into the strip at the right, where 379 / 126 = 3 is past the
    // last column, and counts for column 2; 204 likewise counts for row 1. On page 1 six is added,
    // so with eight pictures cells 0 and 1 are 6 and 7 and the others are empty.
    const Case cases[] = {
        {0, kBrowserX + 3, kBrowserY + 3, 0},
        {0, kBrowserX + kHitW + 1, kBrowserY + kHitH - 1, 1},
        {0, kBrowserX + kHitW, kBrowserY + kHitH, 4},
        {0, kBrowserX + 379, kBrowserY + 5, 2},
        {0, kBrowserX + 5, kBrowserY + 204, 3},
        {1, kBrowserX + 3, kBrowserY + 3, 6},
        {1, kBrowserX + kHitW + 5, kBrowserY + 5, 7},
        {1, kBrowserX + 2 * kHitW + 5, kBrowserY + 5, -1},
        {1, kBrowserX + 5, kBrowserY + kHitH + 5, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.x) + "," + std::to_string(test.y) + " page " +
                     std::to_string(test.page));
        // Pages are turned forward and not back, so the cases have to stay in order of their page.
        while (browser->page < test.page)
            browser->nextPage();
        // A stale selection that no case expects, so each click has to write its own result, -1
        // included.
        browser->selected = 5;
        events.clear();
        actions.clear();
        pushClick(test.x, test.y);
        frames();
        const std::string at = std::to_string(test.x) + "," + std::to_string(test.y);
        const std::string mouse = "pressed:cus_Browser@" + at + "\nreleased:cus_Browser@" + at +
                                  "\nclicked:cus_Browser@" + at + "\n";
        EXPECT_EQ(browser->selected, test.selected);
        if (test.selected < 0) {
            EXPECT_EQ(browser->selectedName(), "");
            EXPECT_EQ(events.str(), mouse) << "beside the pictures nobody is told";
            EXPECT_EQ(actions.str(), "");
        } else {
            EXPECT_EQ(browser->selectedName(), pictureName(test.selected));
            EXPECT_EQ(events.str(), mouse + "action\n") << "the widget's own handling comes first";
            EXPECT_EQ(actions.str(), "action:cus_Browser#7\n");
        }
    }
}

/// Tab gives the browser the focus; the arrows move a bright frame from
/// thumbnail to thumbnail, over the page's edge too, and Enter chooses the
/// framed picture as a click would.
TEST_F(PictureBrowserTest, TheKeysMoveTheFocusedThumbnailAcrossPagesAndEnterChoosesIt)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(8));
    ActionTrace actions;
    browser->addActionListener(&actions);
    const std::uint32_t kFrame = 0xffff00;
    // Samples the top row of the cell's thumbnail, 40 pixels from its left edge, where the focus
    // frame runs over the picture.
    const auto frameCorner = [this](int cell) {
        return frameAt(kThumbX + (cell % 3) * kPitchX + 40, kThumbY + (cell / 3) * kPitchY);
    };
    frames();
    EXPECT_NE(frameCorner(0), kFrame) << "no frame before the browser has the focus";
    pushKey(true, SDLK_TAB);
    frames();
    EXPECT_TRUE(browser->hasFocus());
    EXPECT_EQ(frameCorner(0), kFrame);

    // With three columns, left and right move by one and up and down by three. Right from 5 goes
    // to 6 and turns the page; up from 7 goes to 4 and turns it back. A step with no picture at
    // its end changes nothing: down from 6 would be 9 of eight pictures, and left from 0 has
    // nowhere to go.
    const struct Step {
        SDLKey key;
        int focused;
        int page;
    } steps[] = {
        {SDLK_RIGHT, 1, 0}, {SDLK_DOWN, 4, 0}, {SDLK_RIGHT, 5, 0}, {SDLK_RIGHT, 6, 1},
        {SDLK_DOWN, 6, 1},  {SDLK_RIGHT, 7, 1}, {SDLK_RIGHT, 7, 1}, {SDLK_UP, 4, 0},
        {SDLK_LEFT, 3, 0},  {SDLK_UP, 0, 0},    {SDLK_LEFT, 0, 0},  {SDLK_RIGHT, 1, 0},
    };
    for (const Step& step : steps) {
        pushKey(true, step.key);
        frames();
        EXPECT_EQ(browser->focusedPicture, step.focused) << step.key;
        EXPECT_EQ(browser->page, step.page) << step.key;
        // The picture's index modulo 6 is its cell on the page, so picture 7 is looked for in cell
        // 1.
        EXPECT_EQ(frameCorner(step.focused % 6), kFrame) << step.key;
    }
    EXPECT_NE(frameCorner(0), kFrame) << "the frame left the first thumbnail";
    EXPECT_EQ(actions.str(), "") << "moving chooses nothing";
    // After the last step picture 1 is framed, and Enter must report it exactly as a click does:
    // one action, with the selection set.
    pushKey(true, SDLK_RETURN);
    frames();
    EXPECT_EQ(browser->selected, 1);
    EXPECT_EQ(actions.str(), "action:cus_Browser#7\n");
    EXPECT_EQ(browser->pointedPicture(), 1);
}

/// A ribbon per mode solved hangs from the thumbnail's top edge, gold for
/// place mode at the right, blue for swap mode left of it and green for the
/// jigsaw left of that; a game in progress darkens a band along the bottom.
TEST_F(PictureBrowserTest, MarksShowRibbonsPerModeSolvedAndABandForAGameInProgress)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    // The browser stays paused, so all four cells show the same placeholder. That is what allows
    // the checks below to compare a pixel of one cell with the same pixel of another.
    fill(*browser, animals(4));
    // The browser asks this function for a picture's marks by name and gets a set of bits back.
    // The first picture has none and serves as the cell to compare with.
    browser->marks = [](const std::string& name) {
        if (name == pictureName(1))
            return PictureBrowser::SolvedInPlaceMode | PictureBrowser::SolvedInSwapMode;
        if (name == pictureName(2))
            return PictureBrowser::SolvedInSwapMode | PictureBrowser::InProgress;
        // A single enumerator is cast because the returns of a lambda must agree in type: two of
        // them joined by | are already an int.
        if (name == pictureName(3))
            return int(PictureBrowser::SolvedInJigsawMode);
        return 0;
    };
    // The function was put straight into the field, so the browser is told to draw itself again.
    browser->setDirty(true);
    frames();
    const std::uint32_t kGold = 0xe6b41e;
    const std::uint32_t kBlue = 0x3c8ce6;
    const auto at = [this](int cell, int dx, int dy) {
        return frameAt(kThumbX + (cell % 3) * kPitchX + dx, kThumbY + (cell / 3) * kPitchY + dy);
    };
    // The first ribbon ends 2 pixels from the thumbnail's right edge; taking off one pitch gives
    // its left side, and 3 more lands inside it. The other two ribbons lie one and two pitches to
    // the left. A ribbon keeps its place when its neighbour is missing, as the cells with a single
    // one show.
    const int placeRibbon = PictureBrowser::kThumbnailWidth - 2 - PictureBrowser::kRibbonPitch + 3;
    const int swapRibbon = placeRibbon - PictureBrowser::kRibbonPitch;
    EXPECT_EQ(at(1, placeRibbon, 5), kGold);
    EXPECT_EQ(at(1, swapRibbon, 5), kBlue);
    EXPECT_NE(at(2, placeRibbon, 5), kGold) << "not solved in place mode";
    EXPECT_EQ(at(2, swapRibbon, 5), kBlue);
    EXPECT_NE(at(0, placeRibbon, 5), kGold);
    EXPECT_NE(at(0, swapRibbon, 5), kBlue);
    const std::uint32_t kGreen = 0x46be5a;
    const int jigsawRibbon = swapRibbon - PictureBrowser::kRibbonPitch;
    EXPECT_EQ(at(3, jigsawRibbon, 5), kGreen);
    EXPECT_NE(at(3, swapRibbon, 5), kBlue);
    EXPECT_NE(at(3, placeRibbon, 5), kGold);
    EXPECT_NE(at(1, jigsawRibbon, 5), kGreen) << "not solved as a jigsaw";
    // Two rows below the end of a ribbon, so the colour has to stop there.
    EXPECT_NE(at(1, 90, PictureBrowser::kRibbonHeight + 2), kGold) << "a ribbon is 18 high";
    // The band covers the bottom 16 rows of the thumbnail's 75, only there.
    EXPECT_NE(at(2, 60, 70), at(0, 60, 70)) << "the band over the third cell";
    // The band starts at row 75 - 16 = 59: row 70 lies in it and row 50 above it.
    EXPECT_EQ(at(2, 60, 50), at(0, 60, 50)) << "nothing above it";
}

// A grid cell can exist without a picture. The first click makes a selection, so that the second
// has something to clear.
TEST_F(PictureBrowserTest, ASixthCellOfFivePicturesClearsTheSelection)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(5));
    ActionTrace actions;
    browser->addActionListener(&actions);
    pushClick(kBrowserX + 2 * kHitW + 5, kBrowserY + 5);
    frames();
    EXPECT_EQ(browser->selectedName(), pictureName(2));
    actions.clear();
    // Column 2 of row 1 is index 5, one past the last of five pictures.
    pushClick(kBrowserX + 2 * kHitW + 5, kBrowserY + kHitH + 5);
    frames();
    EXPECT_EQ(browser->selected, -1);
    EXPECT_EQ(actions.str(), "");
}

TEST_F(PictureBrowserTest, ABrowserTooSmallForACellDrawsAndSelectsNothing)
{
    // Margins of 10 leave 110 of the 130 pixels, less than the 120 a column needs. The grid has no
    // columns, and code that divides by the pictures per page must cope with zero.
    PictureBrowser* browser = shownBrowser("20, 40, 130, 200", 10);
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(3));
    ActionTrace actions;
    browser->addActionListener(&actions);
    browser->setPaused(false);
    thinkTicks(3);
    EXPECT_EQ(thumbnailsMade(*browser), 0);
    EXPECT_EQ(drawnAt(0), kBlack);
    // Set by hand, as no click can select here; the click below must still clear it.
    browser->selected = 1;
    pushClick(kBrowserX + 5, kBrowserY + 5);
    frames();
    EXPECT_EQ(browser->selected, -1);
    EXPECT_EQ(actions.str(), "");
    // There are pictures but no pages, so there is none to turn to.
    browser->nextPage();
    EXPECT_EQ(browser->page, 0);
}

// Goes from empty to filled and back, ending on the second page, so that clearing has a page
// number, textures and drawn cells to undo.
TEST_F(PictureBrowserTest, AnEmptyBrowserDrawsNothingAndClearingWipesTheGrid)
{
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    frames();
    EXPECT_EQ(browser->pageCount(), 0);
    EXPECT_EQ(drawnAt(0), kBlack);

    fill(*browser, animals(8));
    browser->setPaused(false);
    thinkTicks(2);
    browser->nextPage();
    thinkTicks(2);
    game->update();
    ASSERT_EQ(drawnAt(0), kColours[6]);
    const std::string shown = BrowserItem::cacheFile(pictureName(6));
    ASSERT_GT(display->textureUsers(shown), 0);
    // Cell 1 of page 1 is picture 7, an index that no longer exists once the list is cleared.
    pushClick(kBrowserX + kHitW + 3, kBrowserY + 3);
    frames();
    ASSERT_EQ(browser->selected, 7);

    browser->clear();
    EXPECT_TRUE(browser->items.empty());
    EXPECT_TRUE(browser->names.empty());
    EXPECT_EQ(browser->page, 0);
    EXPECT_EQ(display->textureUsers(shown), 0) << "the items released their thumbnails";
    // The number stays while the list behind it is gone, so selectedName() has to check the range
    // before it looks up a name.
    EXPECT_EQ(browser->selected, 7) << "the selection is kept";
    EXPECT_EQ(browser->selectedName(), "") << "but names no picture";
    game->update();
    EXPECT_EQ(drawnAt(0), kBlack) << "a package without pictures leaves no old thumbnails behind";
    EXPECT_EQ(drawnAt(1), kBlack);

    // The clock isn't moved for the next update, so the browser gets no tick and the cell shows
    // the placeholder although this picture's thumbnail is already in the cache.
    browser->addPicture(pictureName(3));
    game->update();
    EXPECT_EQ(drawnAt(0), kPlaceholder);
}

// The browser is built without a dialog, so that the test decides when it is deleted. Ticks are
// given to the scheduler directly, with a wait for the workers between asking and taking.
TEST_F(PictureBrowserTest, DestroyingTheBrowserEndsItsThinkingAndReleasesItsThumbnails)
{
    IniSection section;
    auto* browser = new PictureBrowser(section, uiContext());
    browser->rect = Rect{0, 0, 380, 205};
    fill(*browser, animals(3));
    browser->setPaused(false);
    ThinkScheduler::instance().tick();
    ASSERT_TRUE(zel::WorkerPool::shared().waitUntilDone(10000));
    ThinkScheduler::instance().tick();
    ASSERT_EQ(thumbnailsMade(*browser), 3);
    const ThinkDelegate* thinker = &browser->thinker;
    ASSERT_FALSE(ThinkScheduler::instance().isScheduled(thinker)) << "the page is complete";
    // The package holds pictures 0 to 2, so this one has no file. That doesn't matter for the
    // test: the request goes out all the same, and it has to be under way when the browser is
    // deleted.
    browser->addPicture(pictureName(3));
    ASSERT_TRUE(ThinkScheduler::instance().isScheduled(thinker)) << "a new picture brings the work back";
    // A request still out when the browser goes is dropped with it.
    ThinkScheduler::instance().tick();
    EXPECT_EQ(browser->thumbnailsWaited(), 1);
    delete browser;
    // No wait comes before this check, so the request must be gone by the time the destructor
    // returns.
    EXPECT_EQ(zel::WorkerPool::shared().outstanding(), 0u);
    EXPECT_FALSE(ThinkScheduler::instance().isScheduled(thinker));
    EXPECT_EQ(display->textureUsers(BrowserItem::cacheFile(pictureName(0))), 0);
    EXPECT_EQ(display->textureUsers(BrowserItem::cacheFile(pictureName(1))), 0);
    // One more tick after the deletion: a thinker still on the schedule would call into freed
    // memory here.
    ThinkScheduler::instance().tick();
}

TEST_F(PictureBrowserTest, APictureWithoutAThumbnailShowsTheBrokenMarkAndIsNotRetried)
{
    // Two ways to fail: missing.png is listed in the manifest but not packed, and garbled.png is
    // packed but can't be decoded. Both come before the good pictures, so a failure that stopped
    // the work would leave those without a thumbnail.
    testing_support::PackageFiles files = {
        {"Set\\good.png", solidImage(kPictureW, kPictureH, kRed)},
        {"Set\\garbled.png", "this is no image"},
        {"Set\\last.png", solidImage(kPictureW, kPictureH, kBlue)},
        {"Set\\manifest.ini", "[Package]\nFiles = Set\\missing.png Set\\garbled.png Set\\good.png Set\\last.png\n"},
    };
    writePackage(files, "Set.picpak");
    List packages;
    discoverPackages(packages);
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, loadManifest("Set"));
    ASSERT_EQ(browser->items.size(), 4u);
    browser->setPaused(false);
    // Far more ticks than the page needs, to give a repeated attempt time to show up as a second
    // line in the log.
    thinkTicks(30);
    game->update();
    EXPECT_EQ(drawnAt(0), kBroken);
    EXPECT_EQ(drawnAt(1), kBroken);
    EXPECT_EQ(drawnAt(2), kRed) << "the pictures after a failed one still get thumbnails";
    EXPECT_EQ(drawnAt(3), kBlue);
    EXPECT_TRUE(browser->items[0]->failed);
    EXPECT_TRUE(browser->items[1]->failed);
    // A failed picture leaves no folder behind, so the folders are not made until there is a
    // thumbnail to write.
    EXPECT_FALSE(std::filesystem::exists(zel::resolvePath(BrowserItem::cacheFolder("Set\\missing.png"))));
    EXPECT_FALSE(std::filesystem::exists(zel::resolvePath(BrowserItem::cacheFolder("Set\\garbled.png"))));
    EXPECT_EQ(occurrences(logText(), "Set\\missing.png - file not found"), 1u)
        << "tried once, not on every tick";
}

TEST_F(PictureBrowserTest, ACacheFileThatCannotBeWrittenShowsTheBrokenMark)
{
    // With a plain file of that name in the way the folder can't be created, so the write fails
    // even where permissions would allow it. The pictures themselves are sound: the broken mark
    // comes from the cache alone.
    writeFile("cache", "a file where the cache folder should be");
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, animals(2));
    browser->setPaused(false);
    thinkTicks(4);
    game->update();
    EXPECT_EQ(drawnAt(0), kBroken);
    EXPECT_EQ(drawnAt(1), kBroken);
    EXPECT_EQ(thumbnailsMade(*browser), 0);
    EXPECT_NE(logText().find("cache\\browser\\4ec373f911065fd3\\small.bmp - the thumbnail cannot be written"),
              std::string::npos)
        << logText();
}

TEST_F(PictureBrowserTest, PicturesWithLongOrNonLatinNamesCacheTheirThumbnailsUnderTheirNames)
{
    // A file name of 254 bytes (the file system allows 255), and names in
    // Greek and Cyrillic, as loose pictures of a folder.
    const std::string longName(250, 'x');
    // At 254 bytes even a short addition to the long name would pass the limit of 255. The cache
    // file can be written because its folder is named by a hash of fixed length and not by the
    // picture.
    const Names files = {longName + ".png", "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1.png",
                         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82.png"};
    ASSERT_EQ(files[0].size(), 254u);
    std::filesystem::create_directories("Photos");
    Names names;
    for (std::size_t i = 0; i < files.size(); ++i) {
        writeFile("Photos/" + files[i], solidImage(kPictureW, kPictureH, kColours[i]));
        names.push_back("Photos\\" + files[i]);
    }
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, names);
    browser->setPaused(false);
    thinkTicks(4);
    game->update();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawnAt(static_cast<int>(i)), kColours[i]);
        EXPECT_EQ(cacheImage(names[i]).middle, kColours[i]);
        // The folder's name doesn't tell which picture it belongs to; this file does, as the exact
        // bytes of the name and a line end.
        EXPECT_EQ(testing_support::readFile(zel::resolvePath(BrowserItem::nameFile(names[i]))), names[i] + "\n")
            << "the picture's name is kept beside its thumbnail";
    }
    EXPECT_EQ(logText().find("*Error"), std::string::npos) << logText();

    // The pictures gone, the next showing still has their thumbnails: they
    // come from the cache.
    std::filesystem::remove_all("Photos");
    // The textures go with the items, and with the pictures deleted the cache is the only place
    // left to get the colours from. The browser is still running, so it needs no setPaused() here.
    browser->clear();
    fill(*browser, names);
    thinkTicks(4);
    game->update();
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(drawnAt(static_cast<int>(i)), kColours[i]) << i;
    EXPECT_EQ(logText().find("*Error"), std::string::npos) << logText();
}

/// A camera JPEG carries its own small copy of the photo: the thumbnail is
/// made from that copy when it is a JPEG of the photo's shape at least as
/// big as the thumbnail, and from the photo itself otherwise. The copy here
/// is blue and the photo red, to tell them apart.
TEST_F(PictureBrowserTest, APhotosEmbeddedThumbnailIsUsedWhenItFitsAndTheWholePhotoOtherwise)
{
    // Quality 90 still changes the colours a little, so the results are compared with near() and
    // not for equality.
    auto solidJpeg = [](int w, int h, std::uint32_t rgb) {
        SDL_Surface* surface = testing_support::makeRgbSurface(w, h);
        testing_support::fillPixels(surface, 0, 0, w, h, testing_support::rgba(rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
        std::string jpeg = testing_support::encodeJpeg(surface, 90);
        SDL_FreeSurface(surface);
        return jpeg;
    };
    // Compares red, green and blue one by one and allows a difference of 8 in each. Blue and red
    // stay far apart under that.
    auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 8)
                return false;
        return true;
    };
    const std::string small = solidJpeg(160, 120, kBlue);
    // Damages every fifth byte from the middle on but leaves the last two, the JPEG end marker, as
    // they are. The copy looks complete from its start and its end and is found to be bad when it
    // is decoded.
    std::string scrambled = small;
    for (std::size_t i = scrambled.size() / 2; i < scrambled.size() - 2; i += 5)
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    struct Case {
        const char* name;
        int w, h, orientation;
        std::string thumbnail;
        int factor;
        std::uint32_t expected;
    };
    // The first two use the copy. The rest each break one condition: too small for the factor, too
    // small at all, another shape, cut in half, damaged, not a JPEG, absent. The same 160 x 120
    // copy serves factor 1, which needs 100 x 75, and not factor 2.
    const Case cases[] = {
        {"Camera\\copy.jpg", 800, 600, 1, small, 1, kBlue},
        {"Camera\\turned.jpg", 800, 600, 6, solidJpeg(160, 120, kBlue), 1, kBlue},
        {"Camera\\large.jpg", 800, 600, 1, small, 2, kRed},      // 160 x 120 does not cover 200 x 150
        {"Camera\\tiny.jpg", 800, 600, 1, solidJpeg(80, 60, kBlue), 1, kRed},
        {"Camera\\barred.jpg", 900, 600, 1, small, 1, kRed},     // 4:3 copy of a 3:2 photo
        {"Camera\\cut.jpg", 800, 600, 1, small.substr(0, small.size() / 2), 1, kRed},
        {"Camera\\scrambled.jpg", 800, 600, 1, scrambled, 1, kRed},
        {"Camera\\png.jpg", 800, 600, 1, solidImage(160, 120, kBlue), 1, kRed},
        {"Camera\\none.jpg", 800, 600, 1, "", 1, kRed},
    };
    testing_support::PackageFiles files;
    for (const Case& c : cases) {
        const std::string photo = withExifBlock(solidJpeg(c.w, c.h, kRed), c.orientation, c.thumbnail);
        ASSERT_FALSE(photo.empty()) << c.name;
        files.emplace_back(c.name, photo);
    }
    writePackage(files, "Camera.picpak");
    List packages;
    discoverPackages(packages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* made = BrowserItem::thumbnailSurface(c.name, c.factor);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->w, kThumbW * c.factor);
        EXPECT_EQ(made->h, kThumbH * c.factor);
        // The middle and two points near opposite corners, so a border around the picture, or a
        // copy that filled just a part of the thumbnail, would be seen.
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{made->w / 2, made->h / 2},
                                   std::pair{made->w - 3, made->h - 3}})
            EXPECT_TRUE(near(testing_support::colourAt(made, x, y), c.expected))
                << std::hex << testing_support::colourAt(made, x, y) << " at " << std::dec << x << ", " << y;
        SDL_FreeSurface(made);
    }
    EXPECT_EQ(logText().find("Unable to decode"), std::string::npos) << "a damaged copy is no error";
}

TEST_F(PictureBrowserTest, CacheFoldersAreNamedByTheHashOfThePictureName)
{
    // FNV-1a 64 of the name's bytes: the published values for "", "a" and
    // "foobar" pin the hash itself, so a cache outlives builds.
    struct Case {
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"", "cache\\browser\\cbf29ce484222325\\"},
        {"a", "cache\\browser\\af63dc4c8601ec8c\\"},
        {"foobar", "cache\\browser\\85944171f73967e8\\"},
        {"Animals\\cat.jpg", "cache\\browser\\f5dfe5c490dfbd8f\\"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The folder is the hash as sixteen lower-case hex digits, with leading zeros kept,
        // between backslashes; the file names are appended to it as they are.
        EXPECT_EQ(BrowserItem::cacheFolder(test.name), test.folder);
        EXPECT_EQ(BrowserItem::cacheFile(test.name), std::string(test.folder) + "small.bmp");
        EXPECT_EQ(BrowserItem::nameFile(test.name), std::string(test.folder) + "name.txt");
    }

    // Names that differ in a letter's case, a separator or a dot get folders
    // of their own, all as long as each other and none leading anywhere else.
    const Names names = {"Animals\\cat.jpg", "Animals\\Cat.jpg", "Animals/cat.jpg", "..\\..\\escape.png",
                         "Set/../../up.png", "/tmp/absolute.png", "Set\\%2E%2E\\100%.png", std::string(254, 'x'),
                         "\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1.jpg"};
    std::vector<std::string> folders;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string folder = BrowserItem::cacheFolder(name);
        EXPECT_EQ(folder, BrowserItem::cacheFolder(name)) << "the same name, the same folder";
        // The names run from a few bytes to 254, and still each folder has the length of this
        // sample with its sixteen digits.
        EXPECT_EQ(folder.size(), std::string("cache\\browser\\0123456789abcdef\\").size());
        EXPECT_EQ(folder.find(".."), std::string::npos);
        // One backslash each after cache, browser and the hash: nothing of the picture's own
        // separators gets into the path.
        EXPECT_EQ(std::count(folder.begin(), folder.end(), '\\'), 3);
        folders.push_back(folder);
    }
    // unique() finds equal neighbours only, so the list has to be sorted first.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(std::unique(folders.begin(), folders.end()), folders.end()) << "different names, different folders";

    // Pictures with such names in a package get their thumbnails below the
    // cache folder and nowhere else. The names carry this test's folder name,
    // so nothing another run left behind can answer for them.
    const std::filesystem::path here = std::filesystem::current_path();
    const std::string escape = here.filename().string() + "-escape.png";
    const std::string up = here.filename().string() + "-up.png";
    // Each name is built to land at a known place if it were joined to cache\browser: the first
    // goes up three levels to the parent of the test's folder, the second two levels from Set into
    // cache. The checks at the end look in those two places.
    const Names hostile = {"..\\..\\..\\" + escape, "Set/../../" + up};
    testing_support::PackageFiles files;
    for (std::size_t i = 0; i < hostile.size(); ++i)
        files.emplace_back(hostile[i], solidImage(kPictureW, kPictureH, kColours[i]));
    writePackage(files, "Hostile.picpak");
    List packages;
    discoverPackages(packages);
    PictureBrowser* browser = shownBrowser();
    ASSERT_NE(browser, nullptr);
    fill(*browser, hostile);
    browser->setPaused(false);
    thinkTicks(2);
    EXPECT_EQ(thumbnailsMade(*browser), 0) << "the resource manager refuses names that leave the folder";
    EXPECT_NE(logText().find(hostile[0] + " - resource name leaves the game's folders, refused"),
              std::string::npos);
    // The picture was refused before anything was made from it, so there isn't even a folder for
    // its hash.
    EXPECT_FALSE(std::filesystem::exists(zel::resolvePath(BrowserItem::cacheFolder(hostile[0]))));
    EXPECT_FALSE(std::filesystem::exists(here.parent_path() / escape));
    EXPECT_FALSE(std::filesystem::exists("cache/" + up));
}

} // namespace

namespace {

// Makes the picture's thumbnail again and again, removing it each time, until
// killed. Runs in a child process of its own.
[[noreturn]] void makeThumbnailsForever(const std::string& pictureName)
{
    Display* screen = nullptr;
    // The child opens a display of its own and leaves with _exit() when it can't, so that the exit
    // handlers and buffers copied from the test process are not run a second time.
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        !(screen = Display::create(640, 480, 32, Display::kSDLDisplayType, 0)))
        _exit(2);
    const std::string file = zel::resolvePath(BrowserItem::cacheFile(pictureName));
    while (true) {
        // Without the removal the finished file would stay, and the parent could not tell a new
        // write from an old one.
        std::filesystem::remove(file);
        // A new item each round carries no state of the last one, so makeThumbnail() starts from
        // the beginning.
        BrowserItem item(pictureName, screen);
        item.makeThumbnail();
    }
}

} // namespace

// A game killed while it writes a thumbnail leaves either no cache file or a
// whole one: the kill lands while the write is under way, which the test sees
// by the files appearing.
TEST(ThumbnailCache, AKillDuringTheWriteNeverLeavesAPartialCacheFile)
{
    const std::string picture = "big.bmp";
    // The picture is a loose file and not part of a package; the child finds it by its name in the
    // working folder.
    SDL_Surface* image = testing_support::makeRgbSurface(1600, 1200);
    testing_support::fillPixels(image, 0, 0, 1600, 1200, testing_support::rgba(30, 120, 200));
    writeFile(picture, testing_support::encodeBmp(image));
    SDL_FreeSurface(image);
    const std::string file = zel::resolvePath(BrowserItem::cacheFile(picture));

    const int kRuns = 20;
    int killedMidWrite = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(run);
        // Takes away what the run before left, so that a file seen below was written by this
        // child. A temporary file left over can't be mistaken either, as its name carries the
        // number of the process.
        std::filesystem::remove(file);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            makeThumbnailsForever(picture);
        // The atomic write's temporary file beside the cache file.
        const std::string temporary = file + ".writing-" + std::to_string(child);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool writing = false;
        // Odd runs wait for the temporary file itself; even runs also accept a finished one, which
        // puts the kill at other points of the loop. The short sleep keeps the check from missing
        // many of the writes, and the deadline ends the wait when the child can't work.
        while (!writing && std::chrono::steady_clock::now() < deadline) {
            writing = std::filesystem::exists(temporary) ||
                      (std::filesystem::exists(file) && run % 2 == 0);
            if (!writing)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // Half the runs are killed a little later, deeper into the write.
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (run % 5)));
        // SIGKILL can't be caught, so the child has no chance to finish or tidy up its file.
        kill(child, SIGKILL);
        int status = 0;
        // Waits for the child's end before looking at the files: after this nothing changes them
        // any more.
        waitpid(child, &status, 0);
        ASSERT_TRUE(writing) << "the child never wrote";
        // An ordinary exit would mean that the child gave up by itself, for instance without a
        // display, and the run would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status));
        // A temporary file left on the disk shows that the kill came before the write was
        // complete.
        killedMidWrite += std::filesystem::exists(temporary) ? 1 : 0;
        // No cache file is an allowed outcome, since the child removes it in each round. If there
        // is one, it has to decode at the full thumbnail size.
        if (!std::filesystem::exists(file))
            continue;
        const std::string bytes = testing_support::readFile(file);
        ImageGate::Result cached = ImageGate::decode(bytes.data(), bytes.size(), file);
        ASSERT_NE(cached.surface, nullptr) << "a partial cache file of " << bytes.size() << " bytes";
        EXPECT_EQ(cached.surface->w, kThumbW);
        EXPECT_EQ(cached.surface->h, kThumbH);
        SDL_FreeSurface(cached.surface);
    }
    // Guards the test itself: if every kill fell between two writes, whole files would say nothing
    // about an interrupted one.
    EXPECT_GT(killedMidWrite, 0) << "some kills landed during a write";
}
