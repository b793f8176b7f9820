#include "game/app/screens/MainMenuScreen.h"

#include "UI/DialogScreen.h"
#include "UI/ScreenStack.h"
#include "game/app/screens/CannotOpenScreen.h"
#include "game/app/screens/CreditsScreen.h"
#include "game/app/screens/FlowContext.h"
#include "game/app/screens/OptionsScreen.h"
#include "game/app/screens/PreviewScreen.h"
#include "game/app/screens/QuitQuestionScreen.h"
#include "game/library/MainMenuDlg.h"

#include <memory>

MainMenuScreen::MainMenuScreen(FlowContext& flow) : flow_(flow)
{
}

void MainMenuScreen::activated(ScreenStack& stack)
{
    if (FlowContext::stopping())
        return;
    if (!flow_.mainMenu) {
        stack.pop(this);
        return;
    }
    stack.push(std::make_unique<DialogScreen>(*flow_.mainMenu, [this, &stack](int choice) { chosen(stack, choice); }));
}

UIThing* MainMenuScreen::backdrop() const
{
    return flow_.mainMenu.get();
}

void MainMenuScreen::chosen(ScreenStack& stack, int choice)
{
    if (FlowContext::stopping())
        return;
    // Whatever closes above comes back here, and the menu runs again.
    if (choice == MainMenuDlg::kQuit) {
        if (!flow_.quitConfirmation) {
            stack.pop(this);
            return;
        }
        stack.push(std::make_unique<QuitQuestionScreen>(flow_, false, [this, &stack](int answer) {
            if (answer == QuitQuestionScreen::kConfirmQuit)
                stack.pop(this);
        }));
    } else if (choice == MainMenuDlg::kCredits) {
        stack.push(std::make_unique<CreditsScreen>(flow_));
    } else if (choice == MainMenuDlg::kOptions) {
        stack.push(std::make_unique<OptionsScreen>(flow_, [this, &stack](int) { MessageScreen::showUntold(flow_, stack); }));
    } else {
        stack.push(std::make_unique<PreviewScreen>(flow_, flow_.mainMenu->chosenPicture()));
    }
}
