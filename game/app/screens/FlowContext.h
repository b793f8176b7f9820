#pragma once

#include "UI/UIContext.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

struct GameRecord;
class IniBasedDialog;
class IniFile;
class MainMenuDlg;
class MusicTrack;
class RecordBook;
struct SavedGame;
class SavedGameStore;
class ZK_Game;

/// What the screens of the flow share, owned here and handed to each screen
/// by reference: the dialog document, the player's records and saved games,
/// the dialogs built once and run again and again (the main menu, the
/// finished screen, the two quit questions, the rules) and the title music,
/// and the services the screens and their dialogs are built with.
struct FlowContext {
    /// game may be null (no screens then); services are handed to every
    /// dialog the flow builds.
    FlowContext(ZK_Game* game, const UIContext& services);
    ~FlowContext();

    FlowContext(const FlowContext&) = delete;
    FlowContext& operator=(const FlowContext&) = delete;

    /// Loads the dialog document, builds the dialogs, reads the records,
    /// selects the package the player chose last in the main menu and gives
    /// the root widget the default cursor and font.
    void open();
    /// Destroys the main menu and the finished screen and releases the
    /// records, the saved games and the dialog document; the quit questions
    /// and the rules stay until the context goes.
    void close();
    /// Plays the title music until it is stopped.
    void startTitleMusic();
    /// Fades the title music out over 250 ms and frees it.
    void stopTitleMusic();
    /// A stop was requested (QuitRequest): screens leave without effects.
    static bool stopping();
    /// Something of the player's could not be written: what (the message's
    /// start, "Your record could not be saved") and reason (in words) are
    /// queued as one message in untoldFailures, once for each what and
    /// reason in a run.
    void tellWriteFailure(const std::string& what, const std::string& reason);
    /// Keeps the package or photo folder selected in the main menu in the
    /// options file when it is not the one kept there already; a failure to
    /// write is told.
    void keepPackage();
    /// Keeps a game left half done in saves, to be resumed; a game left
    /// without a move or a hint is not worth keeping and is not written. A
    /// failure to write is told (tellWriteFailure).
    void keepGame(const SavedGame& game);
    /// Writes the record of a solved game into the records and drops its
    /// kept game, then shows the picture's best on the finished screen, with
    /// "New best time!" when the game beat the best before. When the record
    /// cannot be written the best before is shown and the failure told;
    /// without records only the kept game is dropped.
    void recordSolvedGame(const SavedGame& solved, const GameRecord& result);

    ZK_Game* game = nullptr;
    /// The asset manager, the UI system whose screen stack runs the flow, and
    /// the display.
    UIContext services;
    std::unique_ptr<IniFile> dialogs;
    std::unique_ptr<RecordBook> records;
    /// Games left half done, kept when the play screen is left and offered
    /// again in the preview.
    std::unique_ptr<SavedGameStore> saves;
    std::unique_ptr<MainMenuDlg> mainMenu;
    std::unique_ptr<IniBasedDialog> finished;
    std::unique_ptr<IniBasedDialog> quitConfirmation;
    /// Asked by the play screen's quit button.
    std::unique_ptr<IniBasedDialog> leaveGameConfirmation;
    std::unique_ptr<IniBasedDialog> rules;
    std::unique_ptr<MusicTrack> titleMusic;
    /// Write failures waiting for the message dialog (MessageScreen), and
    /// every one queued in this run.
    std::vector<std::string> untoldFailures;
    std::set<std::string> toldFailures;
    /// The main menu's entry the options file keeps.
    std::string keptPackage;
};
