#pragma once

#include "UI/DialogScreen.h"
#include "UI/ModalStack.h"

class DialogBox;
struct FlowContext;

/// The question "are you sure" before the game ends, asked by the main
/// menu's Quit and by the window's close button; its completion gets 1 for
/// Yes. Asked over everything (the close button), it sets the modal dialogs
/// below aside while it is up, so that nothing of theirs is painted over it,
/// and gives them back before its completion runs.
class QuitQuestionScreen : public DialogScreen {
public:
    /// The answer that confirms quitting.
    static constexpr int kConfirmQuit = 1;

    QuitQuestionScreen(FlowContext& flow, bool overEverything, Completion done);

    /// Whether the question is up now.
    static bool isUp(const FlowContext& flow);

    // Screen
    void enter(ScreenStack& stack) override;

protected:
    void afterHide() override;

private:
    FlowContext& flow_;
    bool overEverything_ = false;
    ModalStack waiting_;
};
