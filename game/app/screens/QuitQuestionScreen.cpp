#include "game/app/screens/QuitQuestionScreen.h"

#include "Core/Loop/ZK_Game.h"
#include "UI/IniBasedDialog.h"
#include "game/app/screens/FlowContext.h"

#include <algorithm>
#include <utility>

QuitQuestionScreen::QuitQuestionScreen(FlowContext& flow, bool overEverything, Completion done)
    : DialogScreen(*flow.quitConfirmation, std::move(done)), flow_(flow), overEverything_(overEverything)
{
}

bool QuitQuestionScreen::isUp(const FlowContext& flow)
{
    if (!flow.game || !flow.quitConfirmation)
        return false;
    const std::deque<DialogBox*>& modals = flow.game->ui.modalStack;
    return std::find(modals.begin(), modals.end(), flow.quitConfirmation.get()) != modals.end();
}

void QuitQuestionScreen::enter(ScreenStack& stack)
{
    if (overEverything_ && flow_.game)
        waiting_.swap(flow_.game->ui.modalStack);
    DialogScreen::enter(stack);
}

void QuitQuestionScreen::afterHide()
{
    if (overEverything_ && flow_.game)
        flow_.game->ui.modalStack.swap(waiting_);
}
