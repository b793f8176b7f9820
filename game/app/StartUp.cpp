/*
 * Holds the separate steps that bring the game up: file layout and log, settings, engine, sound,
 * user interface, assets and the game's own dialog controls. startEngine creates the game object
 * that the user interface, listener and asset steps fetch through ZK_Game::instance, so it has to
 * come before them. startUserInterface makes the UISystem that installApplicationListener and
 * startAssets then fill in. Settings travel from the options document and the command line through
 * StartUpSettings to the engine and the mixer.
 */
#include "game/app/StartUp.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/CommandLine.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Audio/SoundEffect.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceUtilities.h"
#include "UI/IniDialogHelper.h"
#include "UI/UISystem.h"
#include "game/app/GameListener.h"
#include "game/app/OptionsFile.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/puzzle/OnDeckFactoryHelper.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

const int kStartUpLogMask = Inform | Warning | Error | Fatal;
const char* const kVersionFileName = "Version.ini";
const char* const kVideoSection = "Video";
const char* const kFullscreenKey = "Fullscreen";
const char* const kSoundSection = "Sound";
const char* const kFxVolumeKey = "FXVolume";
const char* const kMusicVolumeKey = "MusicVolume";
const char* const kEffectsGroup = "FX";
// The top of the range for both the effects and the music volume, on the mixer's own scale.
const int kMaxVolume = MIX_MAX_VOLUME;
const char* const kGameCaption = "Pixaroon!";
const char* const kWindowIconName = "images\\Icon.png";
const char* const kAssetsFileName = "Assets_Demo.ini";
const char* const kDefaultFontAsset = "fnt_Expo";
const char* const kDefaultCursorAsset = "mouse_Default";
const char* const kShutDownMessage = "Shut down.";

namespace {

const int kScreenWidth = 640;
const int kScreenHeight = 480;
const int kAudioFrequency = 22050;
const int kAudioChannels = 2;
const int kAudioChunkSize = 2048;
const char* const kNoVideoMessage = "The video mode could not be set; the game cannot run.";
const char* const kNoDataMessage =
    "No game data: none of %s holds pak1.package. Start the game with \"make play\" in its source folder, "
    "or install it with \"make install PREFIX=<folder>\" and start <folder>/bin/pixaroon.";

} // namespace

void openStartUpLog()
{
    gameLog().mask = kStartUpLogMask;
}

// Makes the chosen layout current even when it has no data, and returns false then, so the caller
// can end the start.
bool chooseFileLayout()
{
    const FileLayout layout = FileLayout::choose(FileLayout::Environment::ofProcess());
    FileLayout::setCurrent(layout);
    // The log's folder is made before the message below is logged.
    layout.makeFolderFor(layout.logFile());
    if (layout.hasData())
        return true;
    std::string folders;
    // "." is replaced by the working folder's path, so that the message names a real place. With
    // "/games" as working folder, "." and "/data" become "/games, /data".
    for (const std::string& folder : layout.searchedFolders())
        folders += (folders.empty() ? "" : ", ") + (folder == "." ? zel::currentDirectory() : folder);
    maintLog(Error, kNoDataMessage, folders.c_str());
    return false;
}

void writeVersionBanner(IniFile& version)
{
    maintLog(Inform, "Pixaroon! version %d.%d.%d", version.getInt("Version", "Major"),
             version.getInt("Version", "Minor"), version.getInt("Version", "Build"));
    maintLog(Inform, "Built " + version.section("Version").value("Timestamp"));
}

int readVolume(IniFile& options, const char* key)
{
    // Reads the leading digits and ignores the rest: "80abc" gives 80, "loud" gives 0. A number
    // too large for the type comes back as its largest value, so the clamp still turns it into
    // kMaxVolume; "-5" becomes 0.
    const long long value = std::strtoll(options.section(kSoundSection).value(key).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, 0, kMaxVolume));
}

