#pragma once

#include "Core/IniFile.h"

#include <string>

/// The keys that toggle and radio buttons read from their control section.
struct CheckButtonKeys {
    std::string checkedTexture;
    std::string uncheckedTexture;
    std::string disabledTexture;
    /// "Checked" is exactly "1".
    bool checked = false;

    static CheckButtonKeys read(IniSection& section)
    {
        CheckButtonKeys keys;
        keys.checkedTexture = section.value("CheckedTexture");
        keys.uncheckedTexture = section.value("UncheckedTexture");
        keys.disabledTexture = section.value("DisabledTexture");
        keys.checked = section.value("Checked") == "1";
        return keys;
    }
};
