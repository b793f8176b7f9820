#include "game/app/StartUp.h"

#include "Core/CommandLine.h"
#include "Core/IniFile.h"
#include "Core/MaintLog.h"

#include <SDL.h>

const char* const kVersionFileName = "Version.ini";
const char* const kOptionsFileName = "options.ini";

void writeVersionBanner(IniFile& version)
{
    maintLog(Inform, "Pixaroon! version %d.%d.%d", version.getInt("Version", "Major"),
             version.getInt("Version", "Minor"), version.getInt("Version", "Build"));
    maintLog(Inform, "Built " + version.section("Version").value("Timestamp"));
}

StartUpSettings readStartUpSettings(IniFile& options, const CommandLine& commandLine)
{
    StartUpSettings settings;
    settings.videoFlags = options.getInt("Video", "Fullscreen") == 1 ? SDL_FULLSCREEN : 0;
    settings.bpp = commandLine.getInt("bpp");
    settings.fxVolume = options.getInt("Sound", "FXVolume");
    settings.musicVolume = options.getInt("Sound", "MusicVolume");
    return settings;
}
