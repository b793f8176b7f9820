/*
 * Holds what the screens share and carries a game's outcome to the player's files. open builds
 * everything in order of need, the dialog document first, since the dialogs are built from it, and
 * close lets go of most of it. keepGame, recordSolvedGame and keepPackage write saves, records and
 * options; when a write fails they pass the reason to tellWriteFailure, which queues it until
 * MessageScreen::showUntold turns it into a dialog.
 */
#include "game/app/screens/FlowContext.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Assets/TextCatalogue.h"
#include "Core/Audio/MusicTrack.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/QuitRequest.h"
#include "UI/UISystem.h"
#include "UI/IniBasedDialog.h"
#include "game/app/OptionsFile.h"
#include "game/app/ScreenFlow.h"
#include "game/app/StartUp.h"
#include "game/app/screens/FinishedScreen.h"
#include "game/app/screens/RulesScreen.h"
#include "game/library/MainMenuDlg.h"
#include "game/records/GameFinish.h"
#include "game/records/RecordBook.h"
#include "game/records/SavedGameStore.h"

#include <SDL_mixer.h>

namespace {

const char* const kFinishedSection = "dlg_Finished";
const char* const kMainMenuSection = "dlg_MainMenu";
const char* const kQuitConfirmationSection = "dlg_AreYouSure";
const char* const kLeaveGameSection = "dlg_LeaveGame";
const char* const kRulesSection = "dlg_Rules";
const int kMusicFadeOutMs = 250;
const char* const kGameNotKept = "Your game could not be kept";
const char* const kRecordNotSaved = "Your record could not be saved";

} // namespace

FlowContext::FlowContext(ZK_Game* owner, const UIContext& handed) : game(owner), services(handed)
{
}

FlowContext::~FlowContext() = default;

bool FlowContext::stopping()
{
    return QuitRequest::stopRequested();
}

void FlowContext::open()
{
    dialogs = std::make_unique<IniFile>(kDialogsFileName);
    dialogs->load();
    finished = std::make_unique<IniBasedDialog>(dialogs.get(), kFinishedSection, services);
    records = std::make_unique<RecordBook>(RecordBook::defaultPath());
    records->load();

    if (services.ui) {
        services.ui->setMouseCursor(kDefaultCursorAsset);
        if (services.assets)
            services.ui->setFont(services.assets->getFont(kDefaultFontAsset));
    }

    mainMenu = std::make_unique<MainMenuDlg>(dialogs.get(), kMainMenuSection, services);
    mainMenu->setRecords(records.get());
    saves = std::make_unique<SavedGameStore>(SavedGameStore::defaultFolder());
    // Needs the records loaded and the saves open, and runs before the menu is given the saves.
    GameFinish::recordSolvedSaves(*records, *saves);
    mainMenu->setSavedGames(saves.get());
    keptPackage = loadOptions().section(kLastPackageSection).value(kLastPackageKey);
    // Until the player chooses another, what shows first is what is kept.
    if (!mainMenu->selectEntry(keptPackage))
        keptPackage = mainMenu->selectedEntry();

    quitConfirmation = std::make_unique<IniBasedDialog>(dialogs.get(), kQuitConfirmationSection, services);
    leaveGameConfirmation = std::make_unique<IniBasedDialog>(dialogs.get(), kLeaveGameSection, services);
    rules = std::make_unique<RulesDialog>(dialogs.get(), kRulesSection, services);
}

void FlowContext::close()
{
    // The menu was given plain pointers to the records and the saves, so it goes before them.
    mainMenu.reset();
    finished.reset();
    records.reset();
    saves.reset();
    dialogs.reset();
}

void FlowContext::startTitleMusic()
{
    titleMusic = std::make_unique<MusicTrack>(kTitleMusicName);
    titleMusic->play(-1);
}

void FlowContext::stopTitleMusic()
{
    Mix_FadeOutMusic(kMusicFadeOutMs);
    titleMusic.reset();
}

void FlowContext::tellWriteFailure(const std::string& what, const std::string& reason)
{
    // For example "Your game could not be kept: " followed by the reason and a full stop. The set
    // remembers the whole text and is not emptied with the queue, so a repeated failure stays
    // quiet for the rest of the run, while another reason is told.
    const std::string message = what + ": " + reason + ".";
    if (toldFailures.insert(message).second)
        untoldFailures.push_back(message);
}

void FlowContext::keepGame(const SavedGame& game)
{
    // One move or half a hint is enough to make a game worth keeping.
    if (!saves || (game.moves == 0 && game.hintHalves == 0))
        return;
    std::string reason;
    if (!saves->save(game, &reason))
        tellWriteFailure(messageOf(services.assets, "GameNotKept", kGameNotKept), reason);
}

void FlowContext::recordSolvedGame(const SavedGame& solved, const GameRecord& result)
{
    if (!records) {
        if (saves)
            saves->drop(solved.picture, solved.mode());
        return;
    }
    // Read before finish puts the result into the book; afterwards the game would be compared with
    // a best that may be its own.
    const RecordBook::Best before = records->best(result.picture, result.mode, result.pieces);
    std::string reason;
    if (!GameFinish::finish(*records, saves.get(), solved, result, {}, &reason)) {
        // The book holds the game for this run, but the player is not told
        // of a best that the file did not keep.
        FinishedScreen::showRecords(*this, before, false);
        tellWriteFailure(messageOf(services.assets, "RecordNotSaved", kRecordNotSaved), reason);
        return;
    }
    const RecordBook::Best best = records->best(result.picture, result.mode, result.pieces);
    // A first solve is no new best, as there was none to beat: before.solved is false then. With
    // an earlier best, beats decides against the old values, while the screen shows the new ones.
    FinishedScreen::showRecords(*this, best, before.solved && RecordBook::beats(result, before));
}

void FlowContext::keepPackage()
{
    const std::string entry = mainMenu ? mainMenu->selectedEntry() : std::string();
    // Nothing is written for an empty or unchanged entry, nor during a stop.
    if (entry.empty() || entry == keptPackage || stopping())
        return;
    // The options are read afresh so that only this key changes and the other settings in the file
    // are written back as they stand.
    IniFile options = loadOptions();
    options.section(kLastPackageSection).value(kLastPackageKey) = entry;
    std::string failure;
    // keptPackage moves on only after a successful write, so after a failure the next call tries
    // again.
    if (saveOptions(options, &failure))
        keptPackage = entry;
    else
        tellWriteFailure(kSettingsNotSaved, failure);
}
