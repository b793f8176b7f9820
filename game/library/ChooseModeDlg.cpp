/*
 * Lets the player choose how a picture is played: the mode, a difficulty or piece count, and the
 * guide, rotation and hint toggles. The constructor binds the controls, restores the choices of
 * the options file and takes a text snapshot; actionPerformed can write them back when they differ
 * from it. offerResume adds kept games, and from then on the same controls show either the
 * player's own choices or those of a kept game. showingKept_ tells which, and a change of mode
 * passes through selectionChanged and showResume to swap them.
 */
#include "game/library/ChooseModeDlg.h"
#include "game/library/PicturePackages.h"

#include "Core/Assets/TextCatalogue.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "Core/MaintLog.h"
#include "UI/Button.h"
#include "UI/FocusHandler.h"
#include "UI/Canvas.h"
#include "UI/Container.h"
#include "UI/DropDownList.h"
#include "UI/Label.h"
#include "UI/RadioButton.h"
#include "UI/UISystem.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"
#include "game/library/CropWindow.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/jigsaw/JigsawCut.h"

#include "game/puzzle/PlaceGrid.h"

#include <cstdlib>
#include <utility>

const char* const ChooseModeDlg::kModeGroupName = "Mode";
const char* const ChooseModeDlg::kDifficultyGroupName = "Difficulty";
const char* const ChooseModeDlg::kPlayName = "btn_Preview_Play";
const char* const ChooseModeDlg::kResumeName = "btn_Preview_Resume";
const char* const ChooseModeDlg::kStartAgainText = "Start again";
const char* const ChooseModeDlg::kBackName = "btn_Preview_Back";
const char* const ChooseModeDlg::kPictureCanvasName = "cvs_Preview_Picture";
const char* const ChooseModeDlg::kPictureNameLabelName = "lbl_Preview_PictureName";
const char* const ChooseModeDlg::kChoicesSection = "Preview";
const char* const ChooseModeDlg::kPiecesName = "lst_Preview_Pieces";
const char* const ChooseModeDlg::kCropName = "cus_Preview_Crop";
const char* const ChooseModeDlg::kCropHintName = "lbl_Preview_CropHint";

namespace {

const char* const kModeKey = "Mode";
const char* const kDifficultyKey = "Difficulty";
const char* const kPlaceDifficultyKey = "PlaceDifficulty";
/// Read while the player has no options file, so that the first choices
/// kept leave the shipped options as they were.
const char* const kDefaultOptionsFileName = "options-default.ini";
const char* const kPiecesKey = "Pieces";
const char* const kGuideKey = "Guide";
const char* const kRotateKey = "Rotate";
const char* const kHintKey = "Hint";
const char* const kOn = "1";
const char* const kOff = "0";

} // namespace

