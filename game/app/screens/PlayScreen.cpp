/*
 * Runs one game from its start to its result. enter builds the dialog and fills it from a saved
 * game or the picture, then activated and frame both test over() and pop the screen when it holds.
 * leave sorts the outcome: a solved game goes to the records, any other to the saved games, and
 * the completion learns which by a pointer or null. The choices come from the borrowed preview,
 * which stays with its owner.
 */
#include "game/app/screens/PlayScreen.h"

#include "Core/Assets/TextCatalogue.h"
#include "Core/MaintLog.h"
#include "UI/ScreenStack.h"
#include "game/app/screens/FinishedScreen.h"
#include "game/app/screens/FlowContext.h"
#include "UI/Label.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/PicturePackages.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/LayoutPuzzle.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"
#include "game/puzzle/Picture.h"
#include "game/records/GameFinish.h"
#include "game/records/RecordBook.h"
#include "game/records/SavedGameStore.h"

#include <boost/format.hpp>

#include <utility>

namespace {

const char* const kPlayScreenSection = "dlg_PlayScreen";
const char* const kGameStartedMessage = "playing: ";
const char* const kResumeFailedMessage = "%s - the saved game does not fit the board; a new game is dealt";
const char* const kWellNameName = "lbl_PlayScreen_WellName";
const char* const kWellProgressName = "lbl_PlayScreen_WellProgress";
const char* const kProgressFormat = "%d of %d in place";

/// Pieces at home and upright, and all pieces, of the board.
std::pair<int, int> progressOf(const Layout& board)
{
    int home = 0;
    int all = 0;
    // Pieces are reached through the two layouts known here; another kind of board leaves both
    // counts at 0.
    if (const auto* place = dynamic_cast<const LayoutPuzzle*>(&board)) {
        for (const SavedGame::PieceSpot& spot : place->pieceSpots()) {
            ++all;
            // The comparison adds 1 or 0. A piece whose home is column 3, row 2 and which lies
            // there turned raises all but not home, as does one off the board.
            home += spot.bucket == SavedGame::kOnBoard && spot.column == spot.homeColumn &&
                    spot.row == spot.homeRow && spot.rotation == 0;
        }
    } else if (const auto* swap = dynamic_cast<const LayoutSwapper2*>(&board)) {
        for (const Sector* sector : swap->sectors()) {
            ++all;
            // In swap mode a place and a home are single indexes, so piece 5 counts only in sector
            // 5 and unturned.
            home += sector->piece()->homeIndex() == sector->index() && sector->piece()->rotation() == 0;
        }
    }
    return {home, all};
}

} // namespace

PlayScreen::PlayScreen(FlowContext& flow, const std::string& pictureName, Picture& picture,
                       ChooseModeDlg& preview, const SavedGame* resumed, Completion done)
    : flow_(flow), pictureName_(pictureName), picture_(picture), preview_(preview), resumed_(resumed),
      done_(std::move(done))
{
}

PlayScreen::~PlayScreen() = default;

void PlayScreen::enter(ScreenStack&)
{
    playScreen_ = std::make_unique<GameDialog>(flow_.dialogs.get(), kPlayScreenSection, &preview_, flow_.services);
    playScreen_->quitConfirmation = flow_.leaveGameConfirmation.get();
    playScreen_->watchWindow(flow_.game);
    if (!resumed_ || !playScreen_->resume(&picture_, *resumed_)) {
        if (resumed_)
            maintLog(Warning, kResumeFailedMessage, pictureName_.c_str());
        else
            playScreen_->setPicture(&picture_);
    }
    // The saved game belongs to the caller and is needed only while entering, so the pointer is
    // not kept.
    resumed_ = nullptr;
    // Without the hint image its well names the picture and tells how much
    // of it is done.
    const UIThing* hint = playScreen_->findChildByName(GameDialog::kHintCanvasName);
    // A hint canvas that is missing and one that is hidden both leave the well free for the
    // labels.
    const bool wellFree = !hint || !hint->visible;
    wellName_ = playScreen_->control<Label>(kWellNameName, IniBasedDialog::Presence::Optional);
    wellProgress_ = playScreen_->control<Label>(kWellProgressName, IniBasedDialog::Presence::Optional);
    // Both labels are optional in the dialog's section, so either may be null.
    for (Label* label : {wellName_, wellProgress_})
        if (label)
            label->visible = wellFree;
    // With the hint image on show the pointers go back to null, which also makes showProgress
    // return at once on each frame.
    if (!wellFree)
        wellName_ = wellProgress_ = nullptr;
    if (wellName_)
        wellName_->setText(pictureDisplayName(picture_.name()));
    // Called before show, so the count is already there when the dialog appears.
    showProgress();
    playScreen_->show();
    maintLog(Inform, kGameStartedMessage + picture_.name());
}

bool PlayScreen::over() const
{
    // Of these three endings leave treats only the first as solved; after a confirmed quit or a
    // stop on an unfinished board the game is kept.
    return playScreen_->isFinished() || playScreen_->quitRequested() || FlowContext::stopping();
}

void PlayScreen::activated(ScreenStack& stack)
{
    // Tested here as well as in frame, so a screen that comes on top already over does not wait
    // for another frame.
    if (over())
        stack.pop(this);
}

void PlayScreen::showProgress()
{
    if (!wellProgress_ || !playScreen_->board())
        return;
    const auto [home, all] = progressOf(*playScreen_->board());
    const std::string text = (boost::format(kProgressFormat) % home % all).str();
    // frame calls this continually, so the label is touched only when the count has changed.
    if (wellProgress_->getText() != text)
        wellProgress_->setText(text);
}

void PlayScreen::frame(ScreenStack& stack)
{
    showProgress();
    if (over())
        stack.pop(this);
}

void PlayScreen::recordResult()
{
    // The record is derived from this snapshot, then its seconds are replaced by the time the
    // dialog measured.
    const SavedGame solved = playScreen_->keep(pictureName_);
    GameRecord result = GameFinish::recordOf(solved, RecordBook::today());
    result.seconds = playScreen_->elapsedSeconds();
    flow_.recordSolvedGame(solved, result);
}

void PlayScreen::leave(ScreenStack&)
{
    // Without a dialog there is no game to keep, and the completion is not called either.
    if (!playScreen_)
        return;
    playScreen_->hide();
    FinishedGame finished;
    const bool solved = playScreen_->isFinished();
    if (solved) {
        // Recorded before the completion runs, since that is where PreviewScreen pushes the
        // finished screen.
        recordResult();
        finished.timeText = playScreen_->timeText();
        finished.moves = playScreen_->board()->moves();
        finished.hintHalves = playScreen_->board()->hintHalves();
    } else {
        flow_.keepGame(playScreen_->keep(pictureName_));
    }
    // finished is a local, so the pointer is good only during the call.
    if (done_)
        done_(solved ? &finished : nullptr);
}
