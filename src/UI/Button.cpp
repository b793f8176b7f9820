/*
 * Turns skin names and mouse events into a drawn, clickable control. Each skin setter goes through
 * setSkin, which also subscribes the button to the skin's frame changes. Those changes and the
 * mouse handlers for press, release, enter and exit mark the button dirty, and draw then picks one
 * image from the pressed, hovered and focused state.
 */
#include "UI/Button.h"

#include "Core/Assets/AssetManager.h"
#include "Core/DesktopShell.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "UI/Font.h"

namespace {

const char* const kTypeName = "Button";
const char* const kNoFontSuffix = " has no font";
const char* const kUpTextureKey = "UpTexture";
const char* const kDownTextureKey = "DownTexture";
const char* const kFocusTextureKey = "FocusTexture";
const char* const kOverTextureKey = "OverTexture";
const char* const kLinkKey = "Link";
const int kLeftButton = 1;

} // namespace

UIThing* Button::createFromSection(IniSection& section, const UIContext& context)
{
    Button* button = new Button;
    // The context has to be in place before the skins, because setSkin takes the asset manager
    // from it and leaves a skin empty without one.
    button->setContext(context);
    const struct {
        const char* key;
        void (Button::*setter)(const std::string&);
    } skins[] = {
        {kDownTextureKey, &Button::setDownSkin},
        {kUpTextureKey, &Button::setUpSkin},
        {kFocusTextureKey, &Button::setFocusSkin},
        {kOverTextureKey, &Button::setOverSkin},
    };
    // An empty value skips the setter, so that skin stays unset and draw falls through to another.
    for (const auto& skin : skins) {
        const std::string assetName = section.value(skin.key);
        if (!assetName.empty())
            (button->*skin.setter)(assetName);
    }
    const std::string target = section.value(kLinkKey);
    if (!target.empty())
        button->setLink(target);
    return button;
}

std::string Button::getTypeName() const
{
    return kTypeName;
}

bool Button::isButton() const
{
    return true;
}

void Button::draw(Display& display)
{
    const Rect absolute = getAbsoluteRect();
    const int centreX = absolute.x + absolute.w / 2;
    const int centreY = absolute.y + absolute.h / 2;

    // A state without its own skin falls through to the next test: a pressed button without a down
    // skin shows the over skin if hovered, else the focus skin if focused, else the up skin.
    SharedSkinHandle* image = nullptr;
    if (pressed && downSkin.isSet())
        image = &downSkin;
    else if (hoveredWidget == this && overSkin.isSet())
        image = &overSkin;
    else if (hasFocus() && focusSkin.isSet())
        image = &focusSkin;
    else if (upSkin.isSet())
        image = &upSkin;
    if (image)
        image->draw(display, centreX, centreY, true);

    if (text.empty())
        return;
    const FontHandle handle = getFont();
    Font* shown = handle.get();
    if (!shown) {
        maintLog(Error, name + kNoFontSuffix);
        return;
    }
    // Half the text's size is taken off the centre: on a button at x 100 and 80 wide the centre is
    // 140, so text 30 wide starts at 125.
    shown->drawText(&display, text, centreX - shown->textWidth(text) / 2,
                    centreY - shown->getHeight() / 2, false);
}

void Button::mousePressed(const MouseEvent& event)
{
    setDirty(true);
    if (event.button == kLeftButton)
        pressed = true;
    UIThing::mousePressed(event);
}

void Button::mouseReleased(const MouseEvent& event)
{
    setDirty(true);
    if (event.button == kLeftButton)
        pressed = false;
    UIThing::mouseReleased(event);
}

void Button::mouseEntered(const MouseEvent& event)
{
    setDirty(true);
    UIThing::mouseEntered(event);
}

void Button::mouseExited(const MouseEvent& event)
{
    setDirty(true);
    // Leaving cancels the press, so returning with the mouse button still held does not bring the
    // down skin back.
    pressed = false;
    UIThing::mouseExited(event);
}

void Button::mouseClicked(const MouseEvent& event)
{
    // Unlike a press or release, a click of another button stops here and does not reach the base
    // class either.
    if (event.button != kLeftButton)
        return;
    UIThing::mouseClicked(event);
    // Filled in again at each click, so a changed id is reported from the next click on.
    actionEvent.source = this;
    actionEvent.id = id;
    actionListeners.notify(&ActionListener::actionPerformed, actionEvent);
    if (!link.empty())
        zel::openWithDesktop(link);
}

void Button::frameChanged()
{
    setDirty(true);
}

void Button::setSkin(SharedSkinHandle& skin, const std::string& assetName)
{
    // The old skin must lose this listener before the handle is overwritten; afterwards this
    // button has no way to reach it through the handle.
    if (skin.isSet())
        skin.removeListener(this);
    AssetManager* assets = context().assets;
    skin = assets ? assets->getSkin(assetName) : SharedSkinHandle();
    if (skin.isSet())
        skin.addListener(this);
    setDirty(true);
}

void Button::drawAtTopLeft(Display& display, SharedSkinHandle& skin)
{
    const Rect absolute = getAbsoluteRect();
    skin.draw(display, absolute.x, absolute.y);
}

void Button::setUpSkin(const std::string& assetName)
{
    setSkin(upSkin, assetName);
}

void Button::setDownSkin(const std::string& assetName)
{
    setSkin(downSkin, assetName);
}

void Button::setFocusSkin(const std::string& assetName)
{
    setSkin(focusSkin, assetName);
}

void Button::setOverSkin(const std::string& assetName)
{
    setSkin(overSkin, assetName);
}

void Button::setLink(const std::string& newLink)
{
    link = newLink;
}

void Button::addActionListener(ActionListener* listener)
{
    if (listener)
        actionListeners.add(listener);
}

void Button::removeActionListener(ActionListener* listener)
{
    actionListeners.remove(listener);
}
