// The main menu as the game builds it from "UI\\Dialogs.ini", over the
// generated picture packages and one more package of 14 pictures, driven
// through real SDL events while it runs as a dialog screen.

#include "game/library/BrowserItem.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/library/PicturePackages.h"
#include "game/puzzle/Picture.h"
#include "game/records/RecordBook.h"

#include "Core/Files/FileSystem.h"
#include "GameDataFixture.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "Graphics/SurfaceUtilities.h"
#include "UI/Font.h"
#include "UI/FontText.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "DialogRun.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using Names = std::vector<std::string>;

/// The package of two pages: 12 pictures on the first, 2 on the second.
const char* const kBigPackage = "Zoo";
const int kBigPackagePictures = 14;

// Plays the menu as a list of steps, one to a frame. A step pushes input or checks what earlier
// steps led to; where a check depends on something drawn, a redraw() stands between it and the
// input that caused it.
class MainMenuTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        // The packages must be on disk before a menu is built, and the helper must be registered
        // by then too, because the menu's browser is made through it from the dialog definition.
        copyPicturePackages();
        writeBigPackage();
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &helper);
    }

    void TearDown() override
    {
        // The menu goes first, while the base fixture's dialogs and display still exist. The
        // helper is a member of this fixture, so a registration left behind would point to a
        // destroyed object in the next test.
        menu.reset();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        GameDataFixture::TearDown();
    }

    static void writeBigPackage()
    {
        PackageFiles files;
        std::string manifest = "[Package]\nFiles = ";
        for (int i = 0; i < kBigPackagePictures; ++i) {
            SDL_Surface* surface = makeRgbSurface(40, 30);
            // The red part tells the pictures apart and stays within a byte: the last one gets 13
            // * 18 = 234.
            fillPixels(surface, 0, 0, 40, 30, rgba(static_cast<Uint8>(i * 18), 90, 200));
            const std::string name = std::string(kBigPackage) + "\\p" + std::to_string(i) + ".png";
            files.emplace_back(name, encodePng(surface, false));
            SDL_FreeSurface(surface);
            // The list ends in a separator after the last name. The tests expect exactly 14
            // pictures, so the manifest's reader must not take that empty end for a fifteenth.
            manifest += name + ", ";
        }
        files.emplace_back(std::string(kBigPackage) + "\\manifest.ini", manifest + "\n");
        writePackage(files, std::string(kBigPackage) + ".picpak");
    }

    // The reference is good until the next buildMenu() or the tear-down, since the fixture owns
    // the menu. The menu is shown here but not yet run, so a test can look at its first state.
    MainMenuDlg& buildMenu()
    {
        menu = std::make_unique<MainMenuDlg>(dialogs.get(), "dlg_MainMenu", uiContext());
        menu->show();
        return *menu;
    }

    /// Runs the menu modally through the steps; see ModalScript.
    int run(std::vector<std::function<void()>> steps)
    {
        ModalScript script(*menu, std::move(steps));
        return testing_support::runDialogScreen(*menu, &script);
    }

    /// A frame without input, one think tick after the one before.
    std::function<void()> tick()
    {
        return [this] {
            // The thumbnails asked for in the last tick are made meanwhile.
            EXPECT_TRUE(zel::WorkerPool::shared().waitUntilDone(10000));
            // The clock moves only after the wait, so at the next update a think is due and the
            // finished thumbnails are there to be taken up.
            now += ZK_Game::kThinkInterval;
        };
    }

    /// Clicks the package's row in the list.
    std::function<void()> choosePackage(const std::string& package)
    {
        return [this, package] { clickRow(*menu->packageList, package); };
    }

    /// Clicks the middle of the browser's hit cell of the page in view.
    std::function<void()> clickCell(int cell)
    {
        // The hit cells divide the browser's whole rectangle, margins included, and are counted
        // row by row: with 4 columns, cell 5 is column 1 of row 1. The position is worked out when
        // the step runs, from the browser as it then stands.
        return [this, cell] {
            PictureBrowser& browser = *menu->browser;
            const Rect at = browser.getAbsoluteRect();
            const int w = at.w / browser.columns();
            const int h = at.h / browser.rows();
            pushClick(at.x + (cell % browser.columns()) * w + w / 2, at.y + (cell / browser.columns()) * h + h / 2);
        };
    }

    /// A frame that lets the menu draw what the previous frame's input
    /// changed: a frame draws before it handles its input.
    static std::function<void()> redraw()
    {
        return [] {};
    }

    std::function<void()> click(const std::string& controlName)
    {
        // The name is copied into the step, and the control is looked up when the step runs, so
        // the list of steps can be put together before any of them has changed the menu.
        return [this, controlName] { clickOn(*menu, controlName); };
    }

    std::string labels() const { return menu->pageNumberLabel->text + " of " + menu->pageCountLabel->text; }
    // The name must be that of a control the menu has; the result of the search is used without a
    // check.
    bool shown(const char* controlName) const { return menu->findChildByName(controlName)->visible; }

    // Counts over the items of all pages, not just the page in view, so a result of one page's
    // worth also shows that the other pages hold no thumbnails.
    static int thumbnails(const PictureBrowser& browser)
    {
        return static_cast<int>(std::count_if(browser.items.begin(), browser.items.end(),
                                              [](const BrowserItem* item) { return item->hasThumbnail(); }));
    }

    // Declared before the menu so that it outlives it, members being destroyed in reverse order.
    PictureBrowserFactoryHelper helper;
    std::unique_ptr<MainMenuDlg> menu;
};

