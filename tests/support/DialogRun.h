#pragma once

#include "Core/Loop/ZK_Game.h"
#include "UI/DialogBox.h"
#include "UI/DialogScreen.h"
#include "UI/ModalFrameListener.h"

#include <memory>

namespace testing_support {

/// Pushes dialog as a dialog screen and runs the game's frame loop until the
/// stack is empty again or a stop is requested; frames, when given, is
/// called after every frame of the run. Screens a stop leaves are closed
/// before it returns. The result the screen's completion received, or
/// kNoResult when it never completed.
inline int runDialogScreen(ZK_Game& game, DialogBox& dialog, ModalFrameListener* frames = nullptr)
{
    int result = DialogBox::kNoResult;
    game.ui.screens.push(
        std::make_unique<DialogScreen>(dialog, [&result](int value) { result = value; }, frames));
    game.run();
    game.ui.screens.closeAll();
    return result;
}

/// runDialogScreen in the game object's loop; kNoResult without one.
inline int runDialogScreen(DialogBox& dialog, ModalFrameListener* frames = nullptr)
{
    ZK_Game* game = ZK_Game::instance();
    return game ? runDialogScreen(*game, dialog, frames) : DialogBox::kNoResult;
}

} // namespace testing_support
