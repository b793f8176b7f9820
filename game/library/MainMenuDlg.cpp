/*
 * Runs the main menu, where a list of packages and photo folders decides which pictures the
 * browser shows. A new selection in the list refills the browser through itemStateChanged();
 * buttons and chosen pictures arrive in actionPerformed(), which turns pages or ends the modal run
 * with a result. beginModal() brings folders, marks and thumbnails up to date for each showing,
 * and finishModal() pauses the browser again. draw() derives the labels and page buttons from the
 * browser's state, so other methods need not update them.
 */
#include "game/library/MainMenuDlg.h"

#include "Core/Assets/TextCatalogue.h"
#include "Core/MaintLog.h"
#include "UI/Button.h"
#include "UI/KeyEvent.h"

#include <SDL.h>
#include "UI/Label.h"
#include "UI/List.h"
#include "game/library/BrowserItem.h"
#include "game/library/PhotoFolders.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PicturePackages.h"
#include "game/records/RecordBook.h"
#include "game/records/SavedGameStore.h"
#include "Core/Files/ResourceManager.h"
#include "game/puzzle/GameDialog.h"

#include <boost/format.hpp>

namespace {

// recordText() fills the places with the mode's title, the time and the moves, in that order; a
// catalogue text for "ModeRecord" has to suit the same three.
const char* const kModeRecordFormat = "%s: best %s, %s";
const char* const kRecordSeparator = "   ";
const char* const kPlaceModeTitle = "Place";
const char* const kSwapModeTitle = "Swap";

} // namespace

#include <algorithm>

const char* const MainMenuDlg::kBrowserName = "cus_MainMenu_Browser";
const char* const MainMenuDlg::kPackageListName = "lst_MainMenu_PakList";
const char* const MainMenuDlg::kPageNumberName = "lbl_MainMenu_PageNum";
const char* const MainMenuDlg::kPictureCaptionName = "lbl_MainMenu_PictureCaption";
const char* const MainMenuDlg::kPageCountName = "lbl_MainMenu_PageCount";
const char* const MainMenuDlg::kQuitName = "btn_MainMenu_Quit";
const char* const MainMenuDlg::kPreviousPageName = "btn_MainMenu_PrevPage";
const char* const MainMenuDlg::kNextPageName = "btn_MainMenu_NextPage";
const char* const MainMenuDlg::kCreditsName = "btn_MainMenu_Credits";
const char* const MainMenuDlg::kOptionsName = "btn_MainMenu_Options";
const char* const MainMenuDlg::kRecordName = "lbl_MainMenu_Record";

MainMenuDlg::MainMenuDlg(IniFile* document, const std::string& section,
                         const UIContext& context)
    : IniBasedDialog(document, section, context)
{
    browser = control<PictureBrowser>(kBrowserName);
    if (browser)
        browser->addActionListener(this);

    packageList = control<List>(kPackageListName);
    if (packageList) {
        // Listening starts before the first entry is selected at the end of the constructor,
        // because that selection is what fills the browser through itemStateChanged().
        packageList->addItemListener(this);
        packageList->setDeselectOnEmptyClick(false);
        packageList->setDirty(true);
    }

    pageCountLabel = control<Label>(kPageCountName);
    pageNumberLabel = control<Label>(kPageNumberName);
    // Optional: a menu without it names no picture.
    pictureCaptionLabel = control<Label>(kPictureCaptionName, Presence::Optional);
    // Optional: a menu without it shows no records.
    recordLabel = control<Label>(kRecordName, Presence::Optional);

    if (auto* quit = control<Button>(kQuitName)) {
        quit->id = kQuit;
        quit->addActionListener(this);
    }
    // These buttons keep the ids their definition gives them, which must match the cases in
    // actionPerformed(): any other id is taken there for a chosen picture.
    for (const char* buttonName : {kPreviousPageName, kNextPageName, kCreditsName, kOptionsName})
        listenTo(buttonName);

    if (packageList) {
        discoverPackages(*packageList);
        addPhotoFolders(*packageList);
        // The browser was looked up earlier, as itemStateChanged() does nothing without it.
        if (!packageList->items.empty())
            packageList->setSelected(0);
    }
}

