#pragma once

#include "UI/DialogScreen.h"

struct FlowContext;

/// The options, "dlg_Options" (see OptionsDialog), built when the screen is
/// made and destroyed with it.
class OptionsScreen : public DialogScreen {
public:
    OptionsScreen(FlowContext& flow, Completion done = {});

protected:
    /// An options file that could not be written is to be told to the
    /// player (FlowContext::tellWriteFailure).
    void afterHide() override;

private:
    FlowContext& flow_;
};
