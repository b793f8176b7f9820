#pragma once

#include "UI/UIContext.h"

#include <string>

class IniSection;
class UIThing;

/// Builds the controls of a custom type named in dialog definitions. A
/// registered helper takes precedence over the built-in control types.
class IniDialogHelper {
public:
    virtual ~IniDialogHelper() = default;
    /// A new control for the control section, owned by the caller, or null
    /// to build nothing. The control gets context, the services of the
    /// dialog that builds it. The dialog reads the common properties
    /// afterwards unless the control has already read them.
    virtual UIThing* create(const std::string& typeName, IniSection& section,
                            const UIContext& context) = 0;
};

/// Makes helper build every control whose "Type" is exactly typeName,
/// replacing any helper registered for it before. The registry does not own
/// the helper; a null helper removes the entry.
void registerDialogHelper(const std::string& typeName, IniDialogHelper* helper);
/// The helper registered for typeName, or null.
IniDialogHelper* findDialogHelper(const std::string& typeName);
