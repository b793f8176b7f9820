#pragma once

#include "UI/UIThing.h"

#include <vector>

/// A widget with children, drawn in list order (the last one on top). It
/// routes mouse events to the child under the pointer and key events to
/// the child on the way down to the focused control. It never owns its
/// children. Which control has the focus only the focus handler knows.
class Container : public UIThing {
public:
    Container() = default;
    ~Container() override;

    std::string getTypeName() const override;
    bool isContainer() const override;
    /// True when any visible child is dirty; the container's own flag is not
    /// asked. An invisible child is not painted, so it keeps its flag for
    /// when it is shown again without making the container repaint.
    bool isDirty() const override;
    /// Stores the flag; true also makes every child dirty.
    void setDirty(bool dirty) override;
    /// Paints every child in list order.
    void draw(Display& display) override;
    /// A container always counts as focused.
    bool hasFocus() const override;
    /// A plain container only groups its children.
    bool isGrouping() const override;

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
    /// can take it); any other key goes to the child that holds the focused
    /// control, and nowhere when none does.
    void keyPressed(const KeyEvent& event) override;
    void keyReleased(const KeyEvent& event) override;

    /// True when the parent hides this container, or when a child listed
    /// after child covers it wholly. False for a widget not listed here.
    virtual bool isChildObscured(const UIThing* child) const;
    /// Gives child the focus through the focus handler; false when child is
    /// not listed here. A child that is no focus stop (hidden, disabled, a
    /// grouping) leaves the focus where it was.
    virtual bool setFocus(UIThing* child);
    /// Moves the focus to the next of this container's own children that is
    /// a focus stop, after the one holding the focus and wrapping around, so
    /// a single stop gets the focus back. False, changing nothing, when none
    /// is a stop. Tab across nested groupings is the UI system's
    /// (FocusHandler::focusNext).
    virtual bool focusNext();
    /// The focused control when it lies below this container, or null.
    virtual UIThing* getFocusedWidget() const;

    /// Appends widget (it is drawn last, above its siblings) and makes this
    /// its parent. A widget added twice is listed twice.
    void addChild(UIThing* widget);
    /// Removes every occurrence of widget; the widget's parent stays as it
    /// was. Keys no longer reach a focused control below it.
    void removeChild(UIThing* widget);
    /// The first child whose rectangle holds (x, y), in this container's
    /// coordinates; z is ignored. Null when none does.
    UIThing* findChildAt(int x, int y, float z = 0) const;
    UIThing* findChildById(int id) const;
    UIThing* findChildByName(const std::string& name) const;

    std::vector<UIThing*> children;

private:
    /// The child under the event position, or null.
    UIThing* childUnder(const MouseEvent& event) const;
    /// Hands a button event to the child under it, focusing that child first
    /// when it can take the focus; true when a child took the event.
    bool routeButtonEvent(const MouseEvent& event,
                          void (UIThing::*operation)(const MouseEvent&));
    int indexOf(const UIThing* child) const;
    /// The child listed here that is, or holds, the focused control; null
    /// when the focus is elsewhere or nowhere.
    UIThing* focusedChild() const;
};