ChooseModeDlg::ChooseModeDlg(IniFile* document, const std::string& section, Picture* chosen,
                             const UIContext& context)
    : IniBasedDialog(document, section, context), picture(chosen)
{
    playButton = dynamic_cast<Button*>(findChildByName(kPlayName));
    if (playButton)
        playText_ = playButton->getText();
    resumeButton = dynamic_cast<Button*>(findChildByName(kResumeName));
    if (resumeButton) {
        resumeButton->addActionListener(this);
        resumeButton->visible = false;
        resumeButton->enabled = false;
    }
    for (const char* buttonName : {kPlayName, kBackName})
        if (auto* button = control<Button>(buttonName, Presence::Optional))
            button->addActionListener(this);

    modeGroup = RadioButtonGroup::get(kModeGroupName);
    modeGroup->addListener(this);
    difficultyGroup = RadioButtonGroup::get(kDifficultyGroupName);
    difficultyGroup->addListener(this);

    for (int level = 0; level < kDifficultyLevels; ++level)
        difficultyButtons[level] = findById<RadioButton>(kFirstDifficultyId + level);
    guideToggle = findById<ToggleButton>(kGuideId);
    rotateToggle = findById<ToggleButton>(kRotateId);
    hintToggle = findById<ToggleButton>(kHintId);

    piecesList = control<DropDownList>(kPiecesName, Presence::Optional);
    if (piecesList) {
        for (int count : JigsawCut::kCounts)
            piecesList->addItem(count, intToString(count));
        piecesList->setSelected(0);
    }

    pictureNameLabel = control<Label>(kPictureNameLabelName, Presence::Required, "label");
    if (pictureNameLabel && picture)
        pictureNameLabel->setText(pictureDisplayName(picture->name()));

    // Starting levels for a player without stored ones: place mode takes the default grid size,
    // swap mode the level the dialog came up with. Both are set before restoreChoices, which
    // overwrites just the slots it finds a usable value for.
    ownLevels_[0] = PlaceGrid::kDefaultSize;
    ownLevels_[1] = difficulty();
    restoreChoices();
    levelsMode_ = mode();
    if (levelSlot(levelsMode_) >= 0)
        selectLevel(ownLevels_[levelSlot(levelsMode_)]);
    // Taken after the restored level is on the buttons, so that a dialog the player leaves
    // untouched yields the same text in saveChoices.
    choicesAtStart_ = choicesText();
    applyMode(modeGroup->selectedId());

    auto* canvas = control<Canvas>(kPictureCanvasName, Presence::Optional);
    if (canvas && picture && canvas->parent &&
        CropWindow::offeredFor(picture->photoWidth(), picture->photoHeight(), Picture::kWidth, Picture::kHeight)) {
        // Built before the canvas's width and height are zeroed below, so that it gets the full
        // rectangle. The dialog owns it; the parent receives a plain pointer.
        cropWindow = std::make_unique<CropWindow>(context, canvas->rect, picture->resourceName(),
                                                  picture->photoWidth(), picture->photoHeight(), Picture::kWidth,
                                                  Picture::kHeight, picture->crop());
        cropWindow->name = kCropName;
        canvas->parent->addChild(cropWindow.get());
        // The chooser takes the canvas's place: the empty canvas would be
        // found first under the pointer.
        canvas->rect.w = 0;
        canvas->rect.h = 0;
    } else if (canvas && picture) {
        canvas->setTexture(picture->texture());
    }
    if (auto* cropHint = control<Label>(kCropHintName, Presence::Optional))
        cropHint->visible = cropWindow != nullptr;
}

ChooseModeDlg::~ChooseModeDlg()
{
    // The parent's child list must let go of the crop window first: cropWindow deletes it after
    // this body, before the base class is destroyed.
    if (cropWindow && cropWindow->parent)
        cropWindow->parent->removeChild(cropWindow.get());
    RadioButtonGroup::remove(kModeGroupName);
    RadioButtonGroup::remove(kDifficultyGroupName);
}

template <class T>
T* ChooseModeDlg::findById(int controlId)
{
    auto* found = dynamic_cast<T*>(findChildById(controlId));
    if (!found)
        maintLog(Error, "%s - no control of the expected class with the id %d", sectionName.c_str(), controlId);
    return found;
}

int ChooseModeDlg::mode() const
{
    return modeGroup->selectedId();
}

// The level is the button id's distance from kFirstDifficultyId, so kFirstDifficultyId + 1 gives
// 1. An id outside the range counts as level 0, which keeps the result a valid index into
// difficultyButtons.
int ChooseModeDlg::difficulty() const
{
    const int level = difficultyGroup->selectedId() - kFirstDifficultyId;
    return level >= 0 && level < kDifficultyLevels ? level : 0;
}

bool ChooseModeDlg::guide() const
{
    return guideToggle && guideToggle->checked;
}

bool ChooseModeDlg::rotation() const
{
    return rotateToggle && rotateToggle->checked;
}

bool ChooseModeDlg::hint() const
{
    return hintToggle && hintToggle->checked;
}

int ChooseModeDlg::pieceCount() const
{
    if (!piecesList || !piecesList->hasSelection())
        return JigsawCut::kCounts[0];
    return piecesList->items[static_cast<std::size_t>(piecesList->selected)].data;
}

void ChooseModeDlg::selectCount(int count)
{
    if (!piecesList)
        return;
    for (std::size_t n = 0; n < piecesList->items.size(); ++n)
        if (piecesList->items[n].data == count)
            piecesList->setSelected(static_cast<int>(n));
}

// A negative id closes the dialog without saving. Nothing is saved either while a kept game is
// shown, since the controls then hold that game's choices and would overwrite the player's own.
void ChooseModeDlg::actionPerformed(const ActionEvent& event)
{
    if (event.id >= 0 && !showingKept_)
        saveChoices();
    endModal(event.id);
}

