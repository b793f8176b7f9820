#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Canvas;
class DialogBox;
class IniBasedDialog;
class IniFile;
class Label;
class MainMenuDlg;
class MusicTrack;
class RecordBook;
class SavedGameStore;
class SplashScreen;

/// The game as the player walks through it: the splash, the title music, the
/// main menu and everything reached from it (credits, options, the preview
/// of a chosen picture, the rules, the play screen, the finished screen)
/// and the confirmation before quitting. Every screen is built from the
/// dialog document "UI\\Dialogs.ini" and, but for the play screen, run
/// modally; screens nest inside each other's loops, never side by side.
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

/// Seconds the splash stays up at least, counted from its creation.
constexpr int kSplashSeconds = 3;

/// The screens and resources the steps of the flow share. The quit
/// confirmations and the rules are built once and never destroyed: the play
/// screen may run its confirmation at any time.
struct ScreenFlowState {
    std::unique_ptr<IniFile> dialogs;
    IniBasedDialog* finished = nullptr;
    Canvas* finishedPicture = nullptr;
    Label* finishedTime = nullptr;
    Label* finishedMoves = nullptr;
    Label* finishedHints = nullptr;
    Label* finishedBestTime = nullptr;
    Label* finishedBestMoves = nullptr;
    /// Visible only after a game that beat the picture's best time.
    Label* finishedNewBest = nullptr;
    /// The player's records, read when the screens open.
    std::unique_ptr<RecordBook> records;
    /// Games left half done, kept when the play screen is left and offered
    /// again in the preview.
    std::unique_ptr<SavedGameStore> saves;
    MainMenuDlg* mainMenu = nullptr;
    IniBasedDialog* quitConfirmation = nullptr;
    /// Asked by the play screen's quit button.
    IniBasedDialog* leaveGameConfirmation = nullptr;
    IniBasedDialog* rules = nullptr;
    SplashScreen* splash = nullptr;
    /// The calendar clock in seconds when the splash was created.
    std::int64_t splashShownAt = 0;
    MusicTrack* titleMusic = nullptr;
};

ScreenFlowState& screenFlow();

/// Runs the whole flow; returns once the player has confirmed quitting or a
/// stop was requested, with the music stopped and the window in windowed
/// mode. While it runs, the window's close button asks to quit (askToQuit).
void runScreenFlow();

/// Puts the splash on the screen and draws one frame.
void showSplash();
/// Waits, without drawing or handling input, until the splash has been up
/// for kSplashSeconds by the calendar clock, then takes it away. No wait
/// when loading took that long already.
void endSplash();
/// Plays the title music until it is stopped.
void startTitleMusic();
/// Fades the title music out over 250 ms and frees it.
void stopTitleMusic();
/// Before a game of the mode (100 place, any other swap): shows that mode's
/// rules unless the options file switched them off, and switches them off
/// at once when the player closes them with "tgl_Rules_DontShow" checked.
void showRulesIfWanted(int modeId);

/// Loads the dialog document, builds the finished screen, the main menu,
/// the quit confirmation and the rules, and gives the root widget the
/// default cursor and font.
void openScreens();
/// Runs the main menu and what it asks for until the player confirms
/// quitting.
void runMainLoop();
/// The preview of the named picture, then, unless the player goes back,
/// the rules, the game and after a solved picture the finished screen. A
/// picture that cannot be prepared is logged and said to the player, who is
/// then back in the main menu.
void playPicture(const std::string& pictureName);
/// Tells the player that the named picture cannot be opened and why (a
/// failure message of Picture), in the dialog "dlg_CannotOpen", until OK.
void showCannotOpen(const std::string& pictureName, const std::string& failure);
/// Destroys the main menu and the finished screen and releases the dialog
/// document; the quit confirmation and the rules stay.
void closeScreens();

/// Runs the quit confirmation over whatever screen is up, unless it is up
/// already: Yes requests a stop, No repaints the screen the player was on.
/// The screens below are not painted while the question is up.
void askToQuit();

/// Shows the dialog, runs it modally and hides it again; its result.
int runModal(DialogBox& dialog);
