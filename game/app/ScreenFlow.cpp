#include "game/app/ScreenFlow.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/CloseListener.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Audio/MusicTrack.h"
#include "Core/Loop/QuitRequest.h"
#include "Core/Loop/ZK_Game.h"
#include "UI/Canvas.h"
#include "UI/IniBasedDialog.h"
#include "UI/Label.h"
#include "UI/ToggleButton.h"
#include "game/app/OptionsDialog.h"
#include "game/app/OptionsFile.h"
#include "game/app/SplashScreen.h"
#include "game/app/StartUp.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/MainMenuDlg.h"
#include "game/records/RecordBook.h"
#include "game/records/SavedGameStore.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/Picture.h"

#include <SDL.h>
#include <boost/format.hpp>
#include <SDL_mixer.h>

#include <algorithm>
#include <csignal>

const char* const kDialogsFileName = "UI\\Dialogs.ini";
const char* const kSplashImageName = "Splash.jpg";
const char* const kTitleMusicName = "assets\\audio\\music\\Title.ogg";
const char* const kShowRulesSection = "ShowRules";
const char* const kDontShowPlaceKey = "DontShowPlace";
const char* const kDontShowSwapKey = "DontShowSwap";
const char* const kShuttingDownMessage = "Shutting down.";
const char* const kCannotOpenText = "This picture cannot be opened: ";

namespace {

const char* const kFinishedSection = "dlg_Finished";
const char* const kMainMenuSection = "dlg_MainMenu";
const char* const kQuitConfirmationSection = "dlg_AreYouSure";
const char* const kLeaveGameSection = "dlg_LeaveGame";
const char* const kRulesSection = "dlg_Rules";
const char* const kCreditsSection = "dlg_Credits";
const char* const kOptionsSection = "dlg_Options";
const char* const kPreviewSection = "dlg_Preview";
const char* const kPlayScreenSection = "dlg_PlayScreen";
const char* const kCannotOpenSection = "dlg_CannotOpen";

const char* const kFinishedPictureName = "cvs_Finished_Pic";
const char* const kFinishedTimeName = "lbl_Finished_Time";
const char* const kFinishedMovesName = "lbl_Finished_Moves";
const char* const kFinishedHintsName = "lbl_Finished_Hints";
const char* const kFinishedBestTimeName = "lbl_Finished_BestTime";
const char* const kFinishedBestMovesName = "lbl_Finished_BestMoves";
const char* const kFinishedNewBestName = "lbl_Finished_NewBest";
const char* const kBestTimeFormat = "best %s";
const char* const kBestMovesFormat = "best %d";
const char* const kDontShowName = "tgl_Rules_DontShow";
const char* const kCannotOpenMessageName = "lbl_CannotOpen_Message";

const char* const kPlaceRulesSkin = "skn_dlg_Rules_Place";
const char* const kSwapRulesSkin = "skn_dlg_Rules_Swap";
const char* const kRulesSwitchedOff = "1";

const char* const kChosenPictureMessage = "picture is: ";
const char* const kBadPictureMessage = "The picture %s could not be prepared: %s";
const char* const kResumeFailedMessage = "%s - the saved game does not fit the board; a new game is dealt";
const char* const kStopSignalMessage = "Stopping on signal %d (%s)";
const char* const kGameStartedMessage = "playing: ";
const char* const kCloseAsksMessage = "The window's close button asks to quit";

const int kSplashWidth = 630;
const int kSplashHeight = 480;
/// How long the splash wait sleeps between two looks at the clock.
const Uint32 kSplashPollMs = 10;
const int kMusicFadeOutMs = 250;
const int kConfirmQuit = 1;

bool stopping()
{
    return QuitRequest::stopRequested();
}

/// The window's close button asks the quit confirmation.
class CloseAsksToQuit : public CloseListener {
public:
    void closeRequested() override { askToQuit(); }
};

CloseAsksToQuit closeAsksToQuit;

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal";
    }
}

AssetManager* assets()
{
    ZK_Game* game = ZK_Game::instance();
    return game ? game->assets : nullptr;
}

/// Builds a dialog of class T from the section, runs it and destroys it.
template <class T>
void runOnce(const char* section)
{
    T dialog(screenFlow().dialogs.get(), section);
    runModal(dialog);
}

