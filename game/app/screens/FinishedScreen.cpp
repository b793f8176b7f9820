/*
 * Fills the one finished dialog that the flow keeps and uses again after each solved game.
 * showRecords is static because the records are written onto that dialog while a solved game is
 * being recorded, without a screen object; the constructor adds the picture and the game's own
 * figures. Since the dialog outlives the screen, a value from one game stays on it until the next
 * one overwrites it, and the picture is taken off in afterHide.
 */
#include "game/app/screens/FinishedScreen.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Assets/TextCatalogue.h"
#include "Core/MaintLog.h"
#include "UI/Canvas.h"
#include "UI/IniBasedDialog.h"
#include "UI/Label.h"
#include "game/app/screens/FlowContext.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/Picture.h"

#include <boost/format.hpp>

#include <utility>

namespace {

const char* const kFinishedPictureName = "cvs_Finished_Pic";
const char* const kFinishedTimeName = "lbl_Finished_Time";
const char* const kFinishedMovesName = "lbl_Finished_Moves";
const char* const kFinishedHintsName = "lbl_Finished_Hints";
const char* const kFinishedBestTimeName = "lbl_Finished_BestTime";
const char* const kFinishedBestMovesName = "lbl_Finished_BestMoves";
const char* const kFinishedNewBestName = "lbl_Finished_NewBest";
const char* const kBestTimeFormat = "best %s";
const char* const kBestMovesFormat = "best %s";
/// The game's success sound, for a new best time.
const char* const kNewBestSound = "snd_Solved";

template <class T>
T* finishedControl(FlowContext& flow, const char* name)
{
    // Null without a dialog as well as without the control, so callers need a single check.
    return flow.finished ? flow.finished->control<T>(name) : nullptr;
}

} // namespace

// The base takes the dialog by reference, so flow.finished must be set before this runs;
// FlowContext::open sets it.
FinishedScreen::FinishedScreen(FlowContext& flow, const Picture& picture, const FinishedGame& game,
                               Completion done)
    : DialogScreen(*flow.finished, std::move(done)), flow_(flow)
{
    if (Canvas* shown = finishedControl<Canvas>(flow, kFinishedPictureName))
        shown->setTexture(picture.texture());
    if (Label* time = finishedControl<Label>(flow, kFinishedTimeName))
        time->setText(game.timeText);
    if (Label* moves = finishedControl<Label>(flow, kFinishedMovesName))
        moves->setText(intToString(game.moves));
    if (Label* hints = finishedControl<Label>(flow, kFinishedHintsName))
        hints->setText(Layout::hintsText(game.hintHalves));
}

void FinishedScreen::showRecords(FlowContext& flow, const RecordBook::Best& best, bool newBest)
{
    const AssetManager* assets = flow.services.assets;
    // A best that is not solved sets an empty text instead of leaving the label alone, which
    // clears what an earlier picture wrote there.
    if (Label* bestTime = finishedControl<Label>(flow, kFinishedBestTimeName))
        bestTime->setText(best.solved ? (formatOf(assets, "BestTime", kBestTimeFormat) %
                                         GameDialog::formatTime(best.seconds))
                                            .str()
                                      : std::string());
    if (Label* bestMoves = finishedControl<Label>(flow, kFinishedBestMovesName))
        bestMoves->setText(best.solved ? (formatOf(assets, "BestMoves", kBestMovesFormat) %
                                          RecordBook::movesText(best.moves, assets))
                                             .str()
                                       : std::string());
    if (Label* newBestLabel = finishedControl<Label>(flow, kFinishedNewBestName)) {
        // Set both ways, since an earlier game may have left the label visible.
        newBestLabel->visible = newBest;
        newBestLabel->setDirty(true);
    }
    if (newBest && flow.services.assets)
        flow.services.assets->getSoundEffect(kNewBestSound).play(0);
}

// The canvas belongs to the lasting dialog and the texture to the picture, so 0 is set here lest
// the canvas keep the name of a texture that is gone.
void FinishedScreen::afterHide()
{
    if (Canvas* shown = finishedControl<Canvas>(flow_, kFinishedPictureName))
        shown->setTexture(0);
}
