#pragma once

#include "UI/DialogScreen.h"

#include <string>

class ScreenStack;
struct FlowContext;

/// Tells the player that a picture cannot be opened and why (a failure
/// message of Picture), in the dialog "dlg_CannotOpen", until OK.
class CannotOpenScreen : public DialogScreen {
public:
    CannotOpenScreen(FlowContext& flow, const std::string& pictureName, const std::string& failure,
                     Completion done = {});
};

/// Tells the player message in the same dialog, until OK.
class MessageScreen : public DialogScreen {
public:
    MessageScreen(FlowContext& flow, const std::string& message, Completion done = {});

    /// Pushes a message screen onto stack for every failure the flow holds
    /// untold (FlowContext::tellWriteFailure), the first one on top, and
    /// marks them told.
    static void showUntold(FlowContext& flow, ScreenStack& stack);
};
