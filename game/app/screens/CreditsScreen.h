#pragma once

#include "UI/DialogScreen.h"

struct FlowContext;

/// The credits, "dlg_Credits", built when the screen is made and destroyed
/// with it.
class CreditsScreen : public DialogScreen {
public:
    CreditsScreen(FlowContext& flow, Completion done = {});
};
