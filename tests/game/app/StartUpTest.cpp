/*
 * Checks start-up stage by stage. The first tests turn option text and command-line arguments into
 * settings through settingsFor, while the later ones call the log, banner, engine, audio, UI and
 * asset stages directly and look at the state these leave in the game object, the logs and SDL.
 * The last test runs the built program as a process of its own. Files are written under relative
 * names such as options.ini, so the calls within a test share them and their order matters.
 */
#include "game/app/StartUp.h"

#include "Core/Assets/AssetManager.h"
#include "Core/CommandLine.h"
#include "Core/Files/ResourceManager.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Loop/DrawListener.h"
#include "Core/Audio/SoundEffect.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/Font.h"
#include "UI/IniDialogHelper.h"
#include "UI/KeyListener.h"
#include "UI/UISystem.h"
#include "game/app/OptionsFile.h"
#include "PackageWriter.h"
#include "TestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Empty optionsText writes nothing, so an options.ini left by an earlier call or by keepWindowSize
// is read as it stands. Tests use this both to start without a file and to read back one that is
// already there.
StartUpSettings settingsFor(const std::string& optionsText, std::vector<std::string> arguments)
{
    if (!optionsText.empty())
        writeFile("options.ini", optionsText);
    IniFile options = loadOptions();
    CommandLine commandLine;
    // Without a bpp argument the settings get this 0; an argument such as bpp=16 overrides it.
    commandLine.setDefault("bpp", "0");
    // The program name goes in first, as in a real argv. It has to be inserted before the pointers
    // below are taken, because inserting moves the strings and may reallocate the vector.
    arguments.insert(arguments.begin(), "pixaroon");
    // Holds pointers into the strings of arguments, which must stay unchanged until parse has
    // returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    commandLine.parse(static_cast<int>(argv.size()), argv.data());
    return readStartUpSettings(options, commandLine);
}

TEST(StartUp, SettingsFromOptionsAndCommandLine)
{
    const Uint32 resizable = SDL_RESIZABLE;
    StartUpSettings defaults = settingsFor("", {});
    EXPECT_EQ(defaults.videoFlags, resizable) << "the window is always resizable";
    EXPECT_EQ(defaults.bpp, 0);
    EXPECT_EQ(defaults.fxVolume, 0);
    EXPECT_EQ(defaults.musicVolume, 0);
    EXPECT_EQ(defaults.windowWidth, 0);
    EXPECT_EQ(defaults.windowHeight, 0);

    // Fullscreen=2 gives a window just as a missing key does, so the value is not taken as a plain
    // non-zero flag.
    EXPECT_EQ(settingsFor("[Video]\nFullscreen=2\n", {}).videoFlags, resizable);
    EXPECT_EQ(settingsFor("[Video]\nFullscreen=1\n", {}).videoFlags,
              static_cast<Uint32>(SDL_FULLSCREEN) | resizable);
    // Pins the flag as a number too, so the test does not rest on the SDL macro alone.
    EXPECT_EQ(settingsFor("[Video]\nFullscreen=1\n", {}).videoFlags, 0x80000000u | resizable);
    // The options.ini with Fullscreen=1 from the call before is still in place here; only bpp is
    // compared, so it does not matter.
    EXPECT_EQ(settingsFor("", {"bpp=16"}).bpp, 16);
    EXPECT_EQ(settingsFor("", {"bpp=deep"}).bpp, 0);

    StartUpSettings sound = settingsFor("[Sound]\nFXVolume=96\nMusicVolume=64\n", {});
    EXPECT_EQ(sound.fxVolume, 96);
    EXPECT_EQ(sound.musicVolume, 64);
}

