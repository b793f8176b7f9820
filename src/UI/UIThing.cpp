/*
 * Gives widgets their common behaviour: properties read from an ini section, sounds and listeners
 * for input, hover tracking and painting. A font or cursor that a widget lacks is sought at its
 * parent and then at the UI system. The context has to be set before readProperties, which takes
 * the asset manager from it. Changes raise the dirty flag, collectDamage turns the flags into
 * rectangles, paint draws, and markClean lowers the flags again. The hovered widget is one pointer
 * for the whole program, so mouse motion over one widget sends the exit to another.
 */
#include "UI/UIThing.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/StringTokenizer.h"
#include "Graphics/DamageList.h"
#include "Graphics/Display.h"
#include "UI/Container.h"
#include "UI/FocusFrame.h"
#include "UI/FocusHandler.h"
#include "UI/KeyListener.h"
#include "UI/MouseListener.h"
#include "UI/UISystem.h"

#include <cstdlib>
#include <vector>

namespace {

const char* const kDefaultName = "Unnamed";
const char* const kTypeName = "UITHing";

/// The position given to the exit and enter calls of a hover change: far
/// outside every widget, so that a container receiving them finds no child
/// there and handles them itself.
const int kNowhere = -32768;

const int kOverSoundFadeMs = 250;

const char* const kFontKey = "Font";
const char* const kMouseKey = "Mouse";
const char* const kBackgroundColorKey = "BackgroundColor";
const char* const kPositionKey = "Position";
const char* const kIdKey = "Id";
const char* const kTextKey = "Text";
const char* const kTextAssetKey = "TextAsset";
const char* const kPressSoundKey = "SFX_MousePress";
const char* const kReleaseSoundKey = "SFX_MouseRelease";
const char* const kClickSoundKey = "SFX_MouseClick";
const char* const kDoubleClickSoundKey = "SFX_MouseDblClick";
const char* const kEnterSoundKey = "SFX_MouseEnter";
const char* const kExitSoundKey = "SFX_MouseExit";
const char* const kOverSoundKey = "SFX_MouseOver";
const char* const kKeyPressSoundKey = "SFX_KeyPress";
const char* const kKeyReleaseSoundKey = "SFX_KeyRelease";
/// The text of a "TextAsset" is this key of the asset's section.
const char* const kAssetTextKey = "Text";

const char* const kListDelimiters = ", ";
// Unlike colours and sounds, a position may also be split by tabs and line breaks.
const char* const kPositionDelimiters = ", \t\r\n";

} // namespace

// Missing colour parts count as 0 and a missing alpha as 255: "10, 20, 30" is opaque, and "10"
// gives {10, 0, 0, 255}. The numbers are passed on as read, without limiting them to 255.
RGBAColor colorFromText(const std::string& text)
{
    const std::vector<int> parts = StringTokenizer(text, kListDelimiters).integers();
    const auto part = [&parts](std::size_t index, int missing) {
        return index < parts.size() ? parts[index] : missing;
    };
    return RGBAColor{part(0, 0), part(1, 0), part(2, 0), part(3, 255)};
}

Rect rectFromText(const std::string& text)
{
    const std::vector<int> parts = StringTokenizer(text, kPositionDelimiters).integers();
    // A missing or incomplete position gives a negative size, which paintedArea and paint treat as
    // no area at all.
    if (parts.size() != 4)
        return Rect{-1, -1, -1, -1};
    return Rect{parts[0], parts[1], parts[2], parts[3]};
}

