/*
 * Loads the player's options as one document, lets callers read or change it in memory, and writes
 * it back under the player's file name. loadOptions chooses between the player's file and the
 * shipped defaults, and saveOptions stores the result. keepWindowSize goes through the whole cycle
 * on a fresh copy, so the other settings are carried over as they are in the file.
 */
#include "game/app/OptionsFile.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "Core/MaintLog.h"

#include <cerrno>
#include <cstdlib>

const char* const kDefaultOptionsFileName = "options-default.ini";
const char* const kSettingsNotSaved = "Your settings could not be saved";
const char* const kLastPackageSection = "MainMenu";
const char* const kLastPackageKey = "Package";
const char* const kWindowWidthKey = "WindowWidth";
const char* const kWindowHeightKey = "WindowHeight";
const int kLargestWindowSide = 16384;

namespace {

const char* const kVideoSectionName = "Video";
const char* const kWindowNotKeptFormat = "The window size was not kept: %s";

/// The value of key in section as a side of 1 to kLargestWindowSide
/// pixels; 0 otherwise. A missing key is not created.
int windowSide(IniSection& section, const char* key)
{
    const auto found = section.values().find(key);
    if (found == section.values().end() || found->second.empty())
        return 0;
    const std::string& value = found->second;
    // strtol sets errno only on failure, so an old value left here would make a good number look
    // bad.
    errno = 0;
    char* end = nullptr;
    const long side = std::strtol(value.c_str(), &end, 10);
    // The whole text has to be a number in range: "800" gives 800, while "800px" stops at the p,
    // and "0" and "20000" are out of range, so these three give 0.
    if (errno != 0 || *end != '\0' || side < 1 || side > kLargestWindowSide)
        return 0;
    return static_cast<int>(side);
}

} // namespace

IniFile loadOptions()
{
    const FileLayout& layout = FileLayout::current();
    IniFile options(layout.optionsFile());
    // The player's own data: "Includes" entries stay keys and name no file
    // to read, or to copy into the options at the next save.
    options.setFollowIncludes(false);
    // Either branch fills the same document, whose name was set from the layout above.
    if (fileExists(options.fileName()))
        options.load();
    else
        options.parseFile(kDefaultOptionsFileName);
    return options;
}

bool saveOptions(const IniFile& options, std::string* reason)
{
    FileLayout::current().makeFolderFor(options.fileName());
    return options.save(options.fileName(), reason);
}

void readWindowSize(IniFile& options, int& width, int& height)
{
    IniSection& video = options.section(kVideoSectionName);
    width = windowSide(video, kWindowWidthKey);
    height = windowSide(video, kWindowHeightKey);
    // One bad side discards both: a width of 800 with an unreadable height gives 0 x 0, so a
    // caller does not get half a size.
    if (width == 0 || height == 0)
        width = height = 0;
}

void writeWindowSize(IniFile& options, int width, int height)
{
    options.section(kVideoSectionName).value(kWindowWidthKey) = std::to_string(width);
    options.section(kVideoSectionName).value(kWindowHeightKey) = std::to_string(height);
}

bool keepWindowSize(int width, int height)
{
    IniFile options = loadOptions();
    int keptWidth = 0;
    int keptHeight = 0;
    readWindowSize(options, keptWidth, keptHeight);
    // An unchanged size costs no write. Where none is kept the size reads as 0 x 0, so the first
    // real size differs and is saved.
    if (keptWidth == width && keptHeight == height)
        return true;
    writeWindowSize(options, width, height);
    std::string reason;
    if (!saveOptions(options, &reason)) {
        maintLog(Warning, kWindowNotKeptFormat, reason.empty() ? "unknown cause" : reason.c_str());
        return false;
    }
    return true;
}
