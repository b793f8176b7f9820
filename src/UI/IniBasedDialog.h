#pragma once

#include "UI/DialogBox.h"
#include "UI/UIContext.h"

#include <map>
#include <string>
#include <vector>

class IniFile;

/// A dialog built from its section of a dialog-definition document. The
/// dialog's section gives "Background", "Title", "Position", "Font",
/// "BackgroundColor", "Mouse" and "Controls", the list of control names;
/// each control is described by the section of its name in the same
/// document, whose "Type" selects what ControlFactory builds. A missing
/// document, section or key reads as empty: no keys give the rectangle
/// (-1, -1, -1, -1) and no controls.
///
/// The dialog owns the controls it built and deletes them with itself, also
/// ones that game code has moved elsewhere.
class IniBasedDialog : public DialogBox {
public:
    /// Loads document first when it is not loaded yet. The document is not
    /// owned and may be null. The dialog looks its own assets up in the
    /// context's asset manager, shows itself on the context's UI system and
    /// builds every control with the same context.
    IniBasedDialog(IniFile* document, const std::string& sectionName, const UIContext& context);
    ~IniBasedDialog() override;

    /// Shows the dialog and logs "Screen shown: <section>" at Inform, so that
    /// whoever watches the log (the player's support, the program's own
    /// tests) knows which screen is up.
    void show() override;

    /// Whether game code can do without a control it looks up.
    enum class Presence { Optional, Required };

    /// The control built under name when it is a T (shown or hidden), else
    /// null. A required control that is missing or of another class is
    /// logged at Error as "<section> - no <kind> <name>".
    template <class T>
    T* control(const std::string& name, Presence presence = Presence::Required,
               const char* kind = "control") const
    {
        const auto found = controlsByName.find(name);
        T* typed = found == controlsByName.end() ? nullptr : dynamic_cast<T*>(found->second);
        if (!typed && presence == Presence::Required)
            reportMissing(name, kind);
        return typed;
    }

    /// The dialog's "Font".
    std::string fontName;
    /// Every control built, by control name; of two controls of one name the
    /// later one.
    std::map<std::string, UIThing*> controlsByName;
    /// Every control built, in order; owned.
    std::vector<UIThing*> ownedControls;
    IniFile* document = nullptr;
    std::string sectionName;

private:
    void reportMissing(const std::string& name, const char* kind) const;
    void readDialogKeys(IniSection& section);
    /// Builds the control described by the section controlName and adds it.
    void buildControl(const std::string& controlName);
};
