/*
 * Leads one picture from its preview through the game and out again. The screen stays on the stack
 * beneath what it pushes, and each step goes on in the completion of the one before: enter runs
 * the preview, chosen resumes, starts or asks, play opens the game and played ends the visit.
 * Picture, preview and saved games are members because the screens above borrow them. Going back
 * from a question or the rules runs the same preview object again.
 */
#include "game/app/screens/PreviewScreen.h"

#include "Core/Loop/ZK_Game.h"
#include "Core/MaintLog.h"
#include "UI/DialogScreen.h"
#include "UI/IniBasedDialog.h"
#include "UI/ScreenStack.h"
#include "game/app/screens/CannotOpenScreen.h"
#include "game/app/screens/FinishedScreen.h"
#include "game/app/screens/FlowContext.h"
#include "game/app/screens/JigsawPlayScreen.h"
#include "game/app/screens/PlayScreen.h"
#include "game/app/screens/RulesScreen.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/CropStore.h"
#include "game/library/CropWindow.h"
#include "game/puzzle/Picture.h"
#include "game/records/SavedGameStore.h"

namespace {

const char* const kPreviewSection = "dlg_Preview";
const char* const kStartAgainSection = "dlg_StartAgain";
const int kStartAgainYes = 1;
const char* const kChosenPictureMessage = "picture is: ";
const char* const kBadPictureMessage = "The picture %s could not be prepared: %s";
// Indexed by slot, so the order must agree with slotOf and with the arguments of offerResume.
const SavedGame::Mode kSlotModes[] = {SavedGame::Mode::Place, SavedGame::Mode::Swap, SavedGame::Mode::Jigsaw};

int slotOf(int modeId)
{
    // A mode that is neither place nor jigsaw falls into the swap slot, 1.
    return modeId == ChooseModeDlg::kPlaceModeId ? 0 : modeId == ChooseModeDlg::kJigsawModeId ? 2 : 1;
}

} // namespace

PreviewScreen::PreviewScreen(FlowContext& flow, const std::string& pictureName)
    : flow_(flow), pictureName_(pictureName)
{
}

PreviewScreen::~PreviewScreen()
{
    // The preview reads the picture until it goes.
    preview_.reset();
    picture_.reset();
}

void PreviewScreen::enter(ScreenStack& stack)
{
    maintLog(Inform, kChosenPictureMessage + pictureName_);
    // A picture that cannot be prepared is reported as a thrown std::string; an exception of
    // another type is not caught here.
    try {
        picture_ = std::make_unique<Picture>(*flow_.game->display, pictureName_, rememberedCrop());
    } catch (const std::string& reason) {
        maintLog(Error, kBadPictureMessage, pictureName_.c_str(), reason.c_str());
        // The message replaces this screen, which has no preview to go back to.
        stack.pop(this);
        stack.push(std::make_unique<CannotOpenScreen>(flow_, pictureName_, reason));
        return;
    }
    preview_ = std::make_unique<ChooseModeDlg>(flow_.dialogs.get(), kPreviewSection, picture_.get(), flow_.services);
    // Without a save store the flags stay false, and Resume is not offered for any mode.
    if (flow_.saves)
        for (int slot = 0; slot < kModes; ++slot)
            hasSaved_[slot] = flow_.saves->load(pictureName_, kSlotModes[slot], picture_->fingerprint(), saved_[slot]);
    offerKept();
    runPreview(stack);
}

FitCrop PreviewScreen::rememberedCrop() const
{
    int width = 0, height = 0;
    // An unreadable size gives the default crop; enter still tries the picture and deals with its
    // failure there.
    if (!uprightImageSize(pictureName_, width, height))
        return FitCrop();
    return CropStore(CropStore::defaultPath()).find(pictureName_, width, height, Picture::kWidth, Picture::kHeight);
}

bool PreviewScreen::applyCrop(ScreenStack& stack)
{
    // The preview offered no choice of crop, so the remembered one is left as it is.
    if (!preview_->cropWindow || !preview_->cropWindow->enabled)
        return true;
    const FitCrop chosen = preview_->cropWindow->crop();
    // Stored before the comparison, so a crop the player left unchanged is remembered too.
    CropStore(CropStore::defaultPath()).remember(pictureName_, chosen);
    if (chosen == picture_->crop())
        return true;
    try {
        picture_->recrop(chosen);
    } catch (const std::string& reason) {
        maintLog(Error, kBadPictureMessage, pictureName_.c_str(), reason.c_str());
        // The preview goes before the picture it reads.
        stack.pop(this);
        stack.push(std::make_unique<CannotOpenScreen>(flow_, pictureName_, reason));
        // The screen has already been popped, so chosen must stop here and push nothing more.
        return false;
    }
    return true;
}

