#pragma once

#include "UI/UIThing.h"

#include <vector>

/// A widget with children, drawn in list order (the last one on top). It
/// routes mouse events to the child under the pointer and key events to
/// its focused child. It never owns its children.
class Container : public UIThing {
public:
    Container() = default;
    ~Container() override;

    std::string getTypeName() const override;
    bool isContainer() const override;
    /// True when any child is dirty; the container's own flag is not asked.
    bool isDirty() const override;
    /// Stores the flag; true also makes every child dirty.
    void setDirty(bool dirty) override;
    /// Paints every child in list order.
    void draw(Display& display) override;
    /// Gives the focus position to the first child (without telling it),
    /// then shows the container like any widget.
    void show() override;
    /// A container always counts as focused; gainFocus and loseFocus do
    /// nothing.
    bool hasFocus() const override;
    void gainFocus() override;
    void loseFocus() override;

    /// Mouse events go to the first child in list order whose rectangle holds
    /// the event position; a press, release, click or double click also gives
    /// that child the focus when it can take it. Over no child the container
    /// handles the event itself, as any widget does.
    void mousePressed(const MouseEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;
    void mouseClicked(const MouseEvent& event) override;
    void mouseDoubleClicked(const MouseEvent& event) override;
    void mouseMoved(const MouseEvent& event) override;
    void mouseEntered(const MouseEvent& event) override;
    void mouseExited(const MouseEvent& event) override;
    /// Tab (9) moves the focus (to the parent's traversal when no child here
    /// can take it); any other key goes to the focused child.
    void keyPressed(const KeyEvent& event) override;
    void keyReleased(const KeyEvent& event) override;

    /// True when the parent hides this container, or when a child listed
    /// after child covers it wholly. False for a widget not listed here.
    virtual bool isChildObscured(const UIThing* child) const;
    /// Moves the focus to child; false when child is not listed here. Inside
    /// the game's tree a focus stop gets the focus through the UI system's
    /// FocusHandler.
    virtual bool setFocus(UIThing* child);
    /// Moves the focus to the next child that can take it, wrapping around,
    /// so a single focusable child gets the focus back. False, with no child
    /// focused, when none can take it.
    virtual bool focusNext();
    /// The focused leaf below this container, or null.
    virtual UIThing* getFocusedWidget() const;

    /// Appends widget (it is drawn last, above its siblings) and makes this
    /// its parent. A widget added twice is listed twice.
    void addChild(UIThing* widget);
    /// Removes every occurrence of widget and clears the focus; the widget's
    /// parent stays as it was.
    void removeChild(UIThing* widget);
    /// The first child whose rectangle holds (x, y), in this container's
    /// coordinates; z is ignored. Null when none does.
    UIThing* findChildAt(int x, int y, float z = 0) const;
    UIThing* findChildById(int id) const;
    UIThing* findChildByName(const std::string& name) const;

    std::vector<UIThing*> children;
    /// The index in children of the child with the keyboard focus, or
    /// kNoFocus.
    int focus = kNoFocus;
    static constexpr int kNoFocus = -1;

private:
    /// The child under the event position, or null.
    UIThing* childUnder(const MouseEvent& event) const;
    /// Hands a button event to the child under it, focusing that child first
    /// when it can take the focus; true when a child took the event.
    bool routeButtonEvent(const MouseEvent& event,
                          void (UIThing::*operation)(const MouseEvent&));
    int indexOf(const UIThing* child) const;
};