void MainMenuDlg::setCover(std::unique_ptr<MenuCover> cover)
{
    cover_ = std::move(cover);
    setDirty(true);
}

bool MainMenuDlg::continueModal()
{
    // Keeps the menu repainting while the cover is up. The cover ends only when its own draw()
    // returns false or on input, so it has to be drawn again and again.
    if (cover_)
        setDirty(true);
    return IniBasedDialog::continueModal();
}

void MainMenuDlg::mousePressed(const MouseEvent& event)
{
    // The press both removes the cover and goes on to the menu, so one click can already choose
    // something.
    if (cover_)
        setCover(nullptr);
    IniBasedDialog::mousePressed(event);
}

void MainMenuDlg::keyPressed(const KeyEvent& event)
{
    if (cover_)
        setCover(nullptr);
    // Escape gives the same result as the quit button, also when it was the key that removed the
    // cover.
    if (event.key == SDLK_ESCAPE) {
        endModal(kQuit);
        return;
    }
    IniBasedDialog::keyPressed(event);
}

void MainMenuDlg::setSavedGames(const SavedGameStore* saves)
{
    saves_ = saves;
    // Sets the same records again only to renew the marks and the repaint. The saved games
    // themselves are not read until beginModal().
    setRecords(records_);
}

void MainMenuDlg::setRecords(const RecordBook* records)
{
    records_ = records;
    if (!browser)
        return;
    // The function captures this and reads records_ and inProgress_ at each call, so later changes
    // to either show without setting it again. The records are not owned and must stay alive while
    // the browser can ask for marks.
    browser->marks = [this](const std::string& pictureName) {
        int found = 0;
        if (records_ && records_->best(pictureName, RecordBook::kSwapMode).solved)
            found |= PictureBrowser::SolvedInSwapMode;
        // A place game of any size, a jigsaw of any count.
        if (records_)
            for (const GameRecord& record : records_->records())
                if (record.picture == pictureName)
                    found |= record.mode == RecordBook::kJigsawMode  ? PictureBrowser::SolvedInJigsawMode
                             : record.mode == RecordBook::kPlaceMode ? PictureBrowser::SolvedInPlaceMode
                                                                     : 0;
        // The marks are bits, so a picture solved in one mode and in progress in another carries
        // both.
        if (inProgress_.count(pictureName))
            found |= PictureBrowser::InProgress;
        return found;
    };
    browser->setDirty(true);
}

std::string MainMenuDlg::recordText(const std::string& pictureName) const
{
    if (!records_ || pictureName.empty())
        return {};
    std::string line;
    // Place comes before swap, and a mode not yet solved is left out together with its separator.
    // With neither solved the line stays empty, which clears the label in draw(). Jigsaw results
    // are not part of this line.
    for (const auto& [mode, title] : {std::pair{RecordBook::kPlaceMode, kPlaceModeTitle},
                                      std::pair{RecordBook::kSwapMode, kSwapModeTitle}}) {
        const RecordBook::Best best = records_->best(pictureName, mode);
        if (!best.solved)
            continue;
        if (!line.empty())
            line += kRecordSeparator;
        const AssetManager* assets = context().assets;
        const std::string modeTitle =
            messageOf(assets, mode == RecordBook::kPlaceMode ? "PlaceModeTitle" : "SwapModeTitle", title);
        line += (formatOf(assets, "ModeRecord", kModeRecordFormat) % modeTitle %
                 GameDialog::formatTime(best.seconds) %
                 RecordBook::movesText(best.moves, assets))
                    .str();
    }
    return line;
}

void MainMenuDlg::listenTo(const char* buttonName)
{
    if (auto* button = control<Button>(buttonName))
        button->addActionListener(this);
}

