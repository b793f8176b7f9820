#pragma once

#include <cstdint>
#include <memory>

class CommandLine;
class IniFile;
class UISystem;

/// What start-up takes from the options file and the command line.
struct StartUpSettings {
    std::uint32_t videoFlags = 0;
    int bpp = 0;
    int fxVolume = 0;
    int musicVolume = 0;
    /// The window size kept from the last run; 0 when none was kept, and
    /// the first window is then chosen from the screen's size.
    int windowWidth = 0;
    int windowHeight = 0;
};

/// The log mask from the first line of main: Inform, and the Warning, Error
/// and Fatal lines of start-up itself (a damaged package, a missing file),
/// which the game object's mask writes as well.
extern const int kStartUpLogMask;

/// Takes the maintenance log and sets its mask to kStartUpLogMask.
void openStartUpLog();

extern const char* const kVersionFileName;
/// Sections and keys of the options file.
extern const char* const kVideoSection;
extern const char* const kFullscreenKey;
extern const char* const kSoundSection;
extern const char* const kFxVolumeKey;
extern const char* const kMusicVolumeKey;
/// The volume group of every sound effect.
extern const char* const kEffectsGroup;

/// Chooses the file layout for this run (portable when the working folder
/// holds pak1.package, installed otherwise), makes it the current one and
/// makes the log's folder. False when no game data was found: one Error line
/// then names the folders searched and how to get the data, in the log and
/// on standard error.
bool chooseFileLayout();

/// Writes "Pixaroon! version M.m.b" and "Built <timestamp>" at Inform.
void writeVersionBanner(IniFile& version);

/// The loudest volume on the mixer's scale.
extern const int kMaxVolume;
/// Sound/<key> read as a volume on the mixer's scale: leading digits as
/// getInt reads them, clamped to 0 to kMaxVolume (so values too long for an
/// int read as kMaxVolume).
int readVolume(IniFile& options, const char* key);

/// Full screen only when Video/Fullscreen reads exactly 1, the window always
/// resizable; the depth from the "bpp" option; the two volumes from the
/// Sound section (readVolume); the kept window size (readWindowSize).
StartUpSettings readStartUpSettings(IniFile& options, const CommandLine& commandLine);

extern const char* const kGameCaption;
/// The window's icon, a resource of the game's data.
extern const char* const kWindowIconName;

/// Creates the game object with its SDL display of the 640 x 480 logical
/// plane in the chosen depth, mode and window size (see StartUpSettings),
/// with the game's icon on the window, and sets the window caption. A display whose video mode could
/// not be set ends the program with a Fatal line: without a window the
/// player could neither see nor leave the game.
void startEngine(const StartUpSettings& settings);

/// Opens the mixer (a failure leaves the game silent) and applies the two
/// volumes.
void startAudio(const StartUpSettings& settings);

/// Builds the UI system over the game object's display and makes it the game
/// object's frame client; the caller keeps it for the run and hands it down.
std::unique_ptr<UISystem> startUserInterface();

/// Makes the application listener the game object's draw listener and a key
/// listener of ui, the root widget. The listener lives until the process
/// ends.
void installApplicationListener(UISystem& ui);

extern const char* const kAssetsFileName;
extern const char* const kDefaultFontAsset;
extern const char* const kDefaultCursorAsset;

/// Creates the asset manager over the loaded assets document (which the
/// caller keeps alive), sets the skin and font budgets, hands it to the game
/// object, gives ui, the root widget, its context (the asset manager, itself
/// and the display) and the default font and cursor.
void startAssets(IniFile& assetsDocument, UISystem& ui);

/// The last line of a run, written when main returns.
extern const char* const kShutDownMessage;

/// Registers the game's own dialog control types.
void registerGameControls();