RadioButton* ChooseModeDlg::buttonOf(RadioButtonGroup* group, int buttonId)
{
    for (RadioButton* button : group->buttons)
        if (button->id == buttonId)
            return button;
    return nullptr;
}

// Without an options file the controls stay as the dialog's section set them. Each stored value is
// checked on its own, so a missing or unusable one leaves just its own choice unchanged.
void ChooseModeDlg::restoreChoices()
{
    IniFile options(FileLayout::current().optionsFile());
    if (!fileExists(options.fileName()))
        return;
    options.load();
    IniSection& kept = options.section(kChoicesSection);
    const std::string& modeValue = kept.value(kModeKey);
    if (RadioButton* button = modeValue.empty() ? nullptr : buttonOf(modeGroup, std::atoi(modeValue.c_str())))
        modeGroup->select(button);
    // Levels are stored as button ids and turned back into levels here. They go into ownLevels_
    // alone; the constructor then selects the one belonging to the restored mode.
    for (auto [slot, key] : {std::pair{0, kPlaceDifficultyKey}, std::pair{1, kDifficultyKey}}) {
        const std::string& value = kept.value(key);
        if (!value.empty() && buttonOf(difficultyGroup, std::atoi(value.c_str())))
            ownLevels_[slot] = std::atoi(value.c_str()) - kFirstDifficultyId;
    }
    if (const std::string& count = kept.value(kPiecesKey); !count.empty())
        selectCount(std::atoi(count.c_str()));
    for (auto [toggle, key] : {std::pair{guideToggle, kGuideKey}, std::pair{rotateToggle, kRotateKey},
                               std::pair{hintToggle, kHintKey}}) {
        const std::string& value = kept.value(key);
        if (toggle && (value == kOn || value == kOff))
            toggle->setChecked(value == kOn);
    }
}

// ownLevels_ can be behind for the mode on screen, as it is updated when that mode is left or the
// choices are saved, so its level is read from the buttons instead. The last three digits are
// guide, rotation and hint: on, off, on gives 101.
std::string ChooseModeDlg::choicesText() const
{
    int levels[2] = {ownLevels_[0], ownLevels_[1]};
    if (levelSlot(mode()) >= 0)
        levels[levelSlot(mode())] = difficulty();
    return intToString(modeGroup->selectedId()) + " " + intToString(levels[0]) + " " + intToString(levels[1]) + " " +
           intToString(pieceCount()) + " " + (guide() ? kOn : kOff) + (rotation() ? kOn : kOff) + (hint() ? kOn : kOff);
}

void ChooseModeDlg::saveChoices()
{
    // Choices the player did not change are already what a preview starts
    // from; nothing is written for them.
    if (choicesText() == choicesAtStart_)
        return;
    const FileLayout& layout = FileLayout::current();
    IniFile options(layout.optionsFile());
    options.setFollowIncludes(false);
    if (fileExists(options.fileName()))
        options.load();
    else
        options.parseFile(kDefaultOptionsFileName);
    if (levelSlot(mode()) >= 0)
        ownLevels_[levelSlot(mode())] = difficulty();
    IniSection& kept = options.section(kChoicesSection);
    kept.value(kModeKey) = intToString(modeGroup->selectedId());
    kept.value(kPlaceDifficultyKey) = intToString(kFirstDifficultyId + ownLevels_[0]);
    kept.value(kDifficultyKey) = intToString(kFirstDifficultyId + ownLevels_[1]);
    // Without the list pieceCount gives its fallback, which must not replace a stored count.
    if (piecesList)
        kept.value(kPiecesKey) = intToString(pieceCount());
    kept.value(kGuideKey) = guide() ? kOn : kOff;
    kept.value(kRotateKey) = rotation() ? kOn : kOff;
    kept.value(kHintKey) = hint() ? kOn : kOff;
    layout.makeFolderFor(options.fileName());
    options.save(options.fileName());
}

// levelsMode_ is the mode whose level the buttons show, so that level is stored before it changes.
// Going from place at level 1 to swap stores 1 in ownLevels_[0]; showResume then selects
// ownLevels_[1], unless a swap game is kept. Leaving jigsaw stores nothing, as its levelSlot is
// -1.
void ChooseModeDlg::selectionChanged(const RadioButtonGroupEvent& event)
{
    if (event.group == modeGroup) {
        // The difficulty the player gave the mode left is kept for it.
        if (!showingKept_ && levelSlot(levelsMode_) >= 0)
            ownLevels_[levelSlot(levelsMode_)] = difficulty();
        levelsMode_ = event.id;
        applyMode(event.id);
        showResume();
    }
}