TEST_F(MainMenuTest, ListsEveryPackageAndShowsTheFirstOneAtOnce)
{
    MainMenuDlg& dialog = buildMenu();
    ASSERT_NE(dialog.browser, nullptr);
    ASSERT_NE(dialog.packageList, nullptr);
    Names packages;
    for (const List::Item& item : dialog.packageList->items)
        packages.push_back(item.text);
    // Sorted in a copy, so this check is about which packages are listed and leaves their order
    // open. The checks below therefore ask the list itself what its first row is.
    std::sort(packages.begin(), packages.end());
    EXPECT_EQ(packages, (Names{"Animals", "Fractals", "Landscapes", "Patterns", "Zoo"}));
    EXPECT_EQ(dialog.packageList->selected, 0);
    EXPECT_FALSE(dialog.packageList->deselectOnEmptyClick);
    EXPECT_EQ(dialog.browser->names, loadManifest(dialog.packageList->items[0].text));
    // Building and showing the menu does not start the thumbnails; they are made while it runs.
    EXPECT_TRUE(dialog.browser->paused);
    EXPECT_EQ(dialog.chosenPicture(), "");
}

TEST_F(MainMenuTest, SwitchesPackagesAndPagesThroughTheBrowser)
{
    MainMenuDlg& dialog = buildMenu();
    PictureBrowser& browser = *dialog.browser;
    // Taken before the run, because the same pixel is read twice: once while the button shows and
    // again on the last page, where it must have changed.
    const Rect next = dialog.findChildByName(MainMenuDlg::kNextPageName)->getAbsoluteRect();
    std::uint32_t nextWhileShown = 0;
    const int result = run({
        choosePackage(kBigPackage),
        redraw(),
        [&] {
            EXPECT_EQ(browser.pictureCount(), kBigPackagePictures);
            EXPECT_EQ(labels(), "1 of 2");
            EXPECT_TRUE(shown(MainMenuDlg::kNextPageName));
            EXPECT_FALSE(shown(MainMenuDlg::kPreviousPageName));
            nextWhileShown = frameAt(next.x + next.w / 2, next.y + next.h / 2);
            clickOn(dialog, MainMenuDlg::kNextPageName);
        },
        redraw(),
        [&] {
            EXPECT_EQ(browser.page, 1);
            EXPECT_EQ(labels(), "2 of 2");
            EXPECT_FALSE(shown(MainMenuDlg::kNextPageName));
            EXPECT_TRUE(shown(MainMenuDlg::kPreviousPageName));
            EXPECT_NE(frameAt(next.x + next.w / 2, next.y + next.h / 2), nextWhileShown)
                << "the hidden button is gone from the screen";
        },
        clickCell(5),
        [&] {
            // The second page holds pictures 12 and 13 in cells 0 and 1, so cell 5 is empty. The
            // selection is state and not something drawn, which is why no redraw() comes before
            // this check.
            EXPECT_EQ(browser.selected, -1) << "below the last picture: nothing";
            EXPECT_EQ(browser.page, 1);
        },
        choosePackage("Patterns"),
        redraw(),
        [&] {
            EXPECT_EQ(browser.names, loadManifest("Patterns"));
            EXPECT_EQ(labels(), "1 of 1");
            EXPECT_FALSE(shown(MainMenuDlg::kNextPageName));
            EXPECT_FALSE(shown(MainMenuDlg::kPreviousPageName));
        },
        // A click below the packages keeps the selection.
        [&] { pushClick(60, 400); },
        [&] { EXPECT_EQ(dialog.packageList->getSelectedText(), "Patterns"); },
        click(MainMenuDlg::kQuitName),
    });
    EXPECT_EQ(result, MainMenuDlg::kQuit);
    EXPECT_EQ(dialog.chosenPicture(), "");
}

