#pragma once

#include "Core/Loop/CloseListener.h"
#include "game/app/screens/FlowContext.h"
#include "game/app/screens/MainMenuScreen.h"

class UISystem;
class ZK_Game;

/// The game as the player walks through it: the splash, the title music, the
/// main menu and everything reached from it (credits, options, the preview
/// of a chosen picture, the rules, the play screen, the finished screen)
/// and the confirmation before quitting. Every screen is a screen on the UI
/// system's screen stack (game/app/screens), built from the dialog document
/// "UI\\Dialogs.ini"; the game object's one frame loop runs them all.
///
/// A stop request (QuitRequest: SIGINT, SIGTERM, or Yes to the question the
/// window's close button asks) ends every screen at once, without the
/// effects of closing it (nothing is written, no game is started, no
/// finished screen is shown), and the flow shuts down as after a confirmed
/// quit.

extern const char* const kDialogsFileName;
extern const char* const kSplashImageName;
extern const char* const kTitleMusicName;
extern const char* const kShowRulesSection;
extern const char* const kDontShowPlaceKey;
extern const char* const kDontShowSwapKey;
/// The first line of the shut-down, after the main loop.
extern const char* const kShuttingDownMessage;
extern const char* const kCannotOpenText;

/// The flow's context and the window's close button. While the flow is
/// started, the close button pushes the quit question over whatever screen
/// is up, unless it is up already (during the splash the question waits for
/// the main menu): Yes requests a stop, No repaints the screen the player
/// was on.
class ScreenFlow : public CloseListener {
public:
    /// game may be null, and so may services.ui: nothing is shown then. The
    /// screens run on the screen stack of services.ui, and every dialog of
    /// the flow is built with services.
    ScreenFlow(ZK_Game* game, const UIContext& services);

    /// What the main menu opens at once when it first shows; set before
    /// start.
    void openAtStart(const OpenedAtStart& opened) { opened_ = opened; }
    ~ScreenFlow() override;

    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    /// Becomes the close listener and pushes the splash, which leads to the
    /// main menu.
    void start();
    /// After the frame loop: takes the screens left off (a stop), logs the
    /// stop signal and "Shutting down.", stops the music and releases the
    /// screens; the last frame stays on the screen until the window closes.
    void shutDown();

    FlowContext& context() { return context_; }

    // CloseListener
    void closeRequested() override;

private:
    void askToQuit();
    /// The flow has a game object and a UI system to show its screens on.
    bool canShow() const { return game_ && ui_; }

    ZK_Game* game_ = nullptr;
    UISystem* ui_ = nullptr;
    FlowContext context_;
    OpenedAtStart opened_;
    bool splashUp_ = false;
    bool closeWaiting_ = false;
};

/// Runs the whole flow in game's frame loop, on the UI system of services
/// (which start-up made game's frame client); returns once the player has
/// confirmed quitting or a stop was requested, with the music stopped. The
/// main menu opens opened first.
void runScreenFlow(ZK_Game& game, const UIContext& services, const OpenedAtStart& opened = {});
