#pragma once

#include "Core/Noncopyable.h"
#include "UI/IniBasedDialog.h"
#include "UI/ItemListener.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class IniFile;
class Label;
class List;
class PictureBrowser;

/// Something shown over the whole menu for a while, such as the picture of
/// the game's start fading away. The menu under it is live: it is drawn
/// every frame beneath the cover and any key or click ends the cover at once
/// and then goes to the menu.
class MenuCover {
public:
    virtual ~MenuCover() = default;
    /// Draws the cover over the menu just drawn; false once it has nothing
    /// more to show (it is then dropped and not drawn again).
    virtual bool draw(Display& display) = 0;
};

/// The home screen: the list of picture packages, the browser over the
/// selected package's pictures with its page buttons and labels, and the
/// credits, options and quit buttons. Built once and run modally again and
/// again; each run ends with what the player asked for: kQuit, kCredits,
/// kOptions, or kPlay with the picture in chosenPicture.
///
/// Construction mounts every picture package of the working directory, lists
/// the player's photo folders after them and selects the first entry. Each
/// run first lists photo folders that appeared since and reads the selected
/// photo folder again, so photos added meanwhile show. The definition must provide the controls named
/// below; the page buttons carry the ids kPreviousPageId and kNextPageId,
/// credits and options kCredits and kOptions, and the browser an id that is
/// none of these (nor -1). The quit button gets the id kQuit here.
class RecordBook;
class SavedGameStore;

class MainMenuDlg : public IniBasedDialog, public ItemListener, private zel::Noncopyable {
public:
    static constexpr int kPreviousPageId = 100;
    static constexpr int kNextPageId = 101;
    /// Results of a modal run, which are also the ids of the buttons that end it.
    static constexpr int kQuit = -1;
    static constexpr int kCredits = 10000;
    static constexpr int kOptions = 10001;
    static constexpr int kPlay = 1;

    static const char* const kBrowserName;
    static const char* const kPackageListName;
    static const char* const kPageNumberName;
    /// The label below the browser that names the picture under the pointer.
    static const char* const kPictureCaptionName;
    static const char* const kPageCountName;
    static const char* const kQuitName;
    static const char* const kPreviousPageName;
    static const char* const kNextPageName;
    static const char* const kCreditsName;
    static const char* const kOptionsName;
    static const char* const kRecordName;

    /// Builds the menu's controls with context.
    MainMenuDlg(IniFile* document, const std::string& sectionName, const UIContext& context);

    /// Reads the photo folders and the games in progress again and lets the
    /// browser make thumbnails while the menu runs. See DialogBox::beginModal.
    void beginModal() override;
    /// Pauses the browser; a run that ends with kPlay also releases its
    /// thumbnails, the others leave the menu on view as it is. See
    /// DialogBox::finishModal.
    void finishModal() override;
    /// Shows the page number (from 1) and the page count, shows each page
    /// button only when there is a page to go to, then draws as a dialog,
    /// and the cover over it while there is one.
    void draw(Display& display) override;
    /// Lays cover over the menu (replacing one there); null removes it.
    void setCover(std::unique_ptr<MenuCover> cover);
    bool covered() const { return cover_ != nullptr; }
    /// While covered, the whole menu is drawn again in every frame.
    bool continueModal() override;
    /// A press first takes the cover away; then the menu has it as usual.
    void mousePressed(const MouseEvent& event) override;

    /// The records the thumbnails' ribbons and the record line read; not
    /// owned, null for none.
    void setRecords(const RecordBook* records);
    /// The saved games whose pictures the thumbnails mark "in progress";
    /// not owned, null for none. Read again at the start of every run.
    void setSavedGames(const SavedGameStore* saves);
    /// The record line of a picture: its best time and fewest moves in each
    /// mode it was solved in; empty for none.
    std::string recordText(const std::string& pictureName) const;

    /// A key first takes the cover away. Escape asks to quit, as the Quit
    /// button does; other keys as in any dialog.
    void keyPressed(const KeyEvent& event) override;

    /// Lists the folder of photos at path (the command line's) after the
    /// other entries, named after its last component, and selects it. Its
    /// photos are read again at each run, as a photo folder's are.
    void openFolder(const std::string& path);

    /// The picture the player clicked last; empty before the first.
    const std::string& chosenPicture() const { return chosenPicture_; }

    // ActionListener
    /// The page buttons turn the page; quit, credits and options end the run
    /// with their id; any other source is the browser, whose click ends the
    /// run with kPlay.
    void actionPerformed(const ActionEvent& event) override;

    // ItemListener
    /// Fills the browser with the pictures of the selected package or photo
    /// folder, from its first page.
    void itemStateChanged(const ItemEvent& event) override;

    /// Not owned: controls of the dialog. Null when the definition lacks one
    /// or gives it another class (logged).
    PictureBrowser* browser = nullptr;
    List* packageList = nullptr;
    Label* pageNumberLabel = nullptr;
    Label* pictureCaptionLabel = nullptr;
    Label* pageCountLabel = nullptr;
    /// Optional: the line that shows the records of the picture under the
    /// pointer.
    Label* recordLabel = nullptr;

    /// The selected package's or photo folder's entry; empty for none and
    /// for a folder opened at start, which is not one of the player's.
    std::string selectedEntry() const;
    /// Selects the package or photo folder listed as entry; false, changing
    /// nothing, when none is.
    bool selectEntry(const std::string& entry);

private:
    /// Listens to the named button's actions; a missing one is logged.
    void listenTo(const char* buttonName);
    /// Shows or hides a page button; hiding one that was shown repaints the
    /// whole dialog, since an invisible control leaves its last image
    /// behind.
    void showPageButton(const char* buttonName, bool shown);
    /// A photo folder or the opened folder is selected: its photos are
    /// read from disk.
    bool photoFolderSelected() const;
    /// The picture names of the selected entry: a package's manifest or a
    /// photo folder's photos.
    std::vector<std::string> selectedPictures() const;
    /// Lists new photo folders and, when a photo folder is selected and its
    /// photos changed, fills the browser again, staying on the page when
    /// it still exists; when they did not change, photos whose thumbnail
    /// failed are tried again.
    void refreshPhotoFolders();

    std::string chosenPicture_;
    /// The folder openFolder listed; empty for none.
    std::string openedFolder_;
    std::unique_ptr<MenuCover> cover_;
    const RecordBook* records_ = nullptr;
    const SavedGameStore* saves_ = nullptr;
    /// The pictures with a saved game, as the last run's start found them.
    std::set<std::string> inProgress_;
};
