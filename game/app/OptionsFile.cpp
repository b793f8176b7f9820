#include "game/app/OptionsFile.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"

const char* const kDefaultOptionsFileName = "options-default.ini";
const char* const kSettingsNotSaved = "Your settings could not be saved";

IniFile loadOptions()
{
    const FileLayout& layout = FileLayout::current();
    IniFile options(layout.optionsFile());
    // The player's own data: "Includes" entries stay keys and name no file
    // to read, or to copy into the options at the next save.
    options.setFollowIncludes(false);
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
