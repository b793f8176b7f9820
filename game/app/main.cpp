#include "Core/CommandLine.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Loop/QuitRequest.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/UISystem.h"
#include "game/app/LaunchRequest.h"
#include "game/app/OptionsFile.h"
#include "game/app/ScreenFlow.h"
#include "game/app/StartUp.h"

#include <malloc.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // Images, glyph strips and textures of a screen come and go by the
    // megabyte. Each block of 128 KiB and more gets a mapping of its own,
    // which goes back to the system when freed; left to itself the
    // allocator raises that bound after the first large free and keeps such
    // blocks in a heap that seldom shrinks.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // From the first moment on, SIGINT, SIGTERM and SIGHUP end the game
    // through its shut-down; the engine installs the handlers again over
    // SDL's.
    QuitRequest::installSignalHandlers();
    const LaunchRequest request = readLaunchRequest(argc, argv);
    switch (request.action) {
    case LaunchRequest::ShowHelp: std::fputs(helpText().c_str(), stdout); return 0;
    case LaunchRequest::ShowVersion: std::fputs(versionText().c_str(), stdout); return 0;
    case LaunchRequest::Refuse: std::fputs(unknownOptionLine(request.unknownOption).c_str(), stderr); return kUsageExitStatus;
    case LaunchRequest::Play: break;
    }
    if (!chooseFileLayout())
        return 1;
    openStartUpLog();
    if (request.verbose)
        gameLog().terminalMask = MaintLog::kEverySeverity;

    auto version = std::make_unique<IniFile>(kVersionFileName);
    version->load();
    writeVersionBanner(*version);

    auto commandLine = std::make_unique<CommandLine>();
    commandLine->setDefault("bpp", "0");
    commandLine->parse(request.settings);
    for (const std::string& ignored : request.ignoredPaths)
        maintLog(Warning, "One picture at a time: " + ignored + " is not opened");
    // The photo or folder the player named is read wherever it lies, and
    // only ever as a file.
    const OpenedAtStart opened = OpenedAtStart::of(request.path);
    if (!request.path.empty()) {
        maintLog(Inform, "Opening: " + request.path);
        FileLayout::admitPath(request.path);
    }

    auto options = std::make_unique<IniFile>(loadOptions());
    StartUpSettings settings = readStartUpSettings(*options, *commandLine);
    applyWindowMode(request, settings);

    startEngine(settings);
    ZK_Game* engine = ZK_Game::instance();
    const int startWidth = engine->display ? engine->display->windowedWidth() : 0;
    const int startHeight = engine->display ? engine->display->windowedHeight() : 0;
    startAudio(settings);
    // The root of the widget tree lives for the run; the screens, dialogs
    // and controls get it handed down.
    std::unique_ptr<UISystem> ui = startUserInterface();
    installApplicationListener(*ui);

    options.reset();

    auto assetsDocument = std::make_unique<IniFile>(kAssetsFileName);
    assetsDocument->load();
    startAssets(*assetsDocument, *ui);
    registerGameControls();

    ZK_Game* game = ZK_Game::instance();
    runScreenFlow(*game, UIContext{game->assets, ui.get(), game->display}, opened);
    // A window the player gave another size opens at that size next time.
    if (game->display && game->display->ready &&
        (game->display->windowedWidth() != startWidth || game->display->windowedHeight() != startHeight))
        keepWindowSize(game->display->windowedWidth(), game->display->windowedHeight());

    assetsDocument.reset();
    commandLine.reset();
    version.reset();
    maintLog(Inform, "%s", kShutDownMessage);
    return 0;
}
