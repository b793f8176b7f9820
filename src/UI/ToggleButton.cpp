#include "UI/ToggleButton.h"

#include "Core/IniFile.h"
#include "UI/CheckButtonKeys.h"
#include "UI/Container.h"

namespace {

const int kLeftButton = 1;

} // namespace

ToggleButton::ToggleButton(IniSection& section)
{
    const CheckButtonKeys keys = CheckButtonKeys::read(section);
    if (!keys.checkedTexture.empty())
        setCheckedSkin(keys.checkedTexture);
    if (!keys.uncheckedTexture.empty())
        setUncheckedSkin(keys.uncheckedTexture);
    if (!keys.disabledTexture.empty())
        setDisabledSkin(keys.disabledTexture);
    checked = keys.checked;
}

UIThing* ToggleButton::createFromSection(IniSection& section)
{
    return new ToggleButton(section);
}

void ToggleButton::draw(Display& display)
{
    if (!enabled && disabledSkin.isSet())
        drawAtTopLeft(display, disabledSkin);
    else if (checked && checkedSkin.isSet())
        drawAtTopLeft(display, checkedSkin);
    else if (!checked && uncheckedSkin.isSet())
        drawAtTopLeft(display, uncheckedSkin);
}

void ToggleButton::mouseClicked(const MouseEvent& event)
{
    if (enabled && event.button == kLeftButton)
        setChecked(!checked);
    Button::mouseClicked(event);
}

void ToggleButton::setChecked(bool value)
{
    setDirty(true);
    if (ToggleButton* other = partner()) {
        if (!value)
            return;
        other->checked = false;
    }
    checked = value;
}

ToggleButton* ToggleButton::partner() const
{
    if (partnerId == kNoPartner || !parent)
        return nullptr;
    for (UIThing* sibling : parent->children) {
        if (sibling == this || sibling->id != partnerId)
            continue;
        if (auto* toggle = dynamic_cast<ToggleButton*>(sibling))
            return toggle;
    }
    return nullptr;
}

void ToggleButton::setCheckedSkin(const std::string& assetName)
{
    setSkin(checkedSkin, assetName);
}

void ToggleButton::setUncheckedSkin(const std::string& assetName)
{
    setSkin(uncheckedSkin, assetName);
}

void ToggleButton::setDisabledSkin(const std::string& assetName)
{
    setSkin(disabledSkin, assetName);
}
