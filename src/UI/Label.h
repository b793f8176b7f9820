#pragma once

#include "UI/UIThing.h"

class IniSection;

/// One line of text, the widget text, placed inside the label's rectangle by
/// its horizontal and vertical justification and cut at the rectangle's
/// edges. It never wraps and never takes the focus. A label that stands for
/// another control of its parent (the check box beside it) passes its left
/// clicks on to that control.
class Label : public UIThing {
public:
    enum HorizontalJustification { Left = 0, Center = 1, Right = 2 };
    enum VerticalJustification { Top = 0, Middle = 1, Bottom = 2 };

    Label() = default;

    /// A label with "HJust" ("Right", "Center", else left) and "VJust"
    /// ("Middle", "Bottom", else top) of section, compared case-sensitively,
    /// standing for the control named by "For" (none when empty).
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// Marks the label dirty, then stores the justification.
    void setHJust(int justification);
    void setVJust(int justification);

    /// Draws the text with getFont (the disabled font while disabled, when
    /// it has one), clipped to the label; without a font it writes the
    /// label's name and " has no font" at Error and draws nothing.
    void draw(Display& display) override;
    bool canFocus() const override;
    /// The label's own click handling, then a left click goes on to the
    /// control it stands for, at that control's centre.
    void mouseClicked(const MouseEvent& event) override;

    /// The name of a sibling control that clicks on the label reach.
    std::string forName;
    /// The font of a disabled label ("DisabledFont"); empty: the label's
    /// own font whether enabled or not.
    FontHandle disabledFont;

    /// 0 left, 1 centre, 2 right.
    int hJust = Left;
    /// 0 top, 1 middle, 2 bottom.
    int vJust = Top;
};
