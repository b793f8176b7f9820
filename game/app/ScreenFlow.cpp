/*
 * Takes the player from the splash to the main menu and handles closing the window and shutting
 * down. runScreenFlow hands over what to open, starts the flow, runs the frame loop and shuts
 * down, in that order. A close request is held back while the splash is up and otherwise pushes
 * the quit question, whose Yes becomes a stop request. The flow registers itself with the game as
 * close listener and has to withdraw before it is destroyed.
 */
#include "game/app/ScreenFlow.h"

#include "Core/MaintLog.h"
#include "Core/Loop/QuitRequest.h"
#include "Core/Loop/ZK_Game.h"
#include "UI/IniBasedDialog.h"
#include "UI/UISystem.h"
#include "game/app/screens/MainMenuScreen.h"
#include "game/app/screens/QuitQuestionScreen.h"
#include "game/app/screens/SplashScreen.h"

#include <csignal>
#include <memory>

const char* const kDialogsFileName = "UI\\Dialogs.ini";
const char* const kSplashImageName = "Splash.jpg";
const char* const kTitleMusicName = "assets\\audio\\music\\Title.ogg";
const char* const kShowRulesSection = "ShowRules";
const char* const kDontShowPlaceKey = "DontShowPlace";
const char* const kDontShowSwapKey = "DontShowSwap";
const char* const kShuttingDownMessage = "Shutting down.";
const char* const kCannotOpenText = "This picture cannot be opened: ";

namespace {

const char* const kStopSignalMessage = "Stopping on signal %d (%s)";
const char* const kCloseAsksMessage = "The window's close button asks to quit";

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal";
    }
}

} // namespace

ScreenFlow::ScreenFlow(ZK_Game* game, const UIContext& services)
    : game_(game), ui_(services.ui), context_(game, services)
{
}

// Covers a flow destroyed without shutDown, which would leave the game a dangling pointer. A
// listener that someone else has set since is left in place.
ScreenFlow::~ScreenFlow()
{
    if (game_ && game_->closeListener == this)
        game_->closeListener = nullptr;
}

void ScreenFlow::start()
{
    if (!canShow())
        return;
    game_->closeListener = this;
    splashUp_ = true;
    // The callback holds this, so the flow has to outlive the splash; opened_ is read when the
    // splash ends, not here.
    ui_->screens.push(std::make_unique<SplashScreen>(context_, [this](ScreenStack& stack) {
        // Cleared before the waiting close is asked for again, or closeRequested would hold it
        // back once more.
        splashUp_ = false;
        stack.push(std::make_unique<MainMenuScreen>(context_, opened_));
        // A close asked for during the splash is asked over the main menu,
        // in its first frame.
        if (closeWaiting_) {
            closeWaiting_ = false;
            QuitRequest::requestClose();
        }
    }));
}

void ScreenFlow::closeRequested()
{
    if (splashUp_) {
        closeWaiting_ = true;
        return;
    }
    askToQuit();
}

void ScreenFlow::askToQuit()
{
    // canShow comes first because the steps below use ui_. If the question is already up, or a
    // stop is under way, a further close request changes nothing.
    if (!canShow() || !context_.quitConfirmation || FlowContext::stopping() || QuitQuestionScreen::isUp(context_))
        return;
    maintLog(Inform, kCloseAsksMessage);
    UISystem* ui = ui_;
    ui_->screens.push(std::make_unique<QuitQuestionScreen>(context_, true, [ui](int answer) {
        if (answer == QuitQuestionScreen::kConfirmQuit) {
            // Zero names no signal; shutDown logs a signal line only for a nonzero number.
            QuitRequest::requestStop(0);
            return;
        }
        // The question covered these, so the topmost child and the modal dialogs are marked to be
        // painted again. The check is needed because back() on an empty list is undefined.
        if (!ui->children.empty())
            ui->children.back()->setDirty(true);
        for (DialogBox* dialog : ui->modals())
            dialog->setDirty(true);
    }));
}

// The screens go first, since they were built on context_, which is closed last, after the music
// has stopped.
void ScreenFlow::shutDown()
{
    splashUp_ = false;
    if (ui_)
        ui_->screens.closeAll();
    if (const int signalNumber = QuitRequest::stopSignal())
        maintLog(Inform, kStopSignalMessage, signalNumber, signalName(signalNumber));
    maintLog(Inform, kShuttingDownMessage);
    if (game_ && game_->closeListener == this)
        game_->closeListener = nullptr;
    context_.stopTitleMusic();
    // The last frame stays on the screen until the window closes; closing
    // the display gives the desktop its own video mode back, so full screen
    // is not left for a window first (that window would show black).
    context_.close();
}

void runScreenFlow(ZK_Game& game, const UIContext& services, const OpenedAtStart& opened)
{
    ScreenFlow flow(&game, services);
    flow.openAtStart(opened);
    flow.start();
    game.run();
    flow.shutDown();
}