// A null pointer means no kept game for that mode; the others are copied. The crop window is
// enabled just while no mode has a kept game.
void ChooseModeDlg::offerResume(const KeptChoices* placeMode, const KeptChoices* swapMode,
                                const KeptChoices* jigsawMode)
{
    if (cropWindow) {
        cropWindow->enabled = !placeMode && !swapMode && !jigsawMode;
        cropWindow->setDirty(true);
    }
    const KeptChoices* offers[] = {placeMode, swapMode, jigsawMode};
    for (int slot = 0; slot < 3; ++slot) {
        resumable_[slot] = offers[slot] != nullptr;
        if (offers[slot])
            kept_[slot] = *offers[slot];
    }
    // When the selected mode has no kept game but another has, the first of place, swap and jigsaw
    // that has one is selected. The slots must be filled by now, because the selection reaches
    // showResume through selectionChanged.
    if (!resumable_[modeSlot()] && (placeMode || swapMode || jigsawMode)) {
        const int wanted = placeMode ? kPlaceModeId : swapMode ? kSwapModeId : kJigsawModeId;
        if (auto* radio = dynamic_cast<RadioButton*>(findChildById(wanted)))
            modeGroup->select(radio);
    }
    showResume();
}

ChooseModeDlg::KeptChoices ChooseModeDlg::shownChoices() const
{
    KeptChoices shown;
    shown.difficulty = difficulty();
    shown.pieces = pieceCount();
    shown.guide = guide();
    shown.rotate = rotation();
    shown.hint = hint();
    return shown;
}

void ChooseModeDlg::showChoices(const KeptChoices& choices)
{
    if (choices.difficulty >= 0 && choices.difficulty < kDifficultyLevels && difficultyButtons[choices.difficulty])
        difficultyGroup->select(difficultyButtons[choices.difficulty]);
    selectCount(choices.pieces);
    const struct {
        ToggleButton* toggle;
        bool checked;
    } toggles[] = {{guideToggle, choices.guide}, {rotateToggle, choices.rotate}, {hintToggle, choices.hint}};
    for (const auto& entry : toggles)
        if (entry.toggle)
            entry.toggle->setChecked(entry.checked);
}

// Indexes resumable_ and kept_: place 0, swap 1, jigsaw 2. Unlike levelSlot it gives a valid index
// for an unknown mode too, namely 1.
int ChooseModeDlg::modeSlot() const
{
    return mode() == kPlaceModeId ? 0 : mode() == kJigsawModeId ? 2 : 1;
}

bool ChooseModeDlg::resumeOffered() const
{
    return resumable_[modeSlot()];
}

void ChooseModeDlg::showResume()
{
    const bool offered = resumeOffered();
    if (offered) {
        // The player's choices are set aside only on the way from own to kept. With games kept for
        // place and jigsaw, moving between the two leaves ownChoices_ alone, and moving on to swap
        // brings it back.
        if (!showingKept_)
            ownChoices_ = shownChoices();
        showChoices(kept_[modeSlot()]);
        showingKept_ = true;
    } else if (showingKept_) {
        showChoices(ownChoices_);
        showingKept_ = false;
    }
    if (offered) {
        // A kept game's choices can be looked at but not changed; the mode buttons are not locked,
        // so that another mode can be reached.
        for (RadioButton* button : difficultyButtons)
            setEnabled(button, false);
        for (UIThing* control : std::initializer_list<UIThing*>{guideToggle, rotateToggle, hintToggle, piecesList})
            setEnabled(control, false);
    } else {
        // ownChoices_ may carry the level of a different mode, so the level kept for this one is
        // selected after it.
        if (levelSlot(mode()) >= 0 && levelsMode_ == mode())
            selectLevel(ownLevels_[levelSlot(mode())]);
        // applyMode covers the difficulty, guide and pieces controls; these two have to be
        // released here after a kept game locked them.
        setEnabled(rotateToggle, true);
        setEnabled(hintToggle, true);
        applyMode(mode());
    }
    if (resumeButton) {
        resumeButton->visible = offered;
        resumeButton->enabled = offered;
    }
    if (playButton)
        playButton->setText(offered ? messageOf(context().assets, "StartAgain", kStartAgainText) : playText_);
    // A control that goes away leaves its image behind unless all repaints.
    setDirty(true);
}

