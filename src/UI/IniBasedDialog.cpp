/*
 * Builds a whole dialog in its constructor: the document is loaded if needed, the dialog's own
 * keys are applied, and then each name in the control list becomes a control. buildControl enters
 * every control in three places: the child list, the map for lookup by name, and the list that
 * decides what the destructor deletes. show adds the margin colour and the log entry to the base
 * class's work.
 */
#include "UI/IniBasedDialog.h"

#include "Core/MaintLog.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/StringTokenizer.h"
#include "Graphics/Display.h"
#include "UI/ControlFactory.h"

#include <cstdlib>

namespace {

const char* const kBackgroundKey = "Background";
const char* const kTitleKey = "Title";
const char* const kPositionKey = "Position";
const char* const kFontKey = "Font";
const char* const kBackgroundColorKey = "BackgroundColor";
const char* const kMouseKey = "Mouse";
const char* const kControlsKey = "Controls";
const char* const kScreenShownFormat = "Screen shown: %s";

const char* const kControlDelimiters = " ,\r\n\t";

} // namespace

IniBasedDialog::IniBasedDialog(IniFile* definitions, const std::string& section,
                               const UIContext& context)
    : document(definitions), sectionName(section)
{
    setContext(context);
    if (document && !document->loaded)
        document->load();
    name = sectionName;
    // With a null document this empty section is read instead. It lists no controls, so
    // buildControl, which uses document unchecked, is not reached.
    IniSection empty;
    IniSection& own = document ? document->section(sectionName) : empty;
    // The dialog's keys come first, so the dialog handed to ControlFactory already has its
    // rectangle and font name.
    readDialogKeys(own);
    const std::vector<std::string> controls =
        StringTokenizer(own.value(kControlsKey), kControlDelimiters).tokens();
    for (const std::string& controlName : controls)
        buildControl(controlName);
}

void IniBasedDialog::show()
{
    DialogBox::show();
    // A screen that fills the plane gives the window's margins its colour.
    Display* display = context().display;
    const int picture = background.currentTexture();
    // The test is exact: a dialog one pixel smaller than the display, or moved off its corner,
    // leaves the margins as they are.
    if (display && picture != 0 && rect.x == 0 && rect.y == 0 && rect.w == display->width &&
        rect.h == display->height)
        display->matchMarginsTo(picture);
    maintLog(Inform, kScreenShownFormat, sectionName.c_str());
}

IniBasedDialog::~IniBasedDialog()
{
    // The child list is emptied first, so that it never holds pointers to deleted controls while
    // the base class is being destroyed.
    children.clear();
    for (UIThing* control : ownedControls)
        delete control;
    ownedControls.clear();
    controlsByName.clear();
}

void IniBasedDialog::readDialogKeys(IniSection& section)
{
    AssetManager* assets = context().assets;

    const std::string backgroundName = section.value(kBackgroundKey);
    if (!backgroundName.empty() && assets)
        background = assets->getSkin(backgroundName);

    const std::string title = section.value(kTitleKey);
    if (!title.empty())
        setText(assets ? assets->texts().text(sectionName, kTitleKey, title) : title);

    setRect(rectFromText(section.value(kPositionKey)));

    fontName = section.value(kFontKey);
    if (!fontName.empty() && assets)
        setFont(assets->getFont(fontName));

    const std::string colour = section.value(kBackgroundColorKey);
    if (!colour.empty()) {
        setDirty(true);
        backgroundColor = colorFromText(colour);
    }

    setMouseCursor(section.value(kMouseKey));
}

void IniBasedDialog::buildControl(const std::string& controlName)
{
    IniSection& section = document->section(controlName);
    UIThing* control = ControlFactory::create(section, *this, context());
    // A control that was not built is entered nowhere, so a later required lookup of its name is
    // logged as missing.
    if (!control)
        return;
    control->name = controlName;
    if (!control->propertiesRead)
        control->readProperties(section);
    addChild(control);
    // A name listed twice builds two controls. The map keeps the second, while ownedControls holds
    // both, so both are deleted.
    controlsByName[controlName] = control;
    ownedControls.push_back(control);
}

void IniBasedDialog::reportMissing(const std::string& name, const char* kind) const
{
    maintLog(Error, "%s - no %s %s", sectionName.c_str(), kind, name.c_str());
}
