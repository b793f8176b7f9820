#pragma once

#include "Core/Noncopyable.h"
#include "UI/IniBasedDialog.h"
#include "UI/RadioButtonGroupListener.h"

#include <memory>
#include <string>

class CropWindow;
class IniFile;
class Label;
class Picture;
class RadioButton;
class RadioButtonGroup;
class Button;
class DropDownList;
class ToggleButton;

/// The preview of a chosen picture: the picture, its name, and the player's
/// choices for the game: the mode (radio group "Mode": kPlaceModeId,
/// kSwapModeId or kJigsawModeId), the difficulty (radio group "Difficulty",
/// ids 300 to 302: the swap difficulty, or in place mode the grid's size,
/// 12, 48 or 108 squares, see PlaceGrid), the jigsaw's piece count (the drop-down
/// list kPiecesName, when the definition has one), the guide picture (toggle
/// 200, place and jigsaw mode), turning pieces (toggle 400) and the hint
/// image (toggle 500). Each mode disables the controls it does not use. The
/// play and back buttons
/// end the modal run with their ids: at least 0 to play, negative to go
/// back. The definition decides what starts checked.
///
/// Each of place and swap mode has a difficulty of its own: choosing a mode
/// shows the one last chosen for it, at first the definition's checked
/// button for swap mode and 48 squares for place mode.
///
/// The choices of the last game started from a preview are kept in the
/// player's options file (FileLayout::optionsFile; section "Preview":
/// "Mode", "Difficulty" (swap mode's), "PlaceDifficulty", "Pieces", "Guide",
/// "Rotate", "Hint"), over the shipped defaults while the player has no
/// options file of their own, and chosen again by
/// every later preview, in this run and the next. Playing with the choices
/// a preview started with writes nothing.
///
/// The dialog stays alive through the game, whose play screen reads the
/// choices. The two radio groups are process-wide and are removed with the
/// dialog, so the next preview starts from the definition again; only one
/// preview may exist at a time. The controls with the ids 200, 300 to 302,
/// 400 and 500 and the name label must exist in the definition.
class ChooseModeDlg : public IniBasedDialog, public RadioButtonGroupListener, private zel::Noncopyable {
public:
    static constexpr int kPlaceModeId = 100;
    static constexpr int kSwapModeId = 101;
    static constexpr int kJigsawModeId = 102;
    static constexpr int kGuideId = 200;
    static constexpr int kFirstDifficultyId = 300;
    static constexpr int kDifficultyLevels = 3;
    static constexpr int kRotateId = 400;
    static constexpr int kHintId = 500;

    static const char* const kModeGroupName;
    static const char* const kDifficultyGroupName;
    static const char* const kPlayName;
    static const char* const kResumeName;
    /// The text Play shows while Resume is offered.
    static const char* const kStartAgainText;
    /// The result of Resume.
    static constexpr int kResumeId = 2;
    static const char* const kBackName;
    static const char* const kPictureCanvasName;
    static const char* const kPictureNameLabelName;
    static const char* const kPiecesName;
    static const char* const kChoicesSection;
    /// The name of the crop chooser, laid over the picture canvas for a
    /// photo whose shape is far from the board's (CropWindow::offeredFor).
    static const char* const kCropName;
    /// The label that tells how to use the chooser; hidden without it.
    static const char* const kCropHintName;

    /// Builds the dialog, shows the picture (not owned; it must outlive the
    /// dialog) and its name, and enables the controls for the mode the
    /// definition checks. The controls are built with context.
    ChooseModeDlg(IniFile* document, const std::string& sectionName, Picture* picture, const UIContext& context);
    /// Removes the "Mode" and "Difficulty" groups, then the controls go with
    /// the dialog.
    ~ChooseModeDlg() override;

    /// The checked mode's id; -1 when none is checked.
    int mode() const;
    /// The checked difficulty from 0 to 2; 0 when no difficulty button is
    /// checked.
    int difficulty() const;
    bool guide() const;
    bool rotation() const;
    bool hint() const;
    /// The jigsaw's chosen piece count, one of JigsawCut::kCounts.
    int pieceCount() const;

