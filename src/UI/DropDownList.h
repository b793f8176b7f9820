#pragma once

#include "UI/List.h"

/// A one-line list on a grey field: the selected item's text between a "<"
/// on the left, shown when there is an item before it, and a ">" on the
/// right, shown when there is one after it. Clicking an arrow's column or
/// pressing the left and right arrows steps the selection and tells the
/// item listeners. It shows no scroll bar and no highlight.
class DropDownList : public List {
public:
    explicit DropDownList(const UIContext& context = UIContext()) : List(context) {}

    /// A drop-down list; it reads no keys of section.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// Fills the list grey and draws the selected text and the arrows; with
    /// items but no selection it selects the first item, without telling
    /// the listeners.
    void draw(Display& display) override;
    /// Any button: left of the "<" column's end steps back, right of the ">"
    /// column's start steps on. Nothing goes to the children.
    void mouseClicked(const MouseEvent& event) override;
    /// Left and right step the selection; no key is passed on, not even Tab.
    void keyPressed(const KeyEvent& event) override;

private:
    /// The width of "<" in the list's font; 0 without a font.
    int arrowWidth() const;
};