TEST_F(MainMenuTest, ClickingAPictureReturnsPlayWithItsNameAndTheThumbnailsComeBackInTheNextRun)
{
    MainMenuDlg& dialog = buildMenu();
    PictureBrowser& browser = *dialog.browser;
    const Names pictures = browser.names;
    ASSERT_GE(pictures.size(), 3u);
    // Thumbnails are made for the page in view, so a package larger than a page is expected to get
    // just one page of them.
    const int onPage = std::min(static_cast<int>(pictures.size()), browser.picturesPerPage());
    std::vector<std::function<void()>> steps;
    // One tick for each picture on the page and two to spare, as a thumbnail asked for in one tick
    // is taken up in a later one.
    for (int i = 0; i < onPage + 2; ++i)
        steps.push_back(tick());
    steps.push_back([&] { EXPECT_EQ(thumbnails(browser), onPage); });
    steps.push_back(clickCell(2));
    EXPECT_EQ(run(steps), MainMenuDlg::kPlay);
    EXPECT_EQ(dialog.chosenPicture(), pictures[2]);
    EXPECT_TRUE(browser.paused);
    // The run's end gives up the textures, but the cache files checked next stay on disk. The
    // second run below must therefore fill the page again in the same number of ticks.
    EXPECT_EQ(thumbnails(browser), 0) << "no thumbnail is held after a run";
    for (int i = 0; i < onPage; ++i)
        EXPECT_TRUE(std::filesystem::exists(zel::resolvePath(BrowserItem::cacheFile(pictures[i])))) << pictures[i];

    std::vector<std::function<void()>> again;
    for (int i = 0; i < onPage + 2; ++i)
        again.push_back(tick());
    again.push_back([&] {
        EXPECT_EQ(thumbnails(browser), onPage);
        EXPECT_EQ(dialog.chosenPicture(), pictures[2]) << "kept between runs";
    });
    again.push_back(click(MainMenuDlg::kCreditsName));
    EXPECT_EQ(run(again), MainMenuDlg::kCredits);
}

TEST_F(MainMenuTest, TheButtonsEndTheRunWithTheirCommands)
{
    // The quit button's id is the menu's own, whatever the definition says.
    dialogs->section(MainMenuDlg::kQuitName).value("Id") = "7";
    buildMenu();
    const struct {
        const char* button;
        int result;
    } cases[] = {
        {MainMenuDlg::kQuitName, MainMenuDlg::kQuit},
        {MainMenuDlg::kCreditsName, MainMenuDlg::kCredits},
        {MainMenuDlg::kOptionsName, MainMenuDlg::kOptions},
    };
    // One menu is run three times over, so this also shows that a run ended by a button leaves the
    // menu fit for the next.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.button);
        EXPECT_EQ(run({tick(), click(test.button)}), test.result);
        EXPECT_EQ(menu->chosenPicture(), "");
    }
}

