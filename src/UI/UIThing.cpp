#include "UI/UIThing.h"

#include "Core/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/Container.h"
#include "UI/KeyListener.h"
#include "UI/MouseListener.h"
#include "UI/ScreenCopy.h"

namespace {

const char* const kDefaultName = "Unnamed";
const char* const kTypeName = "UITHing";

/// The position given to the exit and enter calls of a hover change: far
/// outside every widget, so that a container receiving them finds no child
/// there and handles them itself.
const int kNowhere = -32768;

} // namespace

UIThing* UIThing::hoveredWidget = nullptr;

UIThing::UIThing() : name(kDefaultName)
{
}

UIThing::~UIThing()
{
    if (hoveredWidget == this)
        hoveredWidget = nullptr;
    if (savedBackground)
        SDL_FreeSurface(savedBackground);
    savedBackground = nullptr;
    mouseListeners.clear();
    keyListeners.clear();
}

Container* UIThing::root()
{
    ZK_Game* game = ZK_Game::instance();
    return game ? &game->ui : nullptr;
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

void UIThing::show()
{
    setDirty(true);
    Container* target = parent ? parent : root();
    if (target && target != this)
        target->addChild(this);
}

void UIThing::hide()
{
    setDirty(true);
    Container* target = parent ? parent : root();
    if (target)
        target->removeChild(this);
}

bool UIThing::isObscured() const
{
    return parent ? parent->isChildObscured(this) : false;
}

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
    return focused;
}

void UIThing::gainFocus()
{
    focused = true;
}

void UIThing::loseFocus()
{
    focused = false;
}

bool UIThing::canFocus() const
{
    return true;
}

void UIThing::setRect(const Rect& newRect)
{
    setDirty(true);
    rect = newRect;
}

void UIThing::mousePressed(const MouseEvent& event)
{
    notifyMouseListeners(event, &MouseListener::mousePressed);
}

void UIThing::mouseReleased(const MouseEvent& event)
{
    notifyMouseListeners(event, &MouseListener::mouseReleased);
}

void UIThing::mouseClicked(const MouseEvent& event)
{
    notifyMouseListeners(event, &MouseListener::mouseClicked);
}

void UIThing::mouseDoubleClicked(const MouseEvent& event)
{
    notifyMouseListeners(event, &MouseListener::mouseDoubleClicked);
}

void UIThing::mouseMoved(const MouseEvent& event)
{
    trackHover(event);
    notifyMouseListeners(event, &MouseListener::mouseMoved);
}

void UIThing::mouseEntered(const MouseEvent& event)
{
    notifyMouseListeners(event, &MouseListener::mouseEntered);
}

void UIThing::mouseExited(const MouseEvent& event)
{
    notifyMouseListeners(event, &MouseListener::mouseExited);
}

void UIThing::keyPressed(const KeyEvent& event)
{
    notifyKeyListeners(event, &KeyListener::keyPressed);
}

void UIThing::keyReleased(const KeyEvent& event)
{
    notifyKeyListeners(event, &KeyListener::keyReleased);
}

void UIThing::trackHover(const MouseEvent& event)
{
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
    hoveredWidget = this;
}

void UIThing::notifyMouseListeners(const MouseEvent& event,
                                   void (MouseListener::*member)(const MouseEvent&))
{
    MouseEvent filled = event;
    filled.source = this;
    filled.id = id;
    const std::set<MouseListener*> listeners = mouseListeners;
    for (MouseListener* listener : listeners)
        (listener->*member)(filled);
}

void UIThing::notifyKeyListeners(const KeyEvent& event,
                                 void (KeyListener::*member)(const KeyEvent&))
{
    KeyEvent filled = event;
    filled.source = this;
    filled.id = id;
    const std::set<KeyListener*> listeners = keyListeners;
    for (KeyListener* listener : listeners)
        (listener->*member)(filled);
}

Rect UIThing::getAbsoluteRect() const
{
    Rect absolute = rect;
    for (const Container* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        absolute.x += ancestor->rect.x;
        absolute.y += ancestor->rect.y;
    }
    return absolute;
}

void UIThing::paint(Display& display)
{
    if (!isContainer() && !savedBackground)
        saveBackground(display);
    if (!visible || !isDirty())
        return;
    const Rect absolute = getAbsoluteRect();
    if (savedBackground)
        restoreScreenArea(display, savedBackground, absolute.x, absolute.y);
    // The display fills both corners inclusive; the last row and column are
    // left out so the fill stays within the widget.
    if (backgroundColor.a != 0 && absolute.w > 0 && absolute.h > 0)
        display.fillRect(absolute.x, absolute.y, absolute.w - 1, absolute.h - 1, backgroundColor.r,
                         backgroundColor.g, backgroundColor.b, backgroundColor.a);
    draw(display);
    setDirty(false);
}

void UIThing::saveBackground(Display& display)
{
    const Rect absolute = getAbsoluteRect();
    SDL_Surface* copy = copyScreenArea(display, absolute.x, absolute.y, absolute.w, absolute.h);
    if (!copy)
        return;
    if (savedBackground)
        SDL_FreeSurface(savedBackground);
    savedBackground = copy;
}

void UIThing::addMouseListener(MouseListener* listener)
{
    if (listener)
        mouseListeners.insert(listener);
}

void UIThing::removeMouseListener(MouseListener* listener)
{
    mouseListeners.erase(listener);
}

void UIThing::addKeyListener(KeyListener* listener)
{
    if (listener)
        keyListeners.insert(listener);
}

void UIThing::removeKeyListener(KeyListener* listener)
{
    keyListeners.erase(listener);
}