/// Keeps the result of the finished game and shows the picture's records in
/// this mode on the finished screen.
void recordResult(const std::string& pictureName, const ChooseModeDlg& preview, GameDialog& playScreen)
{
    ScreenFlowState& flow = screenFlow();
    if (!flow.records)
        return;
    GameRecord result;
    result.picture = pictureName;
    const bool placeMode = preview.mode() == ChooseModeDlg::kPlaceModeId;
    result.mode = placeMode ? RecordBook::kPlaceMode : RecordBook::kSwapMode;
    result.difficulty = placeMode ? 0 : preview.difficulty();
    result.seconds = playScreen.elapsedSeconds();
    result.moves = playScreen.board()->moves();
    result.hintHalves = playScreen.board()->hintHalves();
    result.date = RecordBook::today();
    const RecordBook::Best before = flow.records->best(result.picture, result.mode);
    flow.records->add(result);
    const RecordBook::Best best = flow.records->best(result.picture, result.mode);
    if (flow.finishedBestTime)
        flow.finishedBestTime->setText(
            (boost::format(kBestTimeFormat) % GameDialog::formatTime(best.seconds)).str());
    if (flow.finishedBestMoves)
        flow.finishedBestMoves->setText((boost::format(kBestMovesFormat) % best.moves).str());
    if (flow.finishedNewBest) {
        flow.finishedNewBest->visible = before.solved && result.seconds < before.seconds;
        flow.finishedNewBest->setDirty(true);
    }
}

void showFinishedScreen(const Picture& picture, GameDialog& playScreen)
{
    ScreenFlowState& flow = screenFlow();
    if (flow.finishedPicture)
        flow.finishedPicture->setTexture(picture.texture());
    if (flow.finishedTime)
        flow.finishedTime->setText(playScreen.timeText());
    if (flow.finishedMoves)
        flow.finishedMoves->setText(intToString(playScreen.board()->moves()));
    if (flow.finishedHints)
        flow.finishedHints->setText(Layout::hintsText(playScreen.board()->hintHalves()));
    runModal(*flow.finished);
    // The picture goes away after this game; the canvas must not show it.
    if (flow.finishedPicture)
        flow.finishedPicture->setTexture(0);
}

/// Plays picture with the preview's choices, from the start or, with
/// resumed, from where that saved game was left. A game left before it is
/// finished (by Quit, or any other way the play loop ends) is kept; a
/// finished one goes into the records and its saved game is dropped.
void playGame(const std::string& pictureName, Picture& picture, ChooseModeDlg& preview,
              const SavedGame* resumed)
{
    ScreenFlowState& flow = screenFlow();
    GameDialog playScreen(flow.dialogs.get(), kPlayScreenSection, &preview);
    playScreen.quitConfirmation = flow.leaveGameConfirmation;
    if (!resumed || !playScreen.resume(&picture, *resumed)) {
        if (resumed)
            maintLog(Warning, kResumeFailedMessage, pictureName.c_str());
        else
            playScreen.setPicture(&picture);
    }
    playScreen.show();
    maintLog(Inform, kGameStartedMessage + picture.name());
    // Asked before the first frame and after every frame.
    const auto over = [&playScreen] {
        return playScreen.isFinished() || playScreen.quitRequested() || stopping();
    };
    ZK_Game* game = ZK_Game::instance();
    if (game && !over())
        game->runFramesUntil(over);
    playScreen.hide();
    const bool placeMode = preview.mode() == ChooseModeDlg::kPlaceModeId;
    if (playScreen.isFinished()) {
        if (flow.saves)
            flow.saves->drop(pictureName, placeMode);
        recordResult(pictureName, preview, playScreen);
        if (!stopping())
        showFinishedScreen(picture, playScreen);
    } else if (flow.saves) {
        flow.saves->save(playScreen.keep(pictureName));
    }
}

} // namespace

ScreenFlowState& screenFlow()
{
    static ScreenFlowState state;
    return state;
}

int runModal(DialogBox& dialog)
{
    dialog.show();
    const int result = dialog.doModal();
    dialog.hide();
    return result;
}

void showSplash()
{
    ScreenFlowState& flow = screenFlow();
    flow.splashShownAt = zel::calendarSeconds();
    flow.splash = new SplashScreen(kSplashImageName);
    flow.splash->setRect(Rect{0, 0, kSplashWidth, kSplashHeight});
    if (ZK_Game* game = ZK_Game::instance()) {
        game->ui.addChild(flow.splash);
        game->draw();
    }
}

