#pragma once

#include "UI/Button.h"

class IniSection;

/// The common part of toggle and radio buttons: a checked state and an image
/// for each state, drawn at the top-left corner without text.
class CheckButton : public Button {
public:
    /// Reads "CheckedTexture", "UncheckedTexture", "DisabledTexture",
    /// "DisabledCheckedTexture" and "Checked" (checked only when exactly
    /// "1") from the control section; the skins come from the context's
    /// asset manager.
    CheckButton(IniSection& section, const UIContext& context);

    /// While disabled, the disabled checked image when checked and there is
    /// one, else the disabled image; otherwise the image of the state. An
    /// empty skin draws nothing.
    void draw(Display& display) override;

    void setCheckedSkin(const std::string& assetName);
    void setUncheckedSkin(const std::string& assetName);
    void setDisabledSkin(const std::string& assetName);
    void setDisabledCheckedSkin(const std::string& assetName);

    bool checked = false;
    SharedSkinHandle uncheckedSkin;
    SharedSkinHandle checkedSkin;
    SharedSkinHandle disabledSkin;
    SharedSkinHandle disabledCheckedSkin;

protected:
    static constexpr int kLeftButton = 1;
};
