/*
 * Keeps a single map from type name to helper for the whole program.
 */
#include "UI/IniDialogHelper.h"

#include <map>

namespace {

/// Type names compare case-sensitively.
std::map<std::string, IniDialogHelper*>& registry()
{
    // Created on the first call, so a helper can be registered even while other globals are still
    // being initialised.
    static std::map<std::string, IniDialogHelper*> helpers;
    return helpers;
}

} // namespace

void registerDialogHelper(const std::string& typeName, IniDialogHelper* helper)
{
    if (helper)
        registry()[typeName] = helper;
    else
        registry().erase(typeName);
}

IniDialogHelper* findDialogHelper(const std::string& typeName)
{
    const auto found = registry().find(typeName);
    return found == registry().end() ? nullptr : found->second;
}