namespace {

// Rectangles that merely touch do not overlap: with x 0 and width 10 against x 10, the test 10 < 0
// + 10 fails.
bool overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

UIThing* UIThing::hoveredWidget = nullptr;

UIThing::UIThing() : name(kDefaultName)
{
}

UIThing::~UIThing()
{
    // The hover, the focus and the capture are kept outside the widget, so each has to let go of
    // it here. No exit is sent to a widget being destroyed.
    if (hoveredWidget == this)
        hoveredWidget = nullptr;
    FocusHandler::widgetDestroyed(this);
    UISystem::widgetDestroyed(this);
    mouseListeners.clear();
    keyListeners.clear();
}

// The context comes before the parent chain, so a widget finds its UI system even before it is put
// into the tree. With neither, the result is null.
UISystem* UIThing::root() const
{
    if (context_.ui)
        return context_.ui;
    return parent ? parent->root() : nullptr;
}

void UIThing::setContext(const UIContext& context)
{
    context_ = context;
}

std::string UIThing::getTypeName() const
{
    return kTypeName;
}

bool UIThing::isContainer() const
{
    return false;
}

void UIThing::setText(const std::string& newText)
{
    setDirty(true);
    text = newText;
}

std::string UIThing::getText() const
{
    return text;
}

bool UIThing::isDirty() const
{
    return dirty;
}

void UIThing::setDirty(bool newDirty)
{
    dirty = newDirty;
}

// The search goes from the widget's own cursor to its parent's, and to the UI system's for a
// widget without a parent. The result may still be unset, so callers have to test it.
MouseCursor& UIThing::getMouseCursor()
{
    if (cursor.isSet())
        return cursor;
    if (parent)
        return parent->getMouseCursor();
    Container* top = root();
    if (top && top != this)
        return top->getMouseCursor();
    return cursor;
}

void UIThing::show()
{
    setDirty(true);
    // A widget hidden earlier still has its parent and so returns to the same container.
    Container* target = parent ? parent : root();
    if (target && target != this)
        target->addChild(this);
}

void UIThing::hide()
{
    setDirty(true);
    // What lay under the widget shows again in the next frame.
    UISystem* ui = root();
    // An invisible widget has nothing on the screen that would need painting over.
    if (ui && visible)
        ui->damageArea(paintedArea());
    Container* target = parent ? parent : root();
    if (target)
        target->removeChild(this);
}

bool UIThing::isObscured() const
{
    return parent ? parent->isChildObscured(this) : false;
}

// Compares absolute places, so the two widgets may have different parents. Shared edges count as
// inside, which makes a widget lie inside itself.
bool UIThing::isInside(const UIThing* other) const
{
    if (!other)
        return false;
    const Rect inner = getAbsoluteRect();
    const Rect outer = other->getAbsoluteRect();
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool UIThing::hasFocus() const
{
    const FocusHandler* handler = FocusHandler::of(this);
    if (!handler || handler->focusedWidget() != this)
        return false;
    // A screen taken off view keeps the look it had before the click that
    // closed it focused one of its controls.
    const UISystem* ui = root();
    return !ui || !ui->takenOffView(this);
}

void UIThing::gainFocus()
{
}

void UIThing::loseFocus()
{
}

bool UIThing::canFocus() const
{
    return true;
}

bool UIThing::showsFocusFrame() const
{
    return true;
}

// UISystem::keyPressed asks this of the key target. One that answers true gets the arrows itself,
// and they do not move the focus.
bool UIThing::takesArrowKeys() const
{
    return false;
}

bool UIThing::isButton() const
{
    return false;
}

bool UIThing::isGrouping() const
{
    return false;
}

// UISystem::keyPressed asks this of the focused widget; true keeps Tab from moving the focus away.
bool UIThing::takesTabKey() const
{
    return false;
}

void UIThing::setRect(const Rect& newRect)
{
    setDirty(true);
    rect = newRect;
}

// The input methods below share this order: the sound first and the listeners last. A listener may
// act on the widget, so nothing of the widget is used after they have been told.
void UIThing::mousePressed(const MouseEvent& event)
{
    sounds[PressSound].play();
    notifyMouseListeners(event, &MouseListener::mousePressed);
}

void UIThing::mouseReleased(const MouseEvent& event)
{
    sounds[ReleaseSound].play();
    notifyMouseListeners(event, &MouseListener::mouseReleased);
}

void UIThing::mouseClicked(const MouseEvent& event)
{
    sounds[ClickSound].play();
    notifyMouseListeners(event, &MouseListener::mouseClicked);
}

void UIThing::mouseDoubleClicked(const MouseEvent& event)
{
    sounds[DoubleClickSound].play();
    notifyMouseListeners(event, &MouseListener::mouseDoubleClicked);
}

void UIThing::mouseMoved(const MouseEvent& event)
{
    sounds[MoveSound].play();
    // Comes before the listeners, so that they hear of the motion when the widget already counts
    // as hovered.
    trackHover(event);
    notifyMouseListeners(event, &MouseListener::mouseMoved);
}

void UIThing::mouseEntered(const MouseEvent& event)
{
    sounds[EnterSound].play();
    // A looping sound is started with -1, one to be heard once with 0. In both cases mouseExited
    // fades it out over 250 ms.
    overSound.play(overSoundLoops ? -1 : 0);
    notifyMouseListeners(event, &MouseListener::mouseEntered);
}

void UIThing::mouseExited(const MouseEvent& event)
{
    sounds[ExitSound].play();
    overSound.fadeOut(kOverSoundFadeMs);
    notifyMouseListeners(event, &MouseListener::mouseExited);
}

void UIThing::keyPressed(const KeyEvent& event)
{
    sounds[KeyPressSound].play();
    notifyKeyListeners(event, &KeyListener::keyPressed);
}

void UIThing::keyReleased(const KeyEvent& event)
{
    sounds[KeyReleaseSound].play();
    notifyKeyListeners(event, &KeyListener::keyReleased);
}

FontHandle UIThing::getFont() const
{
    if (font.isSet())
        return font;
    if (parent) {
        FontHandle inherited = parent->getFont();
        // An unset font from the parent chain does not end the search; the UI system is still
        // asked below.
        if (inherited.isSet())
            return inherited;
    }
    const Container* top = root();
    // On the UI system itself root() answers this very widget, and without the second test the
    // call would repeat without end.
    if (top && top != this)
        return top->getFont();
    return FontHandle();
}

// A key that is missing or empty leaves the present value alone, with two exceptions: without
// Position the rectangle becomes {-1, -1, -1, -1}, and without Id the id becomes 0.
void UIThing::readProperties(IniSection& section)
{
    propertiesRead = true;
    AssetManager* assets = context_.assets;

    const std::string fontName = section.value(kFontKey);
    if (!fontName.empty() && assets)
        setFont(assets->getFont(fontName));

    setMouseCursor(section.value(kMouseKey));

    const std::string colour = section.value(kBackgroundColorKey);
    if (!colour.empty()) {
        setDirty(true);
        backgroundColor = colorFromText(colour);
    }

    setRect(rectFromText(section.value(kPositionKey)));

    // Text that does not start with a number also gives 0.
    id = std::atoi(section.value(kIdKey).c_str());

    const std::string ownText = section.value(kTextKey);
    // The widget's name is part of the lookup, so it has to be set before the properties are read.
    if (!ownText.empty())
        setText(assets ? assets->texts().text(name, kTextKey, ownText) : ownText);
    const std::string textAsset = section.value(kTextAssetKey);
    // Handled after Text, so the asset's text wins when a section gives both.
    if (!textAsset.empty() && assets)
        setText(assets->texts().text(textAsset, kAssetTextKey, assets->getString(textAsset, kAssetTextKey)));

    // MoveSound has no entry in this table, so no key read here sets it.
    const struct {
        const char* key;
        EventSound sound;
    } soundKeys[] = {
        {kPressSoundKey, PressSound},       {kReleaseSoundKey, ReleaseSound},
        {kClickSoundKey, ClickSound},       {kDoubleClickSoundKey, DoubleClickSound},
        {kEnterSoundKey, EnterSound},       {kExitSoundKey, ExitSound},
    };
    for (const auto& entry : soundKeys) {
        const std::string soundName = section.value(entry.key);
        if (!soundName.empty())
            setSound(entry.sound, soundName);
    }
    // The value is a name with an optional number after it: "hum, 1" loops, while "hum" and "hum,
    // 0" play once.
    StringTokenizer over(section.value(kOverSoundKey), kListDelimiters);
    if (over.hasMoreTokens()) {
        const std::string soundName = over.nextToken();
        const bool loops = over.hasMoreTokens() && std::atoi(over.nextToken().c_str()) != 0;
        setOverSound(soundName, loops);
    }
    const std::string keyPress = section.value(kKeyPressSoundKey);
    if (!keyPress.empty())
        setKeyPressSound(keyPress);
    const std::string keyRelease = section.value(kKeyReleaseSoundKey);
    if (!keyRelease.empty())
        setKeyReleaseSound(keyRelease);
}

void UIThing::setFont(const FontHandle& newFont)
{
    font = newFont;
}

void UIThing::setMouseCursor(const std::string& assetName)
{
    // An empty name keeps the cursor set before, which is why readProperties can pass the value on
    // unchecked.
    if (!assetName.empty())
        cursor = MouseCursor(context_.assets, assetName);
}

void UIThing::setSound(EventSound which, const std::string& assetName)
{
    AssetManager* assets = context_.assets;
    // Without an asset manager the slot is emptied, so a sound set earlier does not stay.
    sounds[which] = assets ? assets->getSoundEffect(assetName) : SoundEffectHandle();
}

void UIThing::setPressSound(const std::string& assetName)
{
    setSound(PressSound, assetName);
}

void UIThing::setReleaseSound(const std::string& assetName)
{
    setSound(ReleaseSound, assetName);
}

void UIThing::setClickSound(const std::string& assetName)
{
    setSound(ClickSound, assetName);
}

void UIThing::setDoubleClickSound(const std::string& assetName)
{
    setSound(DoubleClickSound, assetName);
}

void UIThing::setMoveSound(const std::string& assetName)
{
    setSound(MoveSound, assetName);
}

void UIThing::setEnterSound(const std::string& assetName)
{
    setSound(EnterSound, assetName);
}

void UIThing::setExitSound(const std::string& assetName)
{
    setSound(ExitSound, assetName);
}

void UIThing::setKeyPressSound(const std::string& assetName)
{
    setSound(KeyPressSound, assetName);
}

void UIThing::setKeyReleaseSound(const std::string& assetName)
{
    setSound(KeyReleaseSound, assetName);
}

void UIThing::setOverSound(const std::string& assetName, bool loops)
{
    AssetManager* assets = context_.assets;
    overSound = assets ? assets->getSoundEffect(assetName) : SoundEffectHandle();
    overSoundLoops = loops;
}

void UIThing::trackHover(const MouseEvent& event)
{
    // Further motions over the same widget end here, so the enter sound and listeners run once for
    // each visit.
    if (hoveredWidget == this)
        return;
    MouseEvent change;
    change.modifiers = event.modifiers;
    change.x = kNowhere;
    change.y = kNowhere;
    if (hoveredWidget) {
        MouseEvent exit = change;
        hoveredWidget->mouseExited(exit);
    }
    MouseEvent enter = change;
    mouseEntered(enter);
    // Changed after both calls, so during the exit and the enter hoveredWidget still names the
    // widget before. UISystem::refreshHover stores it first instead.
    hoveredWidget = this;
}

void UIThing::notifyMouseListeners(const MouseEvent& event,
                                   void (MouseListener::*member)(const MouseEvent&))
{
    // The event comes in as const and may carry another widget's source and id, so a copy is
    // filled in for this widget's listeners.
    MouseEvent filled = event;
    filled.source = this;
    filled.id = id;
    mouseListeners.notify(member, filled);
}

void UIThing::notifyKeyListeners(const KeyEvent& event,
                                 void (KeyListener::*member)(const KeyEvent&))
{
    KeyEvent filled = event;
    filled.source = this;
    filled.id = id;
    keyListeners.notify(member, filled);
}

// Each rect is relative to its parent. A button at (5, 5) in a panel at (10, 20) on a screen at
// (0, 0) comes out at (15, 25), with its size unchanged.
Rect UIThing::getAbsoluteRect() const
{
    Rect absolute = rect;
    for (const Container* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        absolute.x += ancestor->rect.x;
        absolute.y += ancestor->rect.y;
    }
    return absolute;
}

Rect UIThing::paintedArea() const
{
    const Rect absolute = getAbsoluteRect();
    // A widget without an area draws nothing.
    if (absolute.w <= 0 || absolute.h <= 0)
        return Rect{absolute.x, absolute.y, 0, 0};
    // One pixel is added each way, because drawing with inclusive corners can touch the row and
    // column just past the widget. {10, 10, 20, 5} becomes {10, 10, 21, 6}, so hiding or
    // repainting leaves no line behind.
    return Rect{absolute.x, absolute.y, absolute.w + 1, absolute.h + 1};
}

void UIThing::paint(Display& display)
{
    if (!visible)
        return;
    // A container is walked whatever its rectangle: its children may lie
    // outside it.
    if (!isContainer() && !display.clipStack.empty() && !overlap(paintedArea(), display.clipStack.back()))
        return;
    // A widget at x 5 with width 10 is filled from column 5 to column 5 + 9 = 14. An alpha of 0
    // means no background.
    const Rect absolute = getAbsoluteRect();
    // The display fills both corners inclusive; the last row and column are
    // left out so the fill stays within the widget.
    if (backgroundColor.a != 0 && absolute.w > 0 && absolute.h > 0)
        display.fillRect(absolute.x, absolute.y, absolute.w - 1, absolute.h - 1, backgroundColor.r,
                         backgroundColor.g, backgroundColor.b, backgroundColor.a);
    draw(display);
    // Drawn last, so that the frame lies over what the widget has just drawn.
    FocusFrame::drawFor(display, *this);
}

void UIThing::collectDamage(DamageList& damage) const
{
    if (!visible)
        return;
    // A widget without children is asked through isDirty, a container by its plain flag further
    // down.
    if (!isContainer()) {
        if (isDirty())
            damage.add(paintedArea());
        return;
    }
    // The container's own flag: a dirty child alone does not damage the rest.
    if (dirty)
        damage.add(paintedArea());
    // The children are visited even when the container itself was added, since they may lie
    // outside its rectangle.
    for (const UIThing* child : static_cast<const Container*>(this)->children)
        child->collectDamage(damage);
}

void UIThing::markClean()
{
    // An invisible widget keeps its flag, and so do the children below it, so a change made while
    // hidden is still painted once it shows.
    if (!visible)
        return;
    setDirty(false);
    if (isContainer())
        for (UIThing* child : static_cast<Container*>(this)->children)
            child->markClean();
}

void UIThing::capturePointer()
{
    // Without a UI system nothing is captured, and motions go on by the usual routing.
    if (UISystem* ui = root())
        ui->capturePointer(this);
}

void UIThing::addMouseListener(MouseListener* listener)
{
    // Null is turned away here, so callers may pass a listener that does not exist.
    if (listener)
        mouseListeners.add(listener);
}

void UIThing::removeMouseListener(MouseListener* listener)
{
    mouseListeners.remove(listener);
}

void UIThing::addKeyListener(KeyListener* listener)
{
    if (listener)
        keyListeners.add(listener);
}

void UIThing::removeKeyListener(KeyListener* listener)
{
    keyListeners.remove(listener);
}
