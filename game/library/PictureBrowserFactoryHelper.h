#pragma once

#include "UI/IniDialogHelper.h"

/// Builds picture browsers for dialog definitions; start-up registers it
/// under kTypeName.
class PictureBrowserFactoryHelper : public IniDialogHelper {
public:
    static const char* const kTypeName;

    /// A new PictureBrowser for a type name of exactly "PictureBrowser",
    /// null for any other.
    UIThing* create(const std::string& typeName, IniSection& section,
                    const UIContext& context) override;
};
