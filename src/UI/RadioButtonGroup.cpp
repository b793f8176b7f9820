/*
 * Keeps named groups in one shared map and links them with their buttons in both directions: the
 * group lists the button, and the button points back. add, leave and the destructor change both
 * sides together, so neither keeps a pointer to something deleted.
 */
#include "UI/RadioButtonGroup.h"

#include "UI/RadioButton.h"
#include "UI/RadioButtonGroupListener.h"

#include <algorithm>
#include <map>

namespace {

std::map<std::string, RadioButtonGroup*>& registry()
{
    static std::map<std::string, RadioButtonGroup*> groups;
    return groups;
}

} // namespace

RadioButtonGroup* RadioButtonGroup::get(const std::string& name)
{
    // The reference is to the map's own slot, null for a new name, so assigning to it registers
    // the group.
    RadioButtonGroup*& group = registry()[name];
    if (!group)
        group = new RadioButtonGroup(name);
    return group;
}

void RadioButtonGroup::remove(const std::string& name)
{
    const auto found = registry().find(name);
    if (found == registry().end())
        return;
    // Buttons detached by the delete do not rejoin when get later creates a group of the same
    // name.
    RadioButtonGroup* group = found->second;
    registry().erase(found);
    delete group;
}

RadioButtonGroup::~RadioButtonGroup()
{
    for (RadioButton* button : buttons)
        button->group = nullptr;
}

void RadioButtonGroup::add(RadioButton* button)
{
    if (!button || std::find(buttons.begin(), buttons.end(), button) != buttons.end())
        return;
    // Leaving the old group clears button->group, so the new one is set afterwards.
    if (button->group && button->group != this)
        button->group->leave(button);
    buttons.push_back(button);
    button->group = this;
}

void RadioButtonGroup::leave(RadioButton* button)
{
    buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
    if (button && button->group == this)
        button->group = nullptr;
}

// All flags are set before listeners are told, so they see the final state. A button outside the
// group unchecks every member and reports -1.
void RadioButtonGroup::select(RadioButton* button)
{
    for (RadioButton* member : buttons) {
        member->checked = member == button;
        member->setDirty(true);
    }
    RadioButtonGroupEvent event;
    event.id = selectedId();
    event.group = this;
    listeners.notify(&RadioButtonGroupListener::selectionChanged, event);
}

int RadioButtonGroup::selectedId() const
{
    for (const RadioButton* button : buttons)
        if (button->checked)
            return button->id;
    return -1;
}

void RadioButtonGroup::addListener(RadioButtonGroupListener* listener)
{
    if (listener)
        listeners.add(listener);
}

void RadioButtonGroup::removeListener(RadioButtonGroupListener* listener)
{
    listeners.remove(listener);
}
