#pragma once

#include "Core/ListenerSet.h"
#include "Core/Noncopyable.h"

#include <string>
#include <vector>

class RadioButton;
class RadioButtonGroupListener;

/// The radio buttons that share a group name, in the order they joined, of
/// which selecting one unchecks the others. Groups live in a process-wide
/// registry by name (case-sensitive) from their first use until they are
/// removed by name, so buttons of several dialogs may share one. A group
/// owns neither its buttons nor its listeners; a button leaves its group
/// when it is destroyed, and removing a group detaches its buttons.
class RadioButtonGroup : private zel::Noncopyable {
public:
    /// The group registered under name, created empty when there is none.
    static RadioButtonGroup* get(const std::string& name);
    /// Deletes the group registered under name, if any.
    static void remove(const std::string& name);

    /// Appends button and makes this its group; a button already in the
    /// group is not added again.
    void add(RadioButton* button);
    /// Takes button out of the group.
    void leave(RadioButton* button);
    /// Checks button and unchecks every other button of the group,
    /// repainting them all, then tells every listener the selected id. Also
    /// tells them when button was already the checked one.
    void select(RadioButton* button);
    /// The id of the first checked button in join order, -1 when none is.
    int selectedId() const;
    /// A listener is held once and not owned.
    void addListener(RadioButtonGroupListener* listener);
    void removeListener(RadioButtonGroupListener* listener);

    const std::string& name() const { return name_; }

    std::vector<RadioButton*> buttons;
    zel::ListenerSet<RadioButtonGroupListener> listeners;

private:
    explicit RadioButtonGroup(const std::string& name) : name_(name) {}
    ~RadioButtonGroup();

    std::string name_;
};
