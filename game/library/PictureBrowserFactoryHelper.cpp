/*
 * Turns a dialog definition's type name into a PictureBrowser; a null result tells the caller that
 * the type is not its own.
 */
#include "game/library/PictureBrowserFactoryHelper.h"

#include "game/library/PictureBrowser.h"

const char* const PictureBrowserFactoryHelper::kTypeName = "PictureBrowser";

UIThing* PictureBrowserFactoryHelper::create(const std::string& typeName, IniSection& section,
                                             const UIContext& context)
{
    if (typeName != kTypeName)
        return nullptr;
    return new PictureBrowser(section, context);
}
