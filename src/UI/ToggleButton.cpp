/*
 * Flips a two-state button on a left click and keeps it exclusive with an optional sibling, which
 * is looked up by id among the parent's children at each change of state.
 */
#include "UI/ToggleButton.h"

#include "UI/Container.h"

ToggleButton::ToggleButton(IniSection& section, const UIContext& context)
    : CheckButton(section, context)
{
}

UIThing* ToggleButton::createFromSection(IniSection& section, const UIContext& context)
{
    return new ToggleButton(section, context);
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
        // The flag is written directly, since a partner paired back with this toggle would refuse
        // setChecked(false).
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
