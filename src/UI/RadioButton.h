#pragma once

#include "UI/CheckButton.h"

class IniSection;
class RadioButtonGroup;

/// A check box in a named group of which one button is selected: a click
/// selects it in its group (without a group it just becomes checked). It
/// draws like a toggle button: the image of its state at its top-left
/// corner, without text.
class RadioButton : public CheckButton {
public:
    /// Reads the keys of CheckButton and "Group"; a group name joins the
    /// group of that name.
    RadioButton(IniSection& section, const UIContext& context);
    /// Leaves its group.
    ~RadioButton() override;

    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// A left click on an enabled button selects it; then the button's click.
    void mouseClicked(const MouseEvent& event) override;

    /// Not owned; cleared when the group is removed.
    RadioButtonGroup* group = nullptr;
};
