#pragma once

#include <string>

class IniFile;

/// The player's options file, which start-up, the options dialog and the
/// rules screen read and write. Its one name comes from the file layout
/// (FileLayout::optionsFile); its sections and keys are in StartUp.h and
/// ScreenFlow.h.

/// The read-only defaults shipped with the game's data, read while the
/// player has no options file of their own; never written.
extern const char* const kDefaultOptionsFileName;
/// What the player is told when the options cannot be written, before the
/// cause.
extern const char* const kSettingsNotSaved;

/// The player's options: their options file, or while they have none the
/// shipped defaults. The document is named after the player's file either
/// way, so saving it writes that file. Its "Includes" entries are not
/// followed: they stay keys of the document.
IniFile loadOptions();

/// Saves the document as the player's options file, making its folder
/// first when it is missing. False when it cannot be written (the failure
/// is logged by IniFile::save), with its cause in words in reason when one is
/// given.
bool saveOptions(const IniFile& options, std::string* reason = nullptr);

/// Where the package or photo folder the player chose last in the main menu
/// is kept by its entry in the list, to be selected again at the next start.
extern const char* const kLastPackageSection;
extern const char* const kLastPackageKey;

/// Keys of the Video section that keep the size of the game's window, in
/// pixels, from one run to the next.
extern const char* const kWindowWidthKey;
extern const char* const kWindowHeightKey;
/// The largest side a kept window size may give.
extern const int kLargestWindowSide;

/// The kept window size: both keys as whole numbers from 1 to
/// kLargestWindowSide. 0 x 0 when either is missing or is not such a number
/// (an options file of an older game has neither).
void readWindowSize(IniFile& options, int& width, int& height);
/// Sets both keys in options to width x height.
void writeWindowSize(IniFile& options, int width, int height);
/// Keeps width x height in the player's options file, changing nothing else
/// in it; a failure is logged at Warning. False when not written.
bool keepWindowSize(int width, int height);