// The mode is selected first, since selectionChanged may then put that mode's own level on the
// buttons and would undo a difficulty set earlier.
void ChooseModeDlg::applyChoices(bool placeMode, int difficulty, bool rotatable, bool guide,
                                 bool hintImage)
{
    if (auto* radio = dynamic_cast<RadioButton*>(findChildById(placeMode ? kPlaceModeId : kSwapModeId)))
        modeGroup->select(radio);
    if (difficulty >= 0 && difficulty < kDifficultyLevels && difficultyButtons[difficulty])
        difficultyGroup->select(difficultyButtons[difficulty]);
    const struct {
        ToggleButton* toggle;
        bool checked;
    } toggles[] = {{rotateToggle, rotatable}, {guideToggle, guide}, {hintToggle, hintImage}};
    for (const auto& entry : toggles)
        if (entry.toggle)
            entry.toggle->setChecked(entry.checked);
}

void ChooseModeDlg::applyJigsawChoices(int count, bool rotatable, bool guide, bool hintImage)
{
    if (auto* radio = dynamic_cast<RadioButton*>(findChildById(kJigsawModeId)))
        modeGroup->select(radio);
    selectCount(count);
    const struct {
        ToggleButton* toggle;
        bool checked;
    } toggles[] = {{rotateToggle, rotatable}, {guideToggle, guide}, {hintToggle, hintImage}};
    for (const auto& entry : toggles)
        if (entry.toggle)
            entry.toggle->setChecked(entry.checked);
}

// Enter resumes the kept game unless a button has the focus; then the key goes to the base class
// like every other. endModal is called directly, and no choices are lost by it, since
// actionPerformed saves none while a kept game is shown.
void ChooseModeDlg::keyPressed(const KeyEvent& event)
{
    const bool enter = event.key == SDLK_RETURN || event.key == SDLK_KP_ENTER;
    if (enter && keyShortcuts && resumeOffered()) {
        const UISystem* ui = context().ui;
        const UIThing* focused = ui ? ui->focusHandler.focusedWidget() : nullptr;
        if (!FocusHandler::isButton(focused)) {
            endModal(kResumeId);
            return;
        }
    }
    IniBasedDialog::keyPressed(event);
}

// Accepts null for controls the dialog does not have. A caption is a Label under the same parent
// whose forName is the control's name.
void ChooseModeDlg::setEnabled(UIThing* control, bool enabled)
{
    if (!control)
        return;
    control->setDirty(true);
    control->enabled = enabled;
    // The caption of the control is dimmed with it.
    if (!control->parent)
        return;
    for (UIThing* sibling : control->parent->children)
        if (auto* caption = dynamic_cast<Label*>(sibling))
            if (caption->forName == control->name) {
                caption->setDirty(true);
                caption->enabled = enabled;
            }
}

// Difficulty applies to place and swap, the guide to place and jigsaw, the piece list to jigsaw
// alone. Swap thus leaves the difficulty buttons on and turns guide and list off. An unknown id
// changes nothing.
void ChooseModeDlg::applyMode(int modeId)
{
    if (modeId != kPlaceModeId && modeId != kSwapModeId && modeId != kJigsawModeId)
        return;
    const bool swap = modeId == kSwapModeId;
    for (RadioButton* button : difficultyButtons)
        setEnabled(button, modeId != kJigsawModeId);
    setEnabled(guideToggle, !swap);
    setEnabled(piecesList, modeId == kJigsawModeId);
}

// Index into ownLevels_; -1 for jigsaw and unknown modes, which have no level there, so callers
// test it before indexing.
int ChooseModeDlg::levelSlot(int modeId)
{
    return modeId == kPlaceModeId ? 0 : modeId == kSwapModeId ? 1 : -1;
}

void ChooseModeDlg::selectLevel(int level)
{
    if (level >= 0 && level < kDifficultyLevels && difficultyButtons[level] && difficulty() != level)
        difficultyGroup->select(difficultyButtons[level]);
}