void MainMenuDlg::beginModal()
{
    refreshPhotoFolders();
    // Built anew for each showing, so a picture whose saved game is gone since the last one loses
    // its mark.
    inProgress_.clear();
    if (saves_)
        for (const SavedGame& game : saves_->sweep(&ResourceManager::exists))
            inProgress_.insert(game.picture);
    if (browser) {
        browser->setPaused(false);
        // Thumbnails kept while a dialog covered the menu are made again
        // from the disk cache, so a photo changed meanwhile shows as it is
        // now. Those in the cache show in the menu's first frame; the others
        // are asked of the workers now rather than a tick later.
        browser->releaseThumbnails();
        browser->think();
        browser->setDirty(true);
    }
    IniBasedDialog::beginModal();
}

void MainMenuDlg::finishModal()
{
    // The base class finishes first; result then tells whether a game follows or only a dialog
    // over the menu.
    IniBasedDialog::finishModal();
    if (browser) {
        browser->setPaused(true);
        // Credits, options and the quit question show over the menu, which
        // stays on view behind them as it was; a game takes its place.
        if (result == kPlay)
            browser->releaseThumbnails();
    }
}

void MainMenuDlg::showPageButton(const char* buttonName, bool shown)
{
    UIThing* button = findChildByName(buttonName);
    if (!button)
        return;
    // draw() calls this for every frame, so an unchanged button must not be marked dirty, or the
    // menu would never come to rest.
    if (button->visible == shown)
        return;
    // A hidden button no longer paints its own place, so the dialog has to repaint what lies
    // beneath it.
    if (!shown)
        setDirty(true);
    button->setDirty(true);
    button->visible = shown;
}

void MainMenuDlg::draw(Display& display)
{
    const int pageCount = browser ? browser->pageCount() : 0;
    const int page = browser ? browser->page : 0;
    // Labels repaint only when their text changes.
    for (const auto& [label, shown] : {std::pair{pageCountLabel, intToString(pageCount)},
                                        std::pair{pageNumberLabel, intToString(page + 1)}})
        if (label && label->getText() != shown)
            label->setText(shown);
    if (pictureCaptionLabel) {
        const std::string shown = browser ? browser->hoveredCaption() : std::string();
        if (pictureCaptionLabel->getText() != shown)
            pictureCaptionLabel->setText(shown);
    }
    // Pages count from 0. With 3 pages, page 0 offers only the next button and page 2 only the
    // previous one, as 2 < 2 is false. Without a browser the count is 0 and both are hidden.
    showPageButton(kNextPageName, page < pageCount - 1);
    showPageButton(kPreviousPageName, page >= 1);
    if (recordLabel && browser) {
        // Looked up at each draw, so the line follows the pointer; an empty name gives an empty
        // line.
        const std::string line = recordText(browser->nameAt(browser->pointedPicture()));
        if (line != recordLabel->getText())
            recordLabel->setText(line);
    }
    // The labels and buttons are settled before the controls are drawn, so changes show in this
    // same frame. The cover comes last to lie over everything, and is dropped once it reports that
    // it is done.
    IniBasedDialog::draw(display);
    if (cover_ && !cover_->draw(display))
        cover_.reset();
}

void MainMenuDlg::actionPerformed(const ActionEvent& event)
{
    switch (event.id) {
    case kPreviousPageId:
        if (browser)
            browser->previousPage();
        break;
    case kNextPageId:
        if (browser)
            browser->nextPage();
        break;
    case kQuit:
    case kCredits:
    case kOptions:
        endModal(event.id);
        break;
    default:
        // Any id not named above means a picture was chosen. Its name is stored before the run
        // ends, so whoever reads the kPlay result finds it; it is empty without a browser.
        chosenPicture_ = browser ? browser->selectedName() : std::string();
        endModal(kPlay);
        break;
    }
}

void MainMenuDlg::itemStateChanged(const ItemEvent& /*event*/)
{
    if (!browser || !packageList)
        return;
    // The event is not used: the list's present selection decides. Without clearing first, the new
    // pictures would be added to those of the entry before.
    browser->clear();
    for (const std::string& picture : selectedPictures())
        browser->addPicture(picture);
}