StartUpSettings readStartUpSettings(IniFile& options, const CommandLine& commandLine)
{
    StartUpSettings settings;
    // Only the number 1 means full screen; any other value starts in a window.
    settings.videoFlags = options.getInt(kVideoSection, kFullscreenKey) == 1 ? SDL_FULLSCREEN : 0;
    settings.bpp = commandLine.getInt("bpp");
    settings.fxVolume = readVolume(options, kFxVolumeKey);
    settings.musicVolume = readVolume(options, kMusicVolumeKey);
    // Added with |= so that the full-screen flag chosen above survives; both modes get it.
    settings.videoFlags |= SDL_RESIZABLE;
    // Leaves both sides 0 when no usable size is kept, which startEngine takes as none.
    readWindowSize(options, settings.windowWidth, settings.windowHeight);
    return settings;
}

void startEngine(const StartUpSettings& settings)
{
    // The game object keeps the icon for the rest of the run.
    SDL_Surface* icon = loadSurface(kWindowIconName);
    // Both sides have to be positive for the kept size to count; otherwise the width is passed as
    // kFitScreen and the height as 0. The screen size of 640 x 480 is passed either way.
    const bool kept = settings.windowWidth > 0 && settings.windowHeight > 0;
    ZK_Game::initialize(kScreenWidth, kScreenHeight, settings.bpp, Display::kSDLDisplayType,
                        settings.videoFlags, icon, kept ? settings.windowWidth : Display::kFitScreen,
                        kept ? settings.windowHeight : 0);
    // Fetched after initialize, which sets up the game object.
    ZK_Game* game = ZK_Game::instance();
    if (!game->display || !game->display->ready)
        maintLog(Fatal, "%s", kNoVideoMessage);
    game->setCaption(kGameCaption, icon);
}

void startAudio(const StartUpSettings& settings)
{
    // The device is opened before the volumes are set, so that opening it cannot reset them.
    openAudio(kAudioFrequency, AUDIO_S16LSB, kAudioChannels, kAudioChunkSize);
    setGroupVolume(kEffectsGroup, settings.fxVolume);
    Mix_VolumeMusic(settings.musicVolume);
}

// The caller owns the UISystem, while the game gets a plain pointer to it as frame client. The
// caller therefore has to keep it for as long as the game runs frames.
std::unique_ptr<UISystem> startUserInterface()
{
    ZK_Game* game = ZK_Game::instance();
    auto ui = std::make_unique<UISystem>(game, game->display);
    game->setFrameClient(ui.get());
    return ui;
}

void installApplicationListener(UISystem& ui)
{
    auto* listener = new GameListener;
    // One listener object serves twice: the game has it as draw listener and the UI system as key
    // listener.
    ZK_Game::instance()->drawListener = listener;
    ui.addKeyListener(listener);
}

void startAssets(IniFile& assetsDocument, UISystem& ui)
{
    ZK_Game* game = ZK_Game::instance();
    auto* assets = new AssetManager(assetsDocument, game->display);
    // The budgets and the language are set before the first asset is fetched below, so they hold
    // from the first font on.
    assets->skinCache().setByteBudget(kSkinCacheBudget);
    assets->fontCache().setByteBudget(kFontCacheBudget);
    assets->texts().choose(TextCatalogue::languageFromEnvironment());
    game->assets = assets;
    // The context brings the asset manager to the UI system before the cursor is set, which is
    // given by asset name and not as a loaded object like the font.
    ui.setContext(UIContext{assets, &ui, game->display});
    ui.setFont(assets->getFont(kDefaultFontAsset));
    ui.setMouseCursor(kDefaultCursorAsset);
}

// Has to run before a dialog containing these controls is built, since the helpers are registered
// under their type names here. The registry gets plain pointers, so a helper must not be a local
// that ends with this call.
void registerGameControls()
{
    // The registry does not own its helpers; these live until the process ends.
    static PictureBrowserFactoryHelper pictureBrowserHelper;
    static OnDeckFactoryHelper pieceBucketHelper;
    registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &pictureBrowserHelper);
    registerDialogHelper(OnDeckFactoryHelper::kTypeName, &pieceBucketHelper);
}
