#pragma once

#include <cstdint>

class CommandLine;
class IniFile;

/// What start-up takes from the options file and the command line.
struct StartUpSettings {
    std::uint32_t videoFlags = 0;
    int bpp = 0;
    int fxVolume = 0;
    int musicVolume = 0;
};

extern const char* const kVersionFileName;
extern const char* const kOptionsFileName;

/// Writes "Pixaroon! version M.m.b" and "Built <timestamp>" at Inform.
void writeVersionBanner(IniFile& version);

/// Full screen only when Video/Fullscreen reads exactly 1; the depth from the
/// "bpp" option; the two volumes from the Sound section.
StartUpSettings readStartUpSettings(IniFile& options, const CommandLine& commandLine);