bool MainMenuDlg::photoFolderSelected() const
{
    if (!packageList || !packageList->hasSelection())
        return false;
    // The index is checked against the items as well, since the selection alone does not prove
    // that the entry exists. An entry with neither of the two data values counts as a package.
    const int index = packageList->selected;
    return index < static_cast<int>(packageList->items.size()) &&
           (packageList->items[index].data == kPhotoFolderItemData ||
            packageList->items[index].data == kOpenedFolderItemData);
}

void MainMenuDlg::openFolder(const std::string& path)
{
    if (!packageList || path.empty())
        return;
    // Set before the selection below, which loads the pictures from this path through
    // itemStateChanged() and selectedPictures().
    openedFolder_ = path;
    // The entry shows only the last part of the path: "Pictures/Trip" becomes "Trip", and a path
    // without a slash is shown whole.
    const std::size_t slash = path.find_last_of('/');
    packageList->addItem(kOpenedFolderItemData, slash == std::string::npos ? path : path.substr(slash + 1));
    packageList->setSelected(static_cast<int>(packageList->items.size()) - 1);
}

std::string MainMenuDlg::selectedEntry() const
{
    if (!packageList || !packageList->hasSelection() ||
        packageList->selected >= static_cast<int>(packageList->items.size()))
        return {};
    const List::Item& selected = packageList->items[static_cast<std::size_t>(packageList->selected)];
    // An opened folder gives no entry name, matching selectEntry(), which passes over such items
    // even when their text is the one sought.
    return selected.data == kOpenedFolderItemData ? std::string() : selected.text;
}

bool MainMenuDlg::selectEntry(const std::string& entry)
{
    if (!packageList || entry.empty())
        return false;
    for (std::size_t n = 0; n < packageList->items.size(); ++n)
        if (packageList->items[n].text == entry && packageList->items[n].data != kOpenedFolderItemData) {
            // An entry already selected is left alone but still counts as found.
            if (packageList->selected != static_cast<int>(n))
                packageList->setSelected(static_cast<int>(n));
            return true;
        }
    return false;
}

std::vector<std::string> MainMenuDlg::selectedPictures() const
{
    // An opened folder is tested first because photoFolderSelected() is true for both kinds of
    // folder. That call also guards the index used after it. What is neither kind is read as a
    // package's manifest.
    if (photoFolderSelected() && packageList->items[packageList->selected].data == kOpenedFolderItemData)
        return loadPhotosIn(openedFolder_);
    if (photoFolderSelected())
        return loadPhotoFolder(packageList->getSelectedText());
    return loadManifest(packageList->getSelectedText());
}

void MainMenuDlg::refreshPhotoFolders()
{
    if (!packageList)
        return;
    addPhotoFolders(*packageList);
    // Selecting the first entry already fills the browser through the listener, so nothing is left
    // to compare.
    if (!packageList->hasSelection() && !packageList->items.empty()) {
        packageList->setSelected(0);
        return;
    }
    // Only folders are read again here; a package's pictures stay as they were loaded when it was
    // selected.
    if (!browser || !photoFolderSelected())
        return;
    const std::vector<std::string> pictures = selectedPictures();
    // With the same names in the same order the browser is not refilled, which keeps its items and
    // its page.
    if (pictures == browser->names) {
        // A photo may have been mended since: each showing tries once more.
        for (BrowserItem* item : browser->items)
            item->failed = false;
        return;
    }
    // Taken before the browser is cleared and refilled, to bring the player back to the same page
    // where it still exists.
    const int page = browser->page;
    browser->clear();
    for (const std::string& picture : pictures)
        browser->addPicture(picture);
    // With page 4 and only 3 pages left, the result is page 2. A folder now empty has 0 pages,
    // giving -1, which the outer max raises to 0.
    browser->page = std::max(0, std::min(page, browser->pageCount() - 1));
}