TEST_F(MainMenuTest, APressReleasedOverAnotherControlClicksNeither)
{
    MainMenuDlg& dialog = buildMenu();
    const Rect quit = dialog.findChildByName(MainMenuDlg::kQuitName)->getAbsoluteRect();
    const Rect browser = dialog.browser->getAbsoluteRect();
    const Rect list = dialog.packageList->getAbsoluteRect();
    const int selectedBefore = dialog.packageList->selected;
    // From a button to a picture, from a picture to a button, and from a picture to the lower end
    // of the package list. The third would change the selection if the release alone counted as a
    // click.
    const struct {
        int fromX, fromY, toX, toY;
    } drags[] = {
        {quit.x + 10, quit.y + 10, browser.x + 40, browser.y + 30},
        {browser.x + 40, browser.y + 30, quit.x + 10, quit.y + 10},
        {browser.x + 40, browser.y + 30, list.x + 20, list.y + list.h - 20},
    };
    std::vector<std::function<void()>> steps{tick()};
    for (const auto& drag : drags)
        steps.push_back([drag] {
            pushButton(true, drag.fromX, drag.fromY);
            pushMotion(drag.toX, drag.toY);
            pushButton(false, drag.toX, drag.toY);
        });
    steps.push_back([&] { EXPECT_EQ(dialog.packageList->selected, selectedBefore); });
    steps.push_back(click(MainMenuDlg::kCreditsName));
    // A drag taken for a click would have ended the run earlier, with kQuit from the button or
    // kPlay from a picture. Getting the result of the last step shows that all the drags were
    // passed over.
    EXPECT_EQ(run(steps), MainMenuDlg::kCredits) << "no drag ended the run";
    EXPECT_EQ(dialog.chosenPicture(), "") << "no picture was opened";
}

