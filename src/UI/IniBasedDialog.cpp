#include "UI/IniBasedDialog.h"

#include "Core/AssetManager.h"
#include "Core/IniFile.h"
#include "Core/StringTokenizer.h"
#include "Core/ZK_Game.h"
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

const char* const kPositionDelimiters = ", \t\r\n";
const char* const kColourDelimiters = ", ";
const char* const kControlDelimiters = " ,\r\n\t";

std::vector<int> numbers(const std::string& text, const char* delimiters)
{
    std::vector<int> values;
    const StringTokenizer pieces(text, delimiters);
    for (const std::string& piece : pieces.tokens())
        values.push_back(std::atoi(piece.c_str()));
    return values;
}

} // namespace

IniBasedDialog::IniBasedDialog(IniFile* definitions, const std::string& section)
    : document(definitions), sectionName(section)
{
    if (document && !document->loaded)
        document->load();
    name = sectionName;
    IniSection empty;
    IniSection& own = document ? document->section(sectionName) : empty;
    readDialogKeys(own);
    const std::vector<std::string> controls =
        StringTokenizer(own.value(kControlsKey), kControlDelimiters).tokens();
    for (const std::string& controlName : controls)
        buildControl(controlName);
}

IniBasedDialog::~IniBasedDialog()
{
    children.clear();
    for (UIThing* control : ownedControls)
        delete control;
    ownedControls.clear();
    controlsByName.clear();
}

void IniBasedDialog::readDialogKeys(IniSection& section)
{
    ZK_Game* game = ZK_Game::instance();
    AssetManager* assets = game ? game->assets : nullptr;

    const std::string backgroundName = section.value(kBackgroundKey);
    if (!backgroundName.empty() && assets)
        background = assets->getSkin(backgroundName);

    const std::string title = section.value(kTitleKey);
    if (!title.empty())
        setText(title);

    const std::vector<int> position = numbers(section.value(kPositionKey), kPositionDelimiters);
    if (position.size() == 4)
        setRect(Rect{position[0], position[1], position[2], position[3]});
    else
        setRect(Rect{-1, -1, -1, -1});

    fontName = section.value(kFontKey);
    if (!fontName.empty() && assets)
        setFont(assets->getFont(fontName));

    const std::string colour = section.value(kBackgroundColorKey);
    if (!colour.empty()) {
        setDirty(true);
        const std::vector<int> parts = numbers(colour, kColourDelimiters);
        const auto part = [&parts](std::size_t index, int missing) {
            return index < parts.size() ? parts[index] : missing;
        };
        backgroundColor = RGBAColor{part(0, 0), part(1, 0), part(2, 0), part(3, 255)};
    }

    setMouseCursor(section.value(kMouseKey));
}

void IniBasedDialog::buildControl(const std::string& controlName)
{
    IniSection& section = document->section(controlName);
    UIThing* control = ControlFactory::create(section, *this);
    if (!control)
        return;
    control->name = controlName;
    if (!control->propertiesRead)
        control->readProperties(section);
    addChild(control);
    controlsByName[controlName] = control;
    ownedControls.push_back(control);
}
