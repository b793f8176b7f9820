/*
 * Creates the control named by a section's type and, for buttons, registers it with the dialog as
 * the default or cancel button. Dialog helpers are asked first, then the built-in table, whose
 * rows pair a type name with a creation function and a role. The control is returned to the
 * caller, and create itself does not add it to the dialog.
 */
#include "UI/ControlFactory.h"

#include "Core/Files/IniFile.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/DialogBox.h"
#include "UI/DropDownList.h"
#include "UI/HSlider.h"
#include "UI/HighlightButton.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/ProgressBar.h"
#include "UI/RadioButton.h"
#include "UI/SkinCanvas.h"
#include "UI/TextArea.h"
#include "UI/TextBox.h"
#include "UI/ToggleButton.h"
#include "UI/VScrollBar.h"
#include "UI/WorldCanvas.h"

#include <cstdlib>

namespace {

const char* const kTypeKey = "Type";
const char* const kDefaultKey = "Default";
const char* const kCancelKey = "Cancel";

// Names are matched exactly, including case.
const ControlFactory::BuiltInType kBuiltInTypes[] = {
    {"Button", &Button::createFromSection, ControlFactory::RoleFromKeys},
    {"CancelButton", &Button::createFromSection, ControlFactory::CancelRole},
    {"DefaultButton", &Button::createFromSection, ControlFactory::DefaultRole},
    {"HighlightButton", &HighlightButton::createFromSection, ControlFactory::RoleFromKeys},
    {"RadioButton", &RadioButton::createFromSection},
    {"ToggleButton", &ToggleButton::createFromSection},
    {"Label", &Label::createFromSection},
    {"Canvas", &Canvas::createFromSection},
    {"SkinCanvas", &SkinCanvas::createFromSection},
    {"WorldCanvas", &WorldCanvas::createFromSection},
    {"List", &List::createFromSection},
    {"DropDownList", &DropDownList::createFromSection},
    {"VScrollBar", &VScrollBar::createFromSection},
    {"HSlider", &HSlider::createFromSection},
    {"ProgressBar", &ProgressBar::createFromSection},
    {"TextArea", &TextArea::createFromSection},
    {"TextBox", &TextBox::createFromSection},
};

bool positive(IniSection& section, const char* key)
{
    // atoi gives 0 for text that does not start with a number, so an empty value, "yes" and "-1"
    // all count as no, while "1" and "2" count as yes.
    return std::atoi(section.value(key).c_str()) > 0;
}

} // namespace

const ControlFactory::BuiltInType* ControlFactory::findBuiltInType(const std::string& typeName)
{
    for (const BuiltInType& type : kBuiltInTypes)
        if (typeName == type.typeName)
            return &type;
    return nullptr;
}

UIThing* ControlFactory::create(IniSection& section, DialogBox& dialog, const UIContext& context)
{
    const std::string typeName = section.value(kTypeKey);
    // A helper that claims a built-in name replaces that type, and its control gets no role from
    // the code below.
    if (IniDialogHelper* helper = findDialogHelper(typeName))
        return helper->create(typeName, section, context);

    const BuiltInType* type = findBuiltInType(typeName);
    // An unknown type gives null, which the caller has to expect.
    if (!type)
        return nullptr;
    UIThing* control = type->create(section, context);
    // The cast also gives null for a null control, so the switch below runs only with a real
    // button.
    Button* button = type->role != NoRole ? dynamic_cast<Button*>(control) : nullptr;
    if (!button)
        return control;
    switch (type->role) {
    case DefaultRole:
        dialog.setDefaultButton(button);
        break;
    case CancelRole:
        dialog.setCancelButton(button);
        break;
    case RoleFromKeys:
        // The keys are tested independently, so a section with both set makes one button default
        // and cancel at once. The fixed roles above ignore both keys.
        if (positive(section, kDefaultKey))
            dialog.setDefaultButton(button);
        if (positive(section, kCancelKey))
            dialog.setCancelButton(button);
        break;
    case NoRole:
        break;
    }
    return control;
}
