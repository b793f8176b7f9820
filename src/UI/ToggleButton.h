#pragma once

#include "UI/CheckButton.h"

class IniSection;

/// A check box: a click switches it between checked and unchecked, and it
/// shows the image of its state (or the disabled image) at its top-left
/// corner, without text. A disabled toggle keeps its state when clicked but
/// still tells its action listeners.
class ToggleButton : public CheckButton {
public:
    /// No partner: partnerId never names a sibling unless code sets it.
    static constexpr int kNoPartner = -1;

    /// See CheckButton.
    ToggleButton(IniSection& section, const UIContext& context);

    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// A left click on an enabled toggle flips its state; then the button's
    /// click.
    void mouseClicked(const MouseEvent& event) override;

    /// Sets the state and repaints. With a partner (a sibling toggle whose id
    /// is partnerId), checking this one unchecks the partner, and this one
    /// cannot be unchecked directly.
    void setChecked(bool value);

    int partnerId = kNoPartner;

private:
    /// The sibling toggle that is exclusive with this one, or null.
    ToggleButton* partner() const;
};