void endSplash()
{
    ScreenFlowState& flow = screenFlow();
    while (zel::calendarSeconds() < flow.splashShownAt + kSplashSeconds && !stopping())
        SDL_Delay(kSplashPollMs);
    if (!flow.splash)
        return;
    flow.splash->hide();
    delete flow.splash;
    flow.splash = nullptr;
}

void startTitleMusic()
{
    ScreenFlowState& flow = screenFlow();
    delete flow.titleMusic;
    flow.titleMusic = new MusicTrack(kTitleMusicName);
    flow.titleMusic->play(-1);
}

void stopTitleMusic()
{
    ScreenFlowState& flow = screenFlow();
    Mix_FadeOutMusic(kMusicFadeOutMs);
    delete flow.titleMusic;
    flow.titleMusic = nullptr;
}

void showRulesIfWanted(int modeId)
{
    ScreenFlowState& flow = screenFlow();
    IniFile options = loadOptions();
    const bool placeMode = modeId == ChooseModeDlg::kPlaceModeId;
    const char* const key = placeMode ? kDontShowPlaceKey : kDontShowSwapKey;
    if (AssetManager* manager = assets()) {
        flow.rules->background = manager->getSkin(placeMode ? kPlaceRulesSkin : kSwapRulesSkin);
        flow.rules->setDirty(true);
    }
    std::string& switchedOff = options.section(kShowRulesSection).value(key);
    if (switchedOff == kRulesSwitchedOff)
        return;
    ToggleButton* dontShow = flow.rules->control<ToggleButton>(kDontShowName);
    if (dontShow)
        dontShow->setChecked(false);
    runModal(*flow.rules);
    if (dontShow && dontShow->checked && !stopping()) {
        switchedOff = kRulesSwitchedOff;
        saveOptions(options);
    }
}

void openScreens()
{
    ScreenFlowState& flow = screenFlow();
    flow.dialogs = std::make_unique<IniFile>(kDialogsFileName);
    flow.dialogs->load();

    flow.finished = new IniBasedDialog(flow.dialogs.get(), kFinishedSection);
    flow.finishedPicture = flow.finished->control<Canvas>(kFinishedPictureName);
    flow.finishedTime = flow.finished->control<Label>(kFinishedTimeName);
    flow.finishedMoves = flow.finished->control<Label>(kFinishedMovesName);
    flow.finishedHints = flow.finished->control<Label>(kFinishedHintsName);
    flow.finishedBestTime = flow.finished->control<Label>(kFinishedBestTimeName);
    flow.finishedBestMoves = flow.finished->control<Label>(kFinishedBestMovesName);
    flow.finishedNewBest = flow.finished->control<Label>(kFinishedNewBestName);
    flow.records = std::make_unique<RecordBook>(RecordBook::defaultPath());
    flow.records->load();

    if (ZK_Game* game = ZK_Game::instance()) {
        game->ui.setMouseCursor(kDefaultCursorAsset);
        if (AssetManager* manager = assets())
            game->ui.setFont(manager->getFont(kDefaultFontAsset));
    }

    flow.mainMenu = new MainMenuDlg(flow.dialogs.get(), kMainMenuSection);
    flow.mainMenu->setRecords(flow.records.get());
    flow.saves = std::make_unique<SavedGameStore>(SavedGameStore::defaultFolder());
    flow.mainMenu->setSavedGames(flow.saves.get());

    if (!flow.quitConfirmation)
        flow.quitConfirmation = new IniBasedDialog(flow.dialogs.get(), kQuitConfirmationSection);
    if (!flow.leaveGameConfirmation)
        flow.leaveGameConfirmation = new IniBasedDialog(flow.dialogs.get(), kLeaveGameSection);
    if (!flow.rules)
        flow.rules = new IniBasedDialog(flow.dialogs.get(), kRulesSection);
}

