/*
 * Ties a check button to a named group, which then decides what is checked. The group pointer is
 * null without a group.
 */
#include "UI/RadioButton.h"

#include "Core/Files/IniFile.h"
#include "UI/RadioButtonGroup.h"

namespace {

const char* const kGroupKey = "Group";

} // namespace

RadioButton::RadioButton(IniSection& section, const UIContext& context)
    : CheckButton(section, context)
{
    const std::string groupName = section.value(kGroupKey);
    if (!groupName.empty())
        RadioButtonGroup::get(groupName)->add(this);
}

RadioButton::~RadioButton()
{
    if (group)
        group->leave(this);
}

UIThing* RadioButton::createFromSection(IniSection& section, const UIContext& context)
{
    return new RadioButton(section, context);
}

// Selects first, so the button's own click handling runs with the new state. It calls Button
// directly, passing over CheckButton.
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