TEST_F(MainMenuTest, TheCaptionsOfPicturesSplitTheirFileNamesIntoWords)
{
    struct Case {
        const char* name;
        const char* caption;
    };
    // The folder and the extension go, and a run of underscores becomes one space, or none at
    // either end. A capital after a small letter starts a word, as in "RedFox"; a capital after a
    // digit or another capital does not, so "Tiles3D" and "ABC" stay whole.
    const Case cases[] = {
        {"Animals\\RedFox_cub.jpg", "Red Fox cub"},
        {"Fractals\\Mandelbrot.jpg", "Mandelbrot"},
        {"Landscapes\\snow__peak_2.png", "snow peak 2"},
        {"Patterns\\Tiles3D.png", "Tiles3D"},
        {"ABC.png", "ABC"},
        {"_Lone_", "Lone"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowserItem(c.name, nullptr).caption(), c.caption) << c.name;
}

TEST_F(MainMenuTest, ThePictureUnderThePointerIsFramedAndNamedBelowTheGrid)
{
    MainMenuDlg& dialog = buildMenu();
    PictureBrowser& browser = *dialog.browser;
    ASSERT_GE(browser.pictureCount(), 2);
    UIThing* caption = dialog.findChildByName(MainMenuDlg::kPictureCaptionName);
    ASSERT_NE(caption, nullptr);
    const Rect at = browser.getAbsoluteRect();
    const Rect below = caption->getAbsoluteRect();
    EXPECT_GE(below.y, at.y + browser.margin + browser.rows() * PictureBrowser::kCellHeight)
        << "the caption lies below the grid";
    // Unlike clickCell(), this takes the margins off first, because the frame is looked for at
    // exact pixels around the drawn picture and must be measured from the drawn cells.
    const int pitchX = (at.w - 2 * browser.margin) / browser.columns();
    const int pitchY = (at.h - 2 * browser.margin) / browser.rows();
    const auto cellCentre = [&](int cell) {
        return std::pair{at.x + browser.margin + (cell % browser.columns()) * pitchX + pitchX / 2,
                         at.y + browser.margin + (cell / browser.columns()) * pitchY + pitchY / 2};
    };
    // The frame runs one pixel outside the drawn picture, which is 100 x 75
    // (a thumbnail or the placeholder) in the middle of its cell.
    const auto framed = [&](int cell) {
        // The picture covers the columns cx - 50 to cx + 49, so the frame's two sides are at cx -
        // 51 and cx + 50. Both must have the frame's colour in the middle row.
        const auto [cx, cy] = cellCentre(cell);
        return frameAt(cx - 50 - 1, cy) == 0xffd660 && frameAt(cx + 50, cy) == 0xffd660;
    };
    // firstFramed, secondFramed, named and afterLeaving start with values the checks below reject,
    // so a step that never ran shows up as a failure.
    bool firstFramed = true, secondFramed = false, noneFramed = true;
    std::string named, afterLeaving = "?";
    const auto [x1, y1] = cellCentre(1);
    EXPECT_EQ(run({
                  tick(),
                  [&] {
                      firstFramed = framed(0);
                      pushMotion(x1, y1);
                  },
                  redraw(),
                  [&] {
                      secondFramed = framed(1);
                      named = caption->getText();
                      // Forty pixels below the browser's lower edge, so the pointer is over no
                      // picture at all.
                      pushMotion(at.x + at.w / 2, at.y + at.h + 40);
                  },
                  redraw(),
                  [&] {
                      noneFramed = !framed(1) && !framed(0);
                      afterLeaving = caption->getText();
                  },
                  click(MainMenuDlg::kCreditsName),
              }),
              MainMenuDlg::kCredits);
    EXPECT_FALSE(firstFramed);
    EXPECT_TRUE(secondFramed);
    EXPECT_EQ(named, browser.items[1]->caption());
    EXPECT_FALSE(named.empty());
    EXPECT_TRUE(noneFramed);
    EXPECT_EQ(afterLeaving, "");
}

/// Every file below folder with its size, to see that nothing changed.
Names filesBelow(const std::string& folder)
{
    Names files;
    // Folders are listed by path alone and files with their size. The sort is needed because a
    // directory is walked in no set order, and two listings are compared element by element.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(entry.path().string() +
                        (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : ""));
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(MainMenuTest, APhotoFolderIsListedAfterThePackagesAndPagedInNaturalOrder)
{
    const std::string paris = "\xc3\x89t\xc3\xa9 \xc3\xa0 Paris.png";
    // Written down in the order the browser must show: letter case is ignored and numbers count by
    // value. Compared byte by byte, "Beach 7" would come before "beach 01" and "IMG 10" before
    // "IMG 2".
    Names expected = {"beach 01.bmp", "Beach 7.jpeg"};
    for (int i = 1; i <= 11; ++i)
        expected.push_back("IMG " + std::to_string(i) + ".jpg");
    expected.push_back(paris);
    std::filesystem::create_directories("pictures/Holiday");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Uint32 colour = rgba(static_cast<Uint8>(i * 17), 160, 60);
        writeFile("pictures/Holiday/" + expected[i], photoFile(expected[i], 48, 36, colour, colour));
    }
    ASSERT_EQ(expected.size(), 14u);
    // On disk the path has forward slashes, while the browser names its pictures with backslashes,
    // like package entries. The prefix is put on only after the files are written under their
    // plain names.
    for (std::string& name : expected)
        name = "pictures\\Holiday\\" + name;
    // Taken before the menu exists, so that whatever building, showing and running it might write
    // into the folder would show at the end.
    const Names before = filesBelow("pictures");

    MainMenuDlg& dialog = buildMenu();
    PictureBrowser& browser = *dialog.browser;
    ASSERT_FALSE(dialog.packageList->items.empty());
    EXPECT_EQ(dialog.packageList->items.back().text, "Holiday") << "after the picture packages";
    std::vector<std::function<void()>> steps = {choosePackage("Holiday"), redraw(), [&] {
                                                    EXPECT_EQ(browser.names, expected);
                                                    EXPECT_EQ(labels(), "1 of 2");
                                                }};
    // Twelve pictures are on the page in view, which leaves two ticks to spare. The two pictures
    // of the second page must still have no thumbnail after that.
    for (int i = 0; i < 14; ++i)
        steps.push_back(tick());
    steps.push_back([&] {
        ASSERT_EQ(thumbnails(browser), 12);
        for (const BrowserItem* item : browser.items)
            if (item->hasThumbnail()) {
                // The photos are 48 x 36, smaller than a thumbnail but of the same 4:3 shape, so
                // they are scaled up to fill it.
                EXPECT_EQ(display->textureSize(item->thumbnail).width, 100) << item->name;
                EXPECT_EQ(display->textureSize(item->thumbnail).height, 75) << item->name;
            }
        clickOn(dialog, MainMenuDlg::kNextPageName);
    });
    steps.push_back(redraw());
    steps.push_back([&] { EXPECT_EQ(labels(), "2 of 2"); });
    steps.push_back(clickCell(1));
    EXPECT_EQ(run(steps), MainMenuDlg::kPlay);
    // The second page starts at picture 12, so its cell 1 is picture 13, the last of the fourteen.
    EXPECT_EQ(dialog.chosenPicture(), "pictures\\Holiday\\" + paris);

    // A photo added between two showings is there at the next one; the
    // browser stays on its page.
    const std::string photo = photoFile("IMG 12.jpg", 48, 36, rgba(0, 0, 0), rgba(0, 0, 0));
    writeFile("pictures/Holiday/IMG 12.jpg", photo);
    EXPECT_EQ(run({redraw(), [&] {
                       EXPECT_EQ(browser.pictureCount(), 15);
                       // Two beach photos and IMG 1 to 11 come before it, which makes its index 13
                       // and moves the last photo on to 14. Both are still on the second page.
                       EXPECT_EQ(browser.names[13], "pictures\\Holiday\\IMG 12.jpg");
                       EXPECT_EQ(labels(), "2 of 2");
                   },
                   click(MainMenuDlg::kQuitName)}),
              MainMenuDlg::kQuit);

    // A photo that cannot be read is marked failed; mended before the next
    // showing, it gets its thumbnail then.
    writeFile("pictures/Holiday/IMG 12.jpg", "cut off");
    // The broken file is dated an hour ahead and the mended one two hours, so each differs in time
    // from the one before, however coarsely the file system keeps its times.
    std::filesystem::last_write_time("pictures/Holiday/IMG 12.jpg",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    // The page in view holds pictures 12, 13 and 14, and there is one tick for each. The page is
    // still the second because the menu keeps it from run to run.
    EXPECT_EQ(run({tick(), tick(), tick(), [&] { EXPECT_TRUE(browser.items[13]->failed); },
                   click(MainMenuDlg::kQuitName)}),
              MainMenuDlg::kQuit);
    writeFile("pictures/Holiday/IMG 12.jpg", photo);
    std::filesystem::last_write_time("pictures/Holiday/IMG 12.jpg",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(2));
    EXPECT_EQ(run({tick(), tick(), tick(), [&] {
                       EXPECT_FALSE(browser.items[13]->failed);
                       EXPECT_TRUE(browser.items[13]->hasThumbnail());
                   },
                   click(MainMenuDlg::kQuitName)}),
              MainMenuDlg::kQuit);
    Names after = filesBelow("pictures");
    // The photo this test added itself is not in the first listing. Entries end in the file's
    // size, so the name is searched for within them.
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& file) { return file.find("IMG 12.jpg") != std::string::npos; }),
                after.end());
    EXPECT_EQ(after, before) << "nothing in the player's folder is written";
}

