#pragma once

#include "UI/Screen.h"

#include <string>

struct FlowContext;

/// What the game was asked to open as it starts (the command line), as
/// absolute paths; both empty for nothing.
struct OpenedAtStart {
    /// A photo, played through its preview before the menu shows; one that
    /// is not a playable picture is said so, then the menu shows.
    std::string photo;
    /// A folder of photos, listed and selected in the menu.
    std::string folder;

    /// A folder for a path that names one, a photo for any other path.
    static OpenedAtStart of(const std::string& path);
};

/// The main menu and what it leads to: whenever this screen is on top the
/// menu runs again, and its choice pushes the credits, the options, the
/// preview of the chosen picture or the quit question above it. Yes to the
/// question takes the main menu off, which ends the flow.
class MainMenuScreen : public Screen {
public:
    /// opened is taken up the first time the screen is on top.
    explicit MainMenuScreen(FlowContext& flow, const OpenedAtStart& opened = {});

    // Screen
    void activated(ScreenStack& stack) override;
    /// The menu stays on view behind the screens it opened.
    UIThing* backdrop() const override;

private:
    void chosen(ScreenStack& stack, int choice);

    FlowContext& flow_;
    OpenedAtStart opened_;
};
