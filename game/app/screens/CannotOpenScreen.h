#pragma once

#include "UI/DialogScreen.h"

#include <string>

struct FlowContext;

/// Tells the player that a picture cannot be opened and why (a failure
/// message of Picture), in the dialog "dlg_CannotOpen", until OK.
class CannotOpenScreen : public DialogScreen {
public:
    CannotOpenScreen(FlowContext& flow, const std::string& pictureName, const std::string& failure,
                     Completion done = {});
};
