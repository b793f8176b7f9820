#pragma once

#include "UI/DialogScreen.h"

struct FlowContext;

/// The options, "dlg_Options" (see OptionsDialog), built when the screen is
/// made and destroyed with it.
class OptionsScreen : public DialogScreen {
public:
    OptionsScreen(FlowContext& flow, Completion done = {});
};