/// Whether area of the buffer shows text in font somewhere: every fully
/// opaque pixel of its glyphs, one after the other, in its own colour.
bool showsText(SDL_Surface* buffer, const Font& font, const std::string& text, const Rect& area)
{
    struct Ink {
        int x, y;
        Uint32 colour;
    };
    // The text is first laid out as a list of pixels relative to its upper left corner, with
    // colours already in the buffer's format. The search below then only has to compare that list
    // at one position after another.
    std::vector<Ink> ink;
    SDL_Surface* image = font.image();
    int pen = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // Moves pos past the bytes of the character it read, which is why the loop has no step of
        // its own.
        const char32_t c = zel::decodeUtf8(text, pos);
        if (c == U' ') {
            // A space leaves no ink but widens the text by the first glyph's width, so the words
            // after it are found only if the drawn gap is equally wide.
            pen += font.glyphs()[0].width;
            continue;
        }
        // A character's place in characters() is also the place of its glyph. One the font does
        // not have cannot have been drawn as itself, so the answer is no at once.
        const std::size_t index = font.characters().find(c);
        if (index == std::u32string::npos)
            return false;
        const Glyph& glyph = font.glyphs()[index];
        for (int y = 0; y < font.getHeight(); ++y)
            for (int x = 0; x < glyph.width; ++x) {
                Uint8 r, g, b, a;
                SDL_GetRGBA(readPixel(image, glyph.x + x, glyph.y + y), image->format, &r, &g, &b, &a);
                // Half transparent edge pixels are left out, because their colour in the buffer
                // depends on what lies behind them. Pixels in the colour key are left out too,
                // since they are not drawn.
                if (a == SDL_ALPHA_OPAQUE && readPixel(image, glyph.x + x, glyph.y + y) != image->format->colorkey)
                    ink.push_back({pen + x, y, SDL_MapRGB(buffer->format, r, g, b)});
            }
        pen += glyph.width;
    }
    // Too little ink could match by chance. The measure is the text's bytes, so a letter of two
    // bytes asks for two pixels. An empty text passes this test and counts as shown wherever a
    // line fits.
    if (ink.size() < text.size())
        return false;
    // The whole line of text must fit inside area, pen wide and one font height tall. The area
    // itself must lie within the buffer, as pixels are read without a check.
    for (int y = area.y; y + font.getHeight() <= area.y + area.h; ++y)
        for (int x = area.x; x + pen <= area.x + area.w; ++x)
            if (std::all_of(ink.begin(), ink.end(),
                            [&](const Ink& at) { return readPixel(buffer, x + at.x, y + at.y) == at.colour; }))
                return true;
    return false;
}

