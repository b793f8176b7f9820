#include "UI/RadioButton.h"

#include "Core/IniFile.h"
#include "UI/CheckButtonKeys.h"
#include "UI/RadioButtonGroup.h"

namespace {

const char* const kGroupKey = "Group";
const int kLeftButton = 1;

} // namespace

RadioButton::RadioButton(IniSection& section)
{
    const CheckButtonKeys keys = CheckButtonKeys::read(section);
    if (!keys.checkedTexture.empty())
        setCheckedSkin(keys.checkedTexture);
    if (!keys.uncheckedTexture.empty())
        setUncheckedSkin(keys.uncheckedTexture);
    if (!keys.disabledTexture.empty())
        setDisabledSkin(keys.disabledTexture);
    checked = keys.checked;
    const std::string groupName = section.value(kGroupKey);
    if (!groupName.empty())
        RadioButtonGroup::get(groupName)->add(this);
}

RadioButton::~RadioButton()
{
    if (group)
        group->leave(this);
}

UIThing* RadioButton::createFromSection(IniSection& section)
{
    return new RadioButton(section);
}

void RadioButton::draw(Display& display)
{
    if (!enabled && disabledSkin.isSet())
        drawAtTopLeft(display, disabledSkin);
    else if (checked && checkedSkin.isSet())
        drawAtTopLeft(display, checkedSkin);
    else if (!checked && uncheckedSkin.isSet())
        drawAtTopLeft(display, uncheckedSkin);
}

void RadioButton::mouseClicked(const MouseEvent& event)
{
    if (enabled && event.button == kLeftButton) {
        if (group) {
            group->select(this);
        } else {
            checked = true;
            setDirty(true);
        }
    }
    Button::mouseClicked(event);
}

void RadioButton::setCheckedSkin(const std::string& assetName)
{
    setSkin(checkedSkin, assetName);
}

void RadioButton::setUncheckedSkin(const std::string& assetName)
{
    setSkin(uncheckedSkin, assetName);
}

void RadioButton::setDisabledSkin(const std::string& assetName)
{
    setSkin(disabledSkin, assetName);
}