TEST(StartUp, VolumesAreClampedToTheMixerScale)
{
    // Numbers too large for an int end at the limit on their own side, 128 or 0, instead of
    // wrapping round. Leading blanks are skipped and text after the digits is ignored, so " 77
    // loud" gives 77, while text without digits gives 0.
    struct Case {
        const char* text;
        int volume;
    } cases[] = {
        {"-50", 0}, {"99999999999999", 128}, {"129", 128}, {"128", 128}, {"0", 0},
        {"-99999999999999999999", 0}, {" 77 loud", 77}, {"loud", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StartUpSettings sound = settingsFor(std::string("[Sound]\nFXVolume=") + c.text +
                                                "\nMusicVolume=" + c.text + "\n",
                                            {});
        EXPECT_EQ(sound.fxVolume, c.volume);
        EXPECT_EQ(sound.musicVolume, c.volume);
    }
}

TEST(StartUp, TheKeptWindowSizeIsReadWhenBothSidesAreWholeNumbersInRange)
{
    // Stricter than the volumes: "1000px" is refused, not read as 1000. The two sides stand or
    // fall together, so one that is missing, empty, zero, negative or too large also drops a good
    // partner; 16385 takes 16384 with it.
    struct Case {
        const char* keys;
        int width, height;
    } cases[] = {
        {"WindowWidth=1000\nWindowHeight=700\n", 1000, 700},
        {"WindowWidth=3840\nWindowHeight=2160\n", 3840, 2160},
        {"WindowWidth=1000\n", 0, 0},
        {"WindowWidth=1000\nWindowHeight=\n", 0, 0},
        {"WindowWidth=0\nWindowHeight=700\n", 0, 0},
        {"WindowWidth=-640\nWindowHeight=480\n", 0, 0},
        {"WindowWidth=1000px\nWindowHeight=700\n", 0, 0},
        {"WindowWidth=99999999999999999999\nWindowHeight=700\n", 0, 0},
        {"WindowWidth=16384\nWindowHeight=16385\n", 0, 0},
        {"Fullscreen=0\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const StartUpSettings settings = settingsFor(std::string("[Video]\n") + c.keys, {});
        EXPECT_EQ(settings.windowWidth, c.width);
        EXPECT_EQ(settings.windowHeight, c.height);
    }
}

TEST(StartUp, KeepingTheWindowSizeChangesNothingElseInTheOptions)
{
    writeFile("options.ini", "[Video]\nFullscreen=1\n[Sound]\nFXVolume=33\n");
    ASSERT_TRUE(keepWindowSize(1000, 700));
    // The empty text makes settingsFor read the file that keepWindowSize has just written, so the
    // volume and the full-screen flag show whether the other keys survived.
    const StartUpSettings settings = settingsFor("", {});
    EXPECT_EQ(settings.windowWidth, 1000);
    EXPECT_EQ(settings.windowHeight, 700);
    EXPECT_EQ(settings.fxVolume, 33);
    EXPECT_TRUE(settings.videoFlags & SDL_FULLSCREEN);

    // Reading the size of an older file leaves it without the keys.
    writeFile("options.ini", "[Video]\nFullscreen=0\n");
    IniFile options = loadOptions();
    // Starts at -1 so that the 0 expected below can only have been written by readWindowSize.
    int width = -1;
    int height = -1;
    readWindowSize(options, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(options.section("Video").values().count("WindowWidth"), 0u);
}

TEST(StartUp, TheOptionsFileFollowsNoIncludes)
{
    // Were the include followed, the volume would be 100 and the full-screen flag set.
    // MusicVolume=5 shows that the including file itself was read.
    writeFile("other.ini", "[Sound]\nFXVolume=100\n[Video]\nFullscreen=1\n");
    StartUpSettings settings = settingsFor("[Includes]\nother.ini\n[Sound]\nMusicVolume=5\n", {});
    EXPECT_EQ(settings.fxVolume, 0);
    EXPECT_EQ(settings.videoFlags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(settings.musicVolume, 5);
}

// A package cut short loses entries; the package reader says so at Error, and
// start-up's mask lets those lines through before the game object starts.
TEST(StartUp, TheStartUpLogWritesErrorsOfDamagedPackages)
{
    PackageWriter writer;
    // picture80 is added last and is among the entries lost when 500 bytes are cut from the end.
    for (int i = 0; i < 81; ++i)
        writer.add("images\\picture" + std::to_string(i) + ".png", std::string(100, 'x'));
    const std::string whole = writer.bytes();
    writeFile("pak1.package", whole.substr(0, whole.size() - 500));
    openStartUpLog();
    MaintLog& log = gameLog();
    EXPECT_EQ(log.mask, kStartUpLogMask);
    EXPECT_TRUE(log.mask & Inform);
    EXPECT_FALSE(log.mask & Debug);
    EXPECT_FALSE(ResourceManager::exists("images\\picture80.png"));
    const std::string text = testing_support::logText();
    EXPECT_NE(text.find("*Error: pak1.package - "), std::string::npos) << text;
    // The damaged package is still reported as loaded; losing some entries does not reject the
    // whole file.
    EXPECT_NE(text.find("Inform: Loaded: pak1.package\n"), std::string::npos);
}

TEST(StartUp, WithoutAnOptionsFileTheShippedDefaultsGiveAWindowAndMiddleVolumes)
{
    ResourceManager::addPackage(std::string(PIXAROON_RUN_DIR) + "/pak1.package");
    // Must come before the call with [Sound] text below, which creates an options.ini and so ends
    // the use of the defaults.
    const StartUpSettings defaults = settingsFor("", {});
    EXPECT_EQ(defaults.videoFlags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(defaults.windowWidth, 0) << "the first window is chosen from the screen";
    EXPECT_EQ(defaults.fxVolume, 64);
    EXPECT_EQ(defaults.musicVolume, 64);
    // MusicVolume is missing from this file and comes out as 0, not as the default 64: the
    // defaults stand in for a missing file, not for missing keys.
    EXPECT_EQ(settingsFor("[Sound]\nFXVolume=8\n", {}).musicVolume, 0)
        << "the player's own file is read alone";
    EXPECT_FALSE(std::filesystem::exists("options-default.ini"));
}

TEST(StartUp, VersionBanner)
{
    // The banner is written at Inform, so the mask must let that level through for the lines to
    // reach the log.
    MaintLog::get(kMaintenanceLogName).mask = Inform;
    writeFile("Version.ini", "[Version]\nMajor=2\nMinor=1\nBuild=7\nTimestamp=Jan 5 2004\n");
    IniFile version(kVersionFileName);
    version.load();
    writeVersionBanner(version);
    // Never loaded, so it has no values: the numbers come out as 0 and the build time as empty
    // text.
    IniFile missing("NoVersion.ini");
    writeVersionBanner(missing);

    const std::string log = testing_support::logText();
    const std::size_t first = log.find("Inform: Pixaroon! version 2.1.7\n");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_LT(first, log.find("Inform: Built Jan 5 2004\n"));
    EXPECT_NE(log.find("Inform: Pixaroon! version 0.0.0\n"), std::string::npos);
    EXPECT_NE(log.find("Inform: Built \n"), std::string::npos);
}

TEST(StartUp, EngineAudioAndApplicationListenerStages)
{
    // Only Inform is set here, so the wider mask checked below must come from the stages
    // themselves.
    MaintLog::get(kMaintenanceLogName).mask = Inform;
    StartUpSettings settings;
    settings.bpp = 32;
    settings.fxVolume = 96;
    settings.musicVolume = 64;
    startEngine(settings);
    startAudio(settings);
    std::unique_ptr<UISystem> ui = startUserInterface();
    installApplicationListener(*ui);

    ZK_Game* game = ZK_Game::instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->display, nullptr);
    EXPECT_TRUE(game->display->ready);
    EXPECT_EQ(game->display->width, 640);
    EXPECT_EQ(game->display->height, 480);
    EXPECT_EQ(game->display->type, Display::kSDLDisplayType);
    EXPECT_EQ(MaintLog::get(kMaintenanceLogName).mask, Inform | Warning | Error | Fatal);

    // SDL hands out pointers to its own strings, so they are not freed here.
    char* title = nullptr;
    char* iconTitle = nullptr;
    SDL_WM_GetCaption(&title, &iconTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Pixaroon!");
    EXPECT_EQ(game->caption, "Pixaroon!");

    EXPECT_EQ(groupVolume("FX"), 96);
    // A volume of -1 only asks for the current value and changes nothing.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    ASSERT_NE(game->drawListener, nullptr);
    auto* listener = dynamic_cast<KeyListener*>(game->drawListener);
    ASSERT_NE(listener, nullptr) << "one object is both listeners";
    EXPECT_EQ(ui->keyListeners.count(listener), 1u);
    EXPECT_EQ(game->frameClient(), ui.get()) << "the game object runs its frames for the UI system";
    EXPECT_EQ(ui->root(), ui.get());
    EXPECT_EQ(ui->rect.w, 640);
    EXPECT_EQ(ui->rect.h, 480);
    EXPECT_EQ(game->display->surface()->w, 640) << "the dummy driver knows no screen to fit";
    game->update();
    // The game object outlives the UI system here. If it kept the pointer, its next frame would
    // call into a destroyed object.
    ui.reset();
    EXPECT_EQ(game->frameClient(), nullptr) << "a UI system that goes stops being the frame client";
}

TEST(StartUp, AssetAndCustomControlStages)
{
    // Added before the assets document is loaded, so that the document and the files it names can
    // be found in the package.
    ResourceManager::addPackage(std::string(PIXAROON_RUN_DIR) + "/pak1.package");
    StartUpSettings settings;
    settings.bpp = 32;
    startEngine(settings);
    std::unique_ptr<UISystem> ui = startUserInterface();
    IniFile assetsDocument(kAssetsFileName);
    assetsDocument.load();
    startAssets(assetsDocument, *ui);
    registerGameControls();

    ZK_Game* game = ZK_Game::instance();
    ASSERT_NE(game->assets, nullptr);
    EXPECT_EQ(game->assets->skinCache().byteBudget(), 6000000u);
    EXPECT_EQ(game->assets->fontCache().byteBudget(), 6000000u);
    EXPECT_EQ(game->assets->soundCache().byteBudget(), 0u);
    EXPECT_EQ(ui->context().assets, game->assets) << "the root is given its context";
    EXPECT_EQ(ui->context().display, game->display);
    // A set handle only names a font; asking for its height below makes sure that a usable one is
    // behind it.
    ASSERT_TRUE(ui->getFont().isSet());
    EXPECT_GT(ui->getFont().get()->getHeight(), 0) << "the default font loads";
    EXPECT_TRUE(ui->getMouseCursor().isSet());
    EXPECT_NE(findDialogHelper("PictureBrowser"), nullptr);
    EXPECT_NE(findDialogHelper("PieceBucket"), nullptr);
}

TEST(GameProgram, EndsWithAFatalLineWhenTheVideoModeCannotBeSet)
{
    const std::string game = testing_support::gamePath();
    ASSERT_FALSE(game.empty());
    // The program runs in the test's working directory, where it looks for its package and leaves
    // the Maintenance.log read below.
    std::filesystem::copy_file(std::string(PIXAROON_RUN_DIR) + "/pak1.package", "pak1.package");
    // The dummy driver needs no screen, and bpp=7 is a depth for which the mode cannot be set. An
    // exit status keeps eight bits, so a result of -1 arrives as 255.
    EXPECT_EQ(testing_support::runCommand("SDL_VIDEODRIVER=dummy " + game + " bpp=7", "output.txt"),
              255);
    const std::string log = readFile("Maintenance.log");
    // Shows that the argument got as far as the video set-up, so the failure is the intended one
    // and not an earlier stop.
    EXPECT_NE(log.find("Bpp: 7, Type: SDL"), std::string::npos) << log;
    EXPECT_NE(log.find("*Error: Failed to initialize Video\n"), std::string::npos);
    EXPECT_NE(log.find("*FATAL ERROR: The video mode could not be set; the game cannot run.\n"),
              std::string::npos);
}

} // namespace
