#pragma once

#include "Core/Loop/ZK_Game.h"
#include "UI/DialogBox.h"
#include "UI/DialogScreen.h"
#include "UI/ModalFrameListener.h"
#include "UI/UISystem.h"

#include <memory>

namespace testing_support {

/// Pushes dialog as a dialog screen on the screen stack of its UI system
/// (UIThing::root) and runs the game's frame loop until the stack is empty
/// again or a stop is requested; frames, when given, is called after every
/// frame of the run. Screens a stop leaves are closed before it returns.
/// The result the screen's completion received, or kNoResult when it never
/// completed or the dialog has no UI system.
inline int runDialogScreen(ZK_Game& game, DialogBox& dialog, ModalFrameListener* frames = nullptr)
{
    UISystem* ui = dialog.root();
    if (!ui)
        return DialogBox::kNoResult;
    int result = DialogBox::kNoResult;
    ui->screens.push(std::make_unique<DialogScreen>(dialog, [&result](int value) { result = value; }, frames));
    game.run();
    ui->screens.closeAll();
    return result;
}

/// runDialogScreen in the game object's loop; kNoResult without one.
inline int runDialogScreen(DialogBox& dialog, ModalFrameListener* frames = nullptr)
{
    ZK_Game* game = ZK_Game::instance();
    return game ? runDialogScreen(*game, dialog, frames) : DialogBox::kNoResult;
}

} // namespace testing_support