TEST_F(MainMenuTest, PhotoFoldersInEveryScriptShowTheirNamesAsWritten)
{
    const Names folders = {"F\xc3\xaates d'\xc3\xa9t\xc3\xa9", "\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1",
                           "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"};
    for (const std::string& folder : folders) {
        // u8path takes the bytes as UTF-8, whatever encoding the platform uses for plain narrow
        // strings.
        std::filesystem::create_directories(std::filesystem::u8path("pictures/" + folder));
        const Uint32 colour = rgba(90, 140, 200);
        writeFile("pictures/" + folder + "/" + folder + ".png", photoFile(folder + ".png", 48, 36, colour, colour));
    }
    MainMenuDlg& dialog = buildMenu();
    List& list = *dialog.packageList;
    Names listed;
    for (const List::Item& item : list.items)
        listed.push_back(item.text);
    for (const std::string& folder : folders)
        EXPECT_NE(std::find(listed.begin(), listed.end(), folder), listed.end()) << folder;

    std::string chosen;
    const std::string& greek = folders[1];
    run({redraw(),
         [&] {
             const FontHandle handle = list.getFont();
             ASSERT_NE(handle.get(), nullptr);
             for (const std::string& folder : folders) {
                 const int row = static_cast<int>(
                     std::find(listed.begin(), listed.end(), folder) - listed.begin());
                 // showsText() looks at the drawn frame for the glyphs' own colours, so the row
                 // has to be among those drawn, from first up to first + visibleRows() - 1, and
                 // must not be the highlighted one.
                 ASSERT_TRUE(row >= list.first && row < list.first + list.visibleRows() && row != list.selected)
                     << folder << " is in view and not selected";
                 EXPECT_TRUE(showsText(display->surface(), *handle.get(), folder, list.getAbsoluteRect()))
                     << folder;
                 EXPECT_FALSE(showsText(display->surface(), *handle.get(), folder + "\xc3\xa9", list.getAbsoluteRect()))
                     << "the search finds only what is there";
             }
         },
         choosePackage(greek), redraw(), clickCell(0)});
    EXPECT_EQ(testing_support::logText().find("has no glyph"), std::string::npos);
    // The click on cell 0 opens the folder's only picture, which bears the folder's name. The
    // preview below is built from this choice.
    ASSERT_EQ(dialog.chosenPicture(), "pictures\\" + greek + "\\" + greek + ".png");
    menu->hide();

    Picture picture(*display, dialog.chosenPicture());
    ChooseModeDlg preview(dialogs.get(), "dlg_Preview", &picture, uiContext());
    preview.show();
    ASSERT_NE(preview.pictureNameLabel, nullptr);
    // The file is named after its folder, so the name without path and extension is again the
    // Greek word.
    EXPECT_EQ(preview.pictureNameLabel->text, greek);
    ModalScript script(preview, {redraw(), [&] {
                                     const FontHandle handle = preview.pictureNameLabel->getFont();
                                     ASSERT_NE(handle.get(), nullptr);
                                     EXPECT_TRUE(showsText(display->surface(), *handle.get(), greek,
                                                           preview.pictureNameLabel->getAbsoluteRect()));
                                     clickOn(preview, ChooseModeDlg::kBackName);
                                 }});
    testing_support::runDialogScreen(preview, &script);
    preview.hide();
}

