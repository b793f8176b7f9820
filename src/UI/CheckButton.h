#pragma once

#include "UI/Button.h"

class IniSection;

/// The common part of toggle and radio buttons: a checked state and an image
/// for each state, drawn at the top-left corner without text.
class CheckButton : public Button {
public:
    /// Reads "CheckedTexture", "UncheckedTexture", "DisabledTexture" and
    /// "Checked" (checked only when exactly "1") from the control section.
    explicit CheckButton(IniSection& section);

    /// The disabled image while disabled, else the image of the state; an
    /// empty skin draws nothing.
    void draw(Display& display) override;

    void setCheckedSkin(const std::string& assetName);
    void setUncheckedSkin(const std::string& assetName);
    void setDisabledSkin(const std::string& assetName);

    bool checked = false;
    SharedSkinHandle uncheckedSkin;
    SharedSkinHandle checkedSkin;
    SharedSkinHandle disabledSkin;

protected:
    static constexpr int kLeftButton = 1;
};