void PreviewScreen::offerKept()
{
    ChooseModeDlg::KeptChoices kept[kModes];
    // A null entry means no Resume for that mode. The others point into the local kept, so they
    // hold only until this method returns.
    const ChooseModeDlg::KeptChoices* offers[kModes] = {};
    for (int slot = 0; slot < kModes; ++slot) {
        if (!hasSaved_[slot])
            continue;
        const SavedGame& game = saved_[slot];
        // A place game with placeSize 4 is offered as level 4 whatever its difficulty says; other
        // games give their difficulty.
        const int level = game.placeMode ? game.placeSize : game.difficulty;
        kept[slot] = {level, game.jigsaw.count, game.guide, game.rotatable, game.hintImage};
        offers[slot] = &kept[slot];
    }
    preview_->offerResume(offers[0], offers[1], offers[2]);
}

void PreviewScreen::runPreview(ScreenStack& stack)
{
    // Passed by reference and still owned here, so the choices made in it can be read after the
    // dialog has closed.
    stack.push(std::make_unique<DialogScreen>(*preview_, [this, &stack](int choice) { chosen(stack, choice); }));
}

void PreviewScreen::chosen(ScreenStack& stack, int choice)
{
    // A negative choice is going back. The crop is then remembered for next time but the picture
    // is not cut again, as this screen is leaving; a stop with another choice stores nothing.
    if (choice < 0 || FlowContext::stopping()) {
        if (choice < 0 && preview_->cropWindow && preview_->cropWindow->enabled)
            CropStore(CropStore::defaultPath()).remember(pictureName_, preview_->cropWindow->crop());
        stack.pop(this);
        return;
    }
    // Comes before both resuming and starting anew, so either game gets the picture as it is now
    // cut.
    if (!applyCrop(stack))
        return;
    const int slot = slotOf(preview_->mode());
    if (choice == ChooseModeDlg::kResumeId && hasSaved_[slot]) {
        const SavedGame& resumed = saved_[slot];
        // The game screens take their settings from the preview, so those of the kept game are put
        // into it first and replace what the player had selected there.
        if (resumed.jigsawMode)
            preview_->applyJigsawChoices(resumed.jigsaw.count, resumed.rotatable, resumed.guide, resumed.hintImage);
        else
            preview_->applyChoices(resumed.placeMode, resumed.placeMode ? resumed.placeSize : resumed.difficulty,
                                   resumed.rotatable, resumed.guide, resumed.hintImage);
        play(stack, &resumed);
        return;
    }
    if (!hasSaved_[slot]) {
        startNew(stack);
        return;
    }
    // A new game over a kept one loses it: the player is asked first.
    auto question = std::make_unique<IniBasedDialog>(flow_.dialogs.get(), kStartAgainSection, flow_.services);
    // slot is captured by value, because chosen has returned by the time the answer comes.
    stack.push(std::make_unique<DialogScreen>(std::move(question), [this, &stack, slot](int answer) {
        if (FlowContext::stopping()) {
            stack.pop(this);
            return;
        }
        if (answer != kStartAgainYes) {
            runPreview(stack);
            return;
        }
        // The drop waits for a Yes, so any other answer leaves the kept game intact.
        if (flow_.saves)
            flow_.saves->drop(pictureName_, kSlotModes[slot]);
        // Cleared along with the file; otherwise going back from the rules would offer Resume for
        // a game that was dropped.
        hasSaved_[slot] = false;
        startNew(stack);
    }));
}

void PreviewScreen::startNew(ScreenStack& stack)
{
    // The jigsaw explains itself on its screen's help line.
    if (preview_->mode() == ChooseModeDlg::kJigsawModeId || !RulesScreen::wanted(preview_->mode())) {
        play(stack, nullptr);
        return;
    }
    stack.push(std::make_unique<RulesScreen>(flow_, preview_->mode(), [this, &stack](int result) {
        if (FlowContext::stopping()) {
            stack.pop(this);
        } else if (result == RulesDialog::kBack) {
            // The offers are worked out again, since Start again may have dropped a kept game on
            // the way here.
            offerKept();
            runPreview(stack);
        } else {
            play(stack, nullptr);
        }
    }));
}

void PreviewScreen::play(ScreenStack& stack, const SavedGame* resumed)
{
    // Both screens take the same arguments and report to played, so the rest of the flow need not
    // know the mode.
    if (preview_->mode() == ChooseModeDlg::kJigsawModeId) {
        stack.push(std::make_unique<JigsawPlayScreen>(
            flow_, pictureName_, *picture_, *preview_, resumed,
            [this, &stack](const FinishedGame* finished) { played(stack, finished); }));
        return;
    }
    stack.push(std::make_unique<PlayScreen>(
        flow_, pictureName_, *picture_, *preview_, resumed,
        [this, &stack](const FinishedGame* finished) { played(stack, finished); }));
}

void PreviewScreen::played(ScreenStack& stack, const FinishedGame* finished)
{
    // A game left unfinished has no result to show, so the finished screen is skipped.
    if (!finished || FlowContext::stopping()) {
        stack.pop(this);
        MessageScreen::showUntold(flow_, stack);
        return;
    }
    // This screen waits until the finished screen closes, because that one is given the picture
    // owned here.
    stack.push(std::make_unique<FinishedScreen>(flow_, *picture_, *finished, [this, &stack](int) {
        stack.pop(this);
        MessageScreen::showUntold(flow_, stack);
    }));
}
