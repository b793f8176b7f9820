#pragma once

#include "UI/UIContext.h"

#include <string>

class DialogBox;
class IniSection;
class UIThing;

/// Builds the controls of dialog definitions from their sections. A type
/// registered with registerDialogHelper wins; otherwise the built-in table
/// decides, by the exact (case-sensitive) "Type". Any other type builds
/// nothing, silently.
class ControlFactory {
public:
    /// What a built-in type makes of its button, once built.
    enum ButtonRole {
        /// Nothing.
        NoRole = 0,
        /// The default button when "Default" is a number above 0, the cancel
        /// button when "Cancel" is; both may apply.
        RoleFromKeys,
        DefaultRole,
        CancelRole,
    };

    /// One row of the built-in table.
    struct BuiltInType {
        const char* typeName;
        /// Builds the control with the context and reads the keys of its own
        /// type; the common properties are read afterwards by the dialog.
        UIThing* (*create)(IniSection& section, const UIContext& context);
        ButtonRole role = NoRole;
    };

    /// A new control for section, owned by the caller, or null, built with
    /// context (which a registered helper is handed too). Buttons of a
    /// built-in type become dialog's default or cancel button as their type
    /// and keys say. The common properties are not read here.
    static UIThing* create(IniSection& section, DialogBox& dialog, const UIContext& context);

    /// The built-in row for typeName, or null.
    static const BuiltInType* findBuiltInType(const std::string& typeName);
};
