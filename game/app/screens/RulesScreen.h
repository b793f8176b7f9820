#pragma once

#include "UI/DialogScreen.h"
#include "UI/IniBasedDialog.h"

struct FlowContext;

/// The rules dialog: Play (and Enter) closes it with kPlay, Escape with
/// kBack, which goes back to the preview instead of into the game.
class RulesDialog : public IniBasedDialog {
public:
    static constexpr int kPlay = 1;
    static constexpr int kBack = -1;

    using IniBasedDialog::IniBasedDialog;

    void keyPressed(const KeyEvent& event) override;
};

/// The rules of a mode (100 place, any other swap) before a game, in the
/// dialog "dlg_Rules" with that mode's background. Closed with
/// "tgl_Rules_DontShow" checked (and no stop requested), it switches that
/// mode's rules off in the options file at once. Closed with Escape it
/// writes nothing and ends with RulesDialog::kBack.
class RulesScreen : public DialogScreen {
public:
    /// Called with the stack once the rules are closed.
    RulesScreen(FlowContext& flow, int modeId, Completion done);

    /// The options file has not switched the rules of the mode off.
    static bool wanted(int modeId);

protected:
    void afterHide() override;

private:
    FlowContext& flow_;
    bool placeMode_ = true;
};
