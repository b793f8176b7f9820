/*
 * Places one line of text inside a rectangle and can forward clicks to a sibling control. draw
 * works from the font inwards: it picks the font, clips to the label, then derives y from the
 * font's height and x from the text's width. The sibling is looked up by name at each click, so it
 * may be added to the parent after the label.
 */
#include "UI/Label.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "UI/Container.h"
#include "UI/Font.h"

namespace {

const char* const kForKey = "For";
const char* const kDisabledFontKey = "DisabledFont";
const char* const kHJustKey = "HJust";
const char* const kVJustKey = "VJust";
const char* const kRightValue = "Right";
const char* const kCenterValue = "Center";
const char* const kMiddleValue = "Middle";
const char* const kBottomValue = "Bottom";
const char* const kNoFontMessage = " has no font";

} // namespace

UIThing* Label::createFromSection(IniSection& section, const UIContext& context)
{
    auto* label = new Label;
    label->setContext(context);
    const std::string hJust = section.value(kHJustKey);
    // A missing or unknown word falls through to the default, as it does for VJust below.
    if (hJust == kRightValue)
        label->setHJust(Right);
    else if (hJust == kCenterValue)
        label->setHJust(Center);
    else
        label->setHJust(Left);
    label->forName = section.value(kForKey);
    const std::string disabledFontName = section.value(kDisabledFontKey);
    if (!disabledFontName.empty() && context.assets)
        label->disabledFont = context.assets->getFont(disabledFontName);
    const std::string vJust = section.value(kVJustKey);
    if (vJust == kMiddleValue)
        label->setVJust(Middle);
    else if (vJust == kBottomValue)
        label->setVJust(Bottom);
    else
        label->setVJust(Top);
    return label;
}

void Label::setHJust(int justification)
{
    setDirty(true);
    hJust = justification;
}

void Label::setVJust(int justification)
{
    setDirty(true);
    vJust = justification;
}

bool Label::canFocus() const
{
    return false;
}

void Label::mouseClicked(const MouseEvent& event)
{
    UIThing::mouseClicked(event);
    if (event.button != SDL_BUTTON_LEFT || forName.empty() || !parent)
        return;
    UIThing* target = parent->findChildByName(forName);
    // A label that names itself would otherwise call its own mouseClicked without end.
    if (!target || target == this)
        return;
    const Rect at = target->getAbsoluteRect();
    MouseEvent click = event;
    // The click is moved to the target's centre so that it lies inside the target: one at x 100
    // and 40 wide is clicked at x 120.
    click.x = at.x + at.w / 2;
    click.y = at.y + at.h / 2;
    target->mouseClicked(click);
}

void Label::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    const FontHandle handle = !enabled && disabledFont.isSet() ? disabledFont : getFont();
    const Font* textFont = handle.get();
    // This returns before the clip rectangle is pushed, so pushes and pops stay paired.
    if (!textFont) {
        maintLog(Error, name + kNoFontMessage);
        return;
    }
    display.pushClipRect(area);

    const int height = textFont->getHeight();
    int y = area.y;
    if (vJust == Middle)
        y = area.y + area.h / 2 - height / 2;
    else if (vJust == Bottom)
        y = area.y + area.h - height;

    const int width = textFont->textWidth(text);
    int x = area.x;
    if (hJust == Center)
        x = area.x + area.w / 2 - width / 2;
    else if (hJust == Right)
        x = area.x + area.w - width;

    textFont->drawText(&display, text, x, y, false);
    display.popClipRect();
}
