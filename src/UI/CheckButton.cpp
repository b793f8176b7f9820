/*
 * Loads a two-state button from its section and draws one image chosen by the enabled and checked
 * flags. The skins go through Button::setSkin, so a frame change in one repaints the button as it
 * does for a plain button.
 */
#include "UI/CheckButton.h"

#include "Core/Files/IniFile.h"

namespace {

const char* const kCheckedTextureKey = "CheckedTexture";
const char* const kUncheckedTextureKey = "UncheckedTexture";
const char* const kDisabledTextureKey = "DisabledTexture";
const char* const kDisabledCheckedTextureKey = "DisabledCheckedTexture";
const char* const kCheckedKey = "Checked";

} // namespace

CheckButton::CheckButton(IniSection& section, const UIContext& context)
{
    // Comes first because the skin setters below look up their assets through the context.
    setContext(context);
    const std::string& checkedTexture = section.value(kCheckedTextureKey);
    if (!checkedTexture.empty())
        setCheckedSkin(checkedTexture);
    const std::string& uncheckedTexture = section.value(kUncheckedTextureKey);
    if (!uncheckedTexture.empty())
        setUncheckedSkin(uncheckedTexture);
    const std::string& disabledTexture = section.value(kDisabledTextureKey);
    if (!disabledTexture.empty())
        setDisabledSkin(disabledTexture);
    const std::string& disabledCheckedTexture = section.value(kDisabledCheckedTextureKey);
    if (!disabledCheckedTexture.empty())
        setDisabledCheckedSkin(disabledCheckedTexture);
    checked = section.value(kCheckedKey) == "1";
}

void CheckButton::draw(Display& display)
{
    // With no disabled image that fits, a disabled button falls back to the image of its checked
    // state. A checked button without a checked skin draws nothing rather than the unchecked one.
    // Button::draw is not called, so pressing and hovering do not change the image.
    if (!enabled && checked && disabledCheckedSkin.isSet())
        drawAtTopLeft(display, disabledCheckedSkin);
    else if (!enabled && disabledSkin.isSet())
        drawAtTopLeft(display, disabledSkin);
    else if (checked && checkedSkin.isSet())
        drawAtTopLeft(display, checkedSkin);
    else if (!checked && uncheckedSkin.isSet())
        drawAtTopLeft(display, uncheckedSkin);
}

void CheckButton::setCheckedSkin(const std::string& assetName)
{
    setSkin(checkedSkin, assetName);
}

void CheckButton::setUncheckedSkin(const std::string& assetName)
{
    setSkin(uncheckedSkin, assetName);
}

void CheckButton::setDisabledSkin(const std::string& assetName)
{
    setSkin(disabledSkin, assetName);
}

void CheckButton::setDisabledCheckedSkin(const std::string& assetName)
{
    setSkin(disabledCheckedSkin, assetName);
}
