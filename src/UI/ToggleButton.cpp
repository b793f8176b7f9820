#include "UI/ToggleButton.h"

#include "UI/Container.h"

ToggleButton::ToggleButton(IniSection& section) : CheckButton(section) {}

UIThing* ToggleButton::createFromSection(IniSection& section)
{
    return new ToggleButton(section);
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