void playPicture(const std::string& pictureName)
{
    maintLog(Inform, kChosenPictureMessage + pictureName);
    std::unique_ptr<Picture> picture;
    try {
        picture = std::make_unique<Picture>(pictureName);
    } catch (const std::string& reason) {
        maintLog(Error, kBadPictureMessage, pictureName.c_str(), reason.c_str());
        showCannotOpen(pictureName, reason);
        return;
    }
    ScreenFlowState& flow = screenFlow();
    auto preview = std::make_unique<ChooseModeDlg>(flow.dialogs.get(), kPreviewSection, picture.get());
    SavedGame saved[2];
    bool hasSaved[2] = {false, false};
    if (flow.saves)
        for (int mode = 0; mode < 2; ++mode)
            hasSaved[mode] = flow.saves->load(pictureName, mode == 0, picture->fingerprint(), saved[mode]);
    preview->offerResume(hasSaved[0], hasSaved[1]);
    const int choice = runModal(*preview);
    if (choice >= 0 && !stopping()) {
        const int slot = preview->mode() == ChooseModeDlg::kPlaceModeId ? 0 : 1;
        const SavedGame* resumed = nullptr;
        if (choice == ChooseModeDlg::kResumeId && hasSaved[slot]) {
            resumed = &saved[slot];
            preview->applyChoices(resumed->placeMode, resumed->difficulty, resumed->rotatable,
                                  resumed->guide, resumed->hintImage);
        } else {
            if (hasSaved[slot] && flow.saves)
                flow.saves->drop(pictureName, slot == 0);
            showRulesIfWanted(preview->mode());
        }
        if (!stopping())
            playGame(pictureName, *picture, *preview, resumed);
    }
    preview.reset();
    picture.reset();
}

void showCannotOpen(const std::string& pictureName, const std::string& failure)
{
    IniBasedDialog dialog(screenFlow().dialogs.get(), kCannotOpenSection);
    if (UIThing* message = dialog.control<UIThing>(kCannotOpenMessageName))
        message->setText(kCannotOpenText + Picture::failureInWords(pictureName, failure));
    runModal(dialog);
}

void runMainLoop()
{
    ScreenFlowState& flow = screenFlow();
    while (!stopping()) {
        const int choice = runModal(*flow.mainMenu);
        if (stopping())
            return;
        if (choice == MainMenuDlg::kQuit) {
            if (runModal(*flow.quitConfirmation) == kConfirmQuit)
                return;
        } else if (choice == MainMenuDlg::kCredits) {
            runOnce<IniBasedDialog>(kCreditsSection);
        } else if (choice == MainMenuDlg::kOptions) {
            runOnce<OptionsDialog>(kOptionsSection);
        } else {
            playPicture(flow.mainMenu->chosenPicture());
        }
    }
}

void askToQuit()
{
    ScreenFlowState& flow = screenFlow();
    ZK_Game* game = ZK_Game::instance();
    if (!game || !flow.quitConfirmation || stopping())
        return;
    std::deque<DialogBox*>& modals = game->ui.modalStack;
    if (std::find(modals.begin(), modals.end(), flow.quitConfirmation) != modals.end())
        return;
    maintLog(Inform, kCloseAsksMessage);
    // The dialogs below wait under the question, their loops suspended in
    // this frame; taken off the modal stack meanwhile they are not painted,
    // so nothing of theirs can cover it.
    std::deque<DialogBox*> waiting;
    waiting.swap(modals);
    const int answer = runModal(*flow.quitConfirmation);
    modals.swap(waiting);
    if (answer == kConfirmQuit) {
        QuitRequest::requestStop(0);
        return;
    }
    if (!game->ui.children.empty())
        game->ui.children.back()->setDirty(true);
    for (DialogBox* dialog : modals)
        dialog->setDirty(true);
}

void closeScreens()
{
    ScreenFlowState& flow = screenFlow();
    delete flow.mainMenu;
    flow.mainMenu = nullptr;
    delete flow.finished;
    flow.finished = nullptr;
    flow.finishedPicture = nullptr;
    flow.finishedTime = nullptr;
    flow.finishedMoves = nullptr;
    flow.finishedHints = nullptr;
    flow.finishedBestTime = nullptr;
    flow.finishedBestMoves = nullptr;
    flow.finishedNewBest = nullptr;
    flow.records.reset();
    flow.saves.reset();
    flow.dialogs.reset();
}

void runScreenFlow()
{
    ZK_Game* game = ZK_Game::instance();
    if (game)
        game->closeListener = &closeAsksToQuit;
    showSplash();
    openScreens();
    startTitleMusic();
    endSplash();
    runMainLoop();
    if (const int signalNumber = QuitRequest::stopSignal())
        maintLog(Inform, kStopSignalMessage, signalNumber, signalName(signalNumber));
    maintLog(Inform, kShuttingDownMessage);
    if (game)
        game->closeListener = nullptr;
    stopTitleMusic();
    // The last frame stays on the screen until the window closes; closing
    // the display gives the desktop its own video mode back, so full screen
    // is not left for a window first (that window would show black).
    closeScreens();
}