    /// What a game in progress was played with.
    struct KeptChoices {
        /// 0 to 2.
        int difficulty = 0;
        /// The jigsaw's piece count.
        int pieces = 0;
        bool guide = false;
        bool rotate = false;
        bool hint = false;
    };

    /// Offers Resume for each mode with a game in progress (a non-null
    /// choices): while such a mode is chosen, Resume is shown, Play reads
    /// "Start again", and the difficulty, the piece count and the three
    /// toggles show that game's choices and are disabled; choosing a mode
    /// without one gives back the player's own choices. A mode with a game in
    /// progress is chosen when the chosen one has none.
    void offerResume(const KeptChoices* placeMode, const KeptChoices* swapMode,
                     const KeptChoices* jigsawMode = nullptr);
    bool resumeOffered() const;
    /// Chooses what the saved game was played with.
    void applyChoices(bool placeMode, int difficulty, bool rotatable, bool guide, bool hintImage);
    /// Chooses what a saved jigsaw game was played with.
    void applyJigsawChoices(int pieceCount, bool rotatable, bool guide, bool hintImage);
    /// With Resume offered, Enter resumes unless a button has the focus;
    /// otherwise as any dialog.
    void keyPressed(const KeyEvent& event) override;

    // ActionListener
    /// Ends the modal run with the id of the button that sent the action;
    /// an id of 0 or more, which plays, first keeps the choices in the
    /// options file unless they are a kept game's.
    void actionPerformed(const ActionEvent& event) override;

    // RadioButtonGroupListener
    /// A new mode enables and disables the controls it concerns; other
    /// groups are ignored.
    void selectionChanged(const RadioButtonGroupEvent& event) override;

    Picture* picture = nullptr;
    RadioButton* difficultyButtons[kDifficultyLevels] = {};
    ToggleButton* guideToggle = nullptr;
    ToggleButton* rotateToggle = nullptr;
    ToggleButton* hintToggle = nullptr;
    RadioButtonGroup* modeGroup = nullptr;
    RadioButtonGroup* difficultyGroup = nullptr;
    Label* pictureNameLabel = nullptr;
    Button* playButton = nullptr;
    Button* resumeButton = nullptr;
    /// Null when the definition offers no piece count.
    DropDownList* piecesList = nullptr;
    /// The part of the photo kept, chosen over the picture canvas; null for
    /// a picture of about the board's shape. Disabled while a game in
    /// progress is offered: its picture is cut as it was.
    std::unique_ptr<CropWindow> cropWindow;

private:
    /// Place mode disables the piece count, swap mode the guide toggle and
    /// the piece count, jigsaw mode the difficulty buttons; any other id
    /// changes nothing.
    void applyMode(int modeId);
    /// The slot of ownLevels_ for a mode id: 0 place, 1 swap, -1 other.
    static int levelSlot(int modeId);
    /// Checks the difficulty button of level, when it exists.
    void selectLevel(int level);
    static void setEnabled(UIThing* control, bool enabled);
    /// Shows Resume and renames Play as the chosen mode asks.
    void showResume();

    /// The slot of resumable_ for the chosen mode.
    int modeSlot() const;
    void selectCount(int count);
    bool resumable_[3] = {false, false, false};
    KeptChoices kept_[3];
    /// The controls show a kept game's choices; the player's own are in
    /// ownChoices_ meanwhile.
    bool showingKept_ = false;
    KeptChoices ownChoices_;
    KeptChoices shownChoices() const;
    void showChoices(const KeptChoices& choices);
    std::string playText_;
    /// Checks again what the options file kept; values that name no button
    /// of the group are ignored.
    void restoreChoices();
    /// Writes the choices to the options file when they differ from the
    /// ones the preview started with.
    void saveChoices();
    /// The choices in one line, to tell whether the player changed them.
    std::string choicesText() const;
    std::string choicesAtStart_;
    /// The player's own difficulty level of place and swap mode.
    int ownLevels_[2] = {1, 0};
    /// The mode whose difficulty the buttons show.
    int levelsMode_ = 0;
    /// The radio button of group with that id, or null.
    static RadioButton* buttonOf(RadioButtonGroup* group, int buttonId);
    /// The control of that id when it has the class T, else null with an
    /// Error line.
    template <class T>
    T* findById(int controlId);
};
