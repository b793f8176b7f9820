#include "game/library/MainMenuDlg.h"

#include "Core/MaintLog.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "game/library/BrowserItem.h"
#include "game/library/PhotoFolders.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PicturePackages.h"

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

MainMenuDlg::MainMenuDlg(IniFile* document, const std::string& section)
    : IniBasedDialog(document, section)
{
    browser = control<PictureBrowser>(kBrowserName);
    if (browser)
        browser->addActionListener(this);

    packageList = control<List>(kPackageListName);
    if (packageList) {
        packageList->addItemListener(this);
        packageList->setDeselectOnEmptyClick(false);
        packageList->setDirty(true);
    }

    pageCountLabel = control<Label>(kPageCountName);
    pageNumberLabel = control<Label>(kPageNumberName);
    // Optional: a menu without it names no picture.
    pictureCaptionLabel = control<Label>(kPictureCaptionName, Presence::Optional);

    if (auto* quit = control<Button>(kQuitName)) {
        quit->id = kQuit;
        quit->addActionListener(this);
    }
    for (const char* buttonName : {kPreviousPageName, kNextPageName, kCreditsName, kOptionsName})
        listenTo(buttonName);

    if (packageList) {
        discoverPackages(*packageList);
        addPhotoFolders(*packageList);
        if (!packageList->items.empty())
            packageList->setSelected(0);
    }
}

void MainMenuDlg::listenTo(const char* buttonName)
{
    if (auto* button = control<Button>(buttonName))
        button->addActionListener(this);
}

int MainMenuDlg::doModal(ModalFrameListener* callback)
{
    refreshPhotoFolders();
    if (browser)
        browser->paused = false;
    const int choice = IniBasedDialog::doModal(callback);
    if (browser) {
        browser->paused = true;
        browser->releaseThumbnails();
    }
    return choice;
}

void MainMenuDlg::showPageButton(const char* buttonName, bool shown)
{
    UIThing* button = findChildByName(buttonName);
    if (!button)
        return;
    if (button->visible && !shown)
        setDirty(true);
    button->setDirty(true);
    button->visible = shown;
}

void MainMenuDlg::draw(Display& display)
{
    const int pageCount = browser ? browser->pageCount() : 0;
    const int page = browser ? browser->page : 0;
    if (pageCountLabel)
        pageCountLabel->setText(intToString(pageCount));
    if (pageNumberLabel)
        pageNumberLabel->setText(intToString(page + 1));
    if (pictureCaptionLabel) {
        const std::string shown = browser ? browser->hoveredCaption() : std::string();
        if (pictureCaptionLabel->getText() != shown)
            pictureCaptionLabel->setText(shown);
    }
    showPageButton(kNextPageName, page < pageCount - 1);
    showPageButton(kPreviousPageName, page >= 1);
    IniBasedDialog::draw(display);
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
        chosenPicture_ = browser ? browser->selectedName() : std::string();
        endModal(kPlay);
        break;
    }
}

void MainMenuDlg::itemStateChanged(const ItemEvent& /*event*/)
{
    if (!browser || !packageList)
        return;
    browser->clear();
    for (const std::string& picture : selectedPictures())
        browser->addPicture(picture);
}

bool MainMenuDlg::photoFolderSelected() const
{
    if (!packageList || !packageList->hasSelection())
        return false;
    const int index = packageList->selected;
    return index < static_cast<int>(packageList->items.size()) &&
           packageList->items[index].data == kPhotoFolderItemData;
}

std::vector<std::string> MainMenuDlg::selectedPictures() const
{
    if (photoFolderSelected())
        return loadPhotoFolder(packageList->getSelectedText());
    return loadManifest(packageList->getSelectedText());
}

void MainMenuDlg::refreshPhotoFolders()
{
    if (!packageList)
        return;
    addPhotoFolders(*packageList);
    if (!packageList->hasSelection() && !packageList->items.empty()) {
        packageList->setSelected(0);
        return;
    }
    if (!browser || !photoFolderSelected())
        return;
    const std::vector<std::string> pictures = selectedPictures();
    if (pictures == browser->names) {
        // A photo may have been mended since: each showing tries once more.
        for (BrowserItem* item : browser->items)
            item->failed = false;
        return;
    }
    const int page = browser->page;
    browser->clear();
    for (const std::string& picture : pictures)
        browser->addPicture(picture);
    browser->page = std::max(0, std::min(page, browser->pageCount() - 1));
}
