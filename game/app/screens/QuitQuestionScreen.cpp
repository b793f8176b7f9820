/*
 * Puts up the flow's shared quit dialog and, when asked over everything, swaps the open modal
 * dialogs out for as long as it is up.
 */
#include "game/app/screens/QuitQuestionScreen.h"

#include "UI/UISystem.h"
#include "UI/IniBasedDialog.h"
#include "game/app/screens/FlowContext.h"

#include <utility>

QuitQuestionScreen::QuitQuestionScreen(FlowContext& flow, bool overEverything, Completion done)
    : DialogScreen(*flow.quitConfirmation, std::move(done)), flow_(flow), overEverything_(overEverything)
{
}

bool QuitQuestionScreen::isUp(const FlowContext& flow)
{
    if (!flow.services.ui || !flow.quitConfirmation)
        return false;
    return flow.services.ui->modals().contains(flow.quitConfirmation.get());
}

void QuitQuestionScreen::enter(ScreenStack& stack)
{
    // Must come before the base puts the question up, or the question would be set aside with the
    // rest.
    if (overEverything_ && flow_.services.ui)
        flow_.services.ui->swapModals(waiting_);
    DialogScreen::enter(stack);
}

void QuitQuestionScreen::afterHide()
{
    // The same condition as in enter, so the two swaps stay paired.
    if (overEverything_ && flow_.services.ui)
        flow_.services.ui->swapModals(waiting_);
}
