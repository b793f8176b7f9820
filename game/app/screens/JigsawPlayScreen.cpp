/*
 * Runs one jigsaw game from the preview's choices to its result. enter builds the dialog and
 * resumes or deals the game, activated and frame pop the screen once over() holds, and leave sorts
 * the outcome: a solved game goes to the records, any other to the saved games, and then the
 * completion is called. enter must come first, since over() uses the dialog unchecked.
 */
#include "game/app/screens/JigsawPlayScreen.h"

#include "Core/Assets/TextCatalogue.h"
#include "Core/MaintLog.h"
#include "UI/ScreenStack.h"
#include "game/app/screens/FinishedScreen.h"
#include "game/app/screens/FlowContext.h"
#include "UI/Label.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/PicturePackages.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/puzzle/jigsaw/JigsawGameDialog.h"
#include "game/records/GameFinish.h"
#include "game/records/RecordBook.h"
#include "game/records/SavedGameStore.h"

#include <random>
#include <utility>

const char* const JigsawPlayScreen::kSection = "dlg_JigsawPlay";

namespace {

const char* const kWellNameName = "lbl_JigsawPlay_WellName";

const char* const kGameStartedMessage = "playing a jigsaw of %d pieces: %s";
const char* const kResumeFailedMessage = "%s - the saved jigsaw does not fit; a new one is cut";

} // namespace

JigsawPlayScreen::JigsawPlayScreen(FlowContext& flow, const std::string& pictureName, Picture& picture,
                                   ChooseModeDlg& preview, const SavedGame* resumed, PlayScreen::Completion done)
    : flow_(flow), pictureName_(pictureName), picture_(picture), preview_(preview), resumed_(resumed),
      done_(std::move(done))
{
}

JigsawPlayScreen::~JigsawPlayScreen() = default;

void JigsawPlayScreen::enter(ScreenStack&)
{
    JigsawGameDialog::Choices choices;
    choices.count = preview_.pieceCount();
    choices.turning = preview_.rotation();
    choices.guide = preview_.guide();
    choices.hintImage = preview_.hint();
    dialog_ = std::make_unique<JigsawGameDialog>(flow_.dialogs.get(), kSection, choices, picture_, flow_.services);
    dialog_->quitConfirmation = flow_.leaveGameConfirmation.get();
    // resume is tried only with a saved game, and when it refuses the game falls back to a new
    // deal with the same choices. The random seed gives each new deal a cut of its own.
    if (!resumed_ || !dialog_->resume(*resumed_)) {
        if (resumed_)
            maintLog(Warning, kResumeFailedMessage, pictureName_.c_str());
        dialog_->deal(std::random_device()());
    }
    // The saved game need only live while the screen enters, so the pointer is not kept beyond
    // this point.
    resumed_ = nullptr;
    // Without the hint image its well names the picture; the info panel
    // counts the joins.
    if (auto* wellName = dialog_->control<Label>(kWellNameName, IniBasedDialog::Presence::Optional)) {
        // A missing hint canvas counts like a hidden one: in both cases the name is shown.
        const UIThing* hint = dialog_->findChildByName(JigsawGameDialog::kHintCanvasName);
        wellName->visible = !hint || !hint->visible;
        wellName->setText(pictureDisplayName(picture_.name()));
    }
    dialog_->show();
    maintLog(Inform, kGameStartedMessage, dialog_->board()->pieceCount(), picture_.name().c_str());
}

bool JigsawPlayScreen::over() const
{
    // A requested stop ends the screen too, so leave can still keep an unfinished game.
    return dialog_->isFinished() || dialog_->quitRequested() || FlowContext::stopping();
}

void JigsawPlayScreen::activated(ScreenStack& stack)
{
    if (over())
        stack.pop(this);
}

void JigsawPlayScreen::frame(ScreenStack& stack)
{
    if (over())
        stack.pop(this);
}

void JigsawPlayScreen::recordResult()
{
    // The record is made from the same snapshot that names the saved game to drop, so both carry
    // the same picture and mode.
    const SavedGame solved = dialog_->keep(pictureName_);
    flow_.recordSolvedGame(solved, GameFinish::recordOf(solved, RecordBook::today()));
}

void JigsawPlayScreen::leave(ScreenStack&)
{
    // Without a dialog there is no game to keep, and the completion is not called.
    if (!dialog_)
        return;
    dialog_->hide();
    FinishedGame finished;
    const bool solved = dialog_->isFinished();
    if (solved) {
        // Comes before the completion, so the records are already on the finished dialog when the
        // next step is chosen.
        recordResult();
        finished.timeText = dialog_->timeText();
        finished.moves = dialog_->board()->moves();
        finished.hintHalves = dialog_->board()->hintHalves();
    } else {
        // Called for each unfinished game; keepGame itself passes over one without a move or a
        // hint.
        flow_.keepGame(dialog_->keep(pictureName_));
    }
    // finished is a local, so the completion must copy what it needs before it returns; null tells
    // it that the game was not solved.
    if (done_)
        done_(solved ? &finished : nullptr);
}
