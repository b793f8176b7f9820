#pragma once

#include "UI/Screen.h"

struct FlowContext;

/// The main menu and what it leads to: whenever this screen is on top the
/// menu runs again, and its choice pushes the credits, the options, the
/// preview of the chosen picture or the quit question above it. Yes to the
/// question takes the main menu off, which ends the flow.
class MainMenuScreen : public Screen {
public:
    explicit MainMenuScreen(FlowContext& flow);

    // Screen
    void activated(ScreenStack& stack) override;
    /// The menu stays on view behind the screens it opened.
    UIThing* backdrop() const override;

private:
    void chosen(ScreenStack& stack, int choice);

    FlowContext& flow_;
};