TEST_F(MainMenuTest, WithoutPackagesTheMenuShowsAnEmptyBrowserAndStillQuits)
{
    // The set-up has already put the packages in place. They have to go before buildMenu(), which
    // fills the list from what it finds.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".picpak")
            std::filesystem::remove(entry.path());
    MainMenuDlg& dialog = buildMenu();
    EXPECT_TRUE(dialog.packageList->items.empty());
    EXPECT_FALSE(dialog.packageList->hasSelection());
    const int result = run({tick(), [&] {
                                // The page number counts from 1 even with nothing to show, while
                                // the count of pages is then 0.
                                EXPECT_EQ(labels(), "1 of 0");
                                EXPECT_FALSE(shown(MainMenuDlg::kNextPageName));
                                EXPECT_FALSE(shown(MainMenuDlg::kPreviousPageName));
                                clickOn(dialog, MainMenuDlg::kQuitName);
                            }});
    EXPECT_EQ(result, MainMenuDlg::kQuit);
}

TEST_F(MainMenuTest, APlacePictureSolvedAtAnySizeWearsThePlaceRibbonAndTheLineGivesThe48SquaresBests)
{
    RecordBook book(RecordBook::kFileName);
    // An ASSERT inside the lambda leaves the lambda and not the test, so a record that cannot be
    // added is reported and the test goes on.
    const auto add = [&](const char* picture, const char* mode, int pieces, int seconds) {
        GameRecord record;
        record.picture = picture;
        record.mode = mode;
        record.pieces = pieces;
        record.seconds = seconds;
        record.moves = 12;
        record.date = "2026-12-21 11:00";
        ASSERT_TRUE(book.add(record));
    };
    // Records with 12 or 108 pieces earn the ribbon but no line; those with 0 pieces stand for the
    // 48 squares and give both. "both.jpg" has one of each kind, with the better time in the
    // smaller game.
    add("small.jpg", RecordBook::kPlaceMode, 12, 40);
    add("large.jpg", RecordBook::kPlaceMode, 108, 900);
    add("both.jpg", RecordBook::kPlaceMode, 12, 40);
    add("both.jpg", RecordBook::kPlaceMode, 0, 300);
    add("swapped.jpg", RecordBook::kSwapMode, 0, 60);
    MainMenuDlg& menu = buildMenu();
    menu.setRecords(&book);
    ASSERT_TRUE(menu.browser->marks);
    const struct {
        const char* picture;
        int marks;
        bool line;
    } cases[] = {
        {"small.jpg", PictureBrowser::SolvedInPlaceMode, false},
        {"large.jpg", PictureBrowser::SolvedInPlaceMode, false},
        {"both.jpg", PictureBrowser::SolvedInPlaceMode, true},
        {"swapped.jpg", PictureBrowser::SolvedInSwapMode, true},
        {"unsolved.jpg", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menu.browser->marks(c.picture), c.marks) << c.picture;
        EXPECT_EQ(!menu.recordText(c.picture).empty(), c.line) << c.picture;
    }
    // 300 seconds are five minutes. The time must come from the 48 squares, although the 12 pieces
    // were solved in 40 seconds.
    EXPECT_NE(menu.recordText("both.jpg").find("0:05:00"), std::string::npos) << menu.recordText("both.jpg");
}

} // namespace
} // namespace testing_support
