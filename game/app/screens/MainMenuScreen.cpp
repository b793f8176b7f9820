/*
 * Keeps the main menu running as a loop. Each time the screen comes on top, activated pushes the
 * menu's dialog, chosen turns the answer into the next screen above, and closing that one brings
 * activated round again. A folder or photo given at start is used up in activated before the menu
 * is first shown. The loop ends when this screen pops itself.
 */
#include "game/app/screens/MainMenuScreen.h"

#include "Core/Files/FileSystem.h"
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

OpenedAtStart OpenedAtStart::of(const std::string& path)
{
    OpenedAtStart opened;
    if (path.empty())
        return opened;
    // A path that does not exist is no directory either, so it counts as a photo and the preview
    // reports the failure to the player.
    if (zel::fileStatus(path).directory)
        opened.folder = path;
    else
        opened.photo = path;
    return opened;
}

MainMenuScreen::MainMenuScreen(FlowContext& flow, const OpenedAtStart& opened) : flow_(flow), opened_(opened)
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
    if (!opened_.folder.empty()) {
        flow_.mainMenu->openFolder(opened_.folder);
        // Cleared so that a later return to the menu does not open the folder again.
        opened_.folder.clear();
    }
    if (!opened_.photo.empty()) {
        // As if the player had picked it: the menu shows when it is done.
        const std::string photo = opened_.photo;
        // Cleared before the push, because activated runs again once the preview closes; a path
        // left here would bring the same photo back instead of the menu.
        opened_.photo.clear();
        stack.push(std::make_unique<PreviewScreen>(flow_, photo));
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
    flow_.keepPackage();
    // Whatever closes above comes back here, and the menu runs again.
    if (choice == MainMenuDlg::kQuit) {
        // QuitQuestionScreen dereferences this dialog, so without one Quit takes effect unasked.
        if (!flow_.quitConfirmation) {
            stack.pop(this);
            return;
        }
        // An answer other than kConfirmQuit does nothing here: this screen stays on the stack and
        // the menu returns.
        stack.push(std::make_unique<QuitQuestionScreen>(flow_, false, [this, &stack](int answer) {
            if (answer == QuitQuestionScreen::kConfirmQuit)
                stack.pop(this);
        }));
    } else if (choice == MainMenuDlg::kCredits) {
        stack.push(std::make_unique<CreditsScreen>(flow_));
    } else if (choice == MainMenuDlg::kOptions) {
        stack.push(std::make_unique<OptionsScreen>(flow_, [this, &stack](int) { MessageScreen::showUntold(flow_, stack); }));
    } else {
        // No check for a particular value: whatever is not quit, credits or options plays the
        // chosen picture.
        stack.push(std::make_unique<PreviewScreen>(flow_, flow_.mainMenu->chosenPicture()));
    }
}
