#include "UI/UISystem.h"

#include "Core/ZK_Game.h"
#include "Graphics/Display.h"
#include "Graphics/SDLDisplay.h"
#include "UI/DialogBox.h"
#include "UI/ScreenCopy.h"

#include <iterator>

namespace {

const char* const kRootName = "UISystem";
/// The position given to the exit and enter calls of a hover change: far
/// outside every widget, as the widgets' own hover tracking gives it.
const int kNowhere = -32768;
const int kTabKey = 9;

bool contains(const Rect& area, int x, int y)
{
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

} // namespace

UISystem::UISystem()
{
    name = kRootName;
}

void UISystem::initialize()
{
}

void UISystem::pushModal(DialogBox* dialog)
{
    if (!dialog)
        return;
    modalStack.push_back(dialog);
    modalStack.back()->setDirty(true);
    refreshHover();
}

void UISystem::popModal()
{
    if (modalStack.empty())
        return;
    modalStack.pop_back();
    if (!modalStack.empty())
        modalStack.back()->setDirty(true);
    refreshHover();
}

void UISystem::refreshHover()
{
    ZK_Game* game = ZK_Game::instance();
    if (!game)
        return;
    const zel::Point pointer = game->mousePosition();
    UIThing* under = widgetAt(pointer.x, pointer.y);
    if (under == this)
        under = nullptr;
    if (under == hoveredWidget)
        return;
    MouseEvent change;
    change.modifiers = game->modifiers;
    change.x = kNowhere;
    change.y = kNowhere;
    UIThing* left = hoveredWidget;
    hoveredWidget = under;
    if (left)
        left->mouseExited(change);
    if (under)
        under->mouseEntered(change);
}

void UISystem::repaintAll()
{
    repaintAll_ = true;
    for (UIThing* child : children)
        child->setDirty(true);
    for (DialogBox* dialog : modalStack)
        dialog->setDirty(true);
}

DialogBox* UISystem::topModal() const
{
    return modalStack.empty() ? nullptr : modalStack.back();
}

void UISystem::setCarriedImage(int textureId)
{
    carriedImage = textureId;
}

bool UISystem::routeToModal(const MouseEvent& event, void (UIThing::*operation)(const MouseEvent&))
{
    if (modalStack.empty())
        return false;
    DialogBox* top = modalStack.back();
    if (contains(top->getAbsoluteRect(), event.x, event.y))
        (top->*operation)(event);
    return true;
}

UIThing* UISystem::widgetAt(int x, int y) const
{
    const Container* container = this;
    if (!modalStack.empty()) {
        DialogBox* top = modalStack.back();
        if (!contains(top->getAbsoluteRect(), x, y))
            return nullptr;
        container = top;
    }
    // Each container looks its child up as its mouse routing does.
    for (;;) {
        UIThing* child = container->findChildAt(x - container->rect.x, y - container->rect.y);
        if (!child)
            return const_cast<Container*>(container);
        if (!child->isContainer())
            return child;
        container = static_cast<const Container*>(child);
    }
}

void UISystem::mousePressed(const MouseEvent& event)
{
    if (event.button >= 0 && event.button < static_cast<int>(std::size(pressTargets_)))
        pressTargets_[event.button] = widgetAt(event.x, event.y);
    if (!routeToModal(event, &UIThing::mousePressed))
        Container::mousePressed(event);
}

void UISystem::mouseReleased(const MouseEvent& event)
{
    if (!routeToModal(event, &UIThing::mouseReleased))
        Container::mouseReleased(event);
}

void UISystem::mouseClicked(const MouseEvent& event)
{
    if (event.button >= 0 && event.button < static_cast<int>(std::size(pressTargets_))) {
        UIThing* pressed = pressTargets_[event.button];
        pressTargets_[event.button] = nullptr;
        if (pressed != widgetAt(event.x, event.y))
            return;
    }
    if (!routeToModal(event, &UIThing::mouseClicked))
        Container::mouseClicked(event);
}

void UISystem::mouseDoubleClicked(const MouseEvent& event)
{
    if (!routeToModal(event, &UIThing::mouseDoubleClicked))
        Container::mouseDoubleClicked(event);
}

void UISystem::mouseMoved(const MouseEvent& event)
{
    if (!routeToModal(event, &UIThing::mouseMoved))
        Container::mouseMoved(event);
}

MouseCursor& UISystem::getMouseCursor()
{
    return cursor;
}

void UISystem::mouseEntered(const MouseEvent&)
{
}

void UISystem::mouseExited(const MouseEvent&)
{
}

UIThing* UISystem::keyTarget() const
{
    if (!modalStack.empty())
        return modalStack.back();
    return children.empty() ? nullptr : children.back();
}

void UISystem::keyPressed(const KeyEvent& event)
{
    UIThing::keyPressed(event);
    UIThing* target = keyTarget();
    if (!target)
        return;
    if (target->isContainer()) {
        const auto& scope = static_cast<const Container&>(*target);
        UIThing* focused = focusHandler.focusedWidget();
        if (focused && !FocusHandler::isWithin(focused, scope))
            focusHandler.clear();
        else
            focusHandler.reachFocused();
        if (event.key == kTabKey) {
            const bool backwards = (event.modifiers & KMOD_SHIFT) != 0;
            const bool moved = backwards ? focusHandler.focusPrevious(scope)
                                         : focusHandler.focusNext(scope);
            if (moved)
                return;
        }
    }
    target->keyPressed(event);
}

void UISystem::keyReleased(const KeyEvent& event)
{
    UIThing::keyReleased(event);
    UIThing* target = keyTarget();
    if (!target)
        return;
    if (target->isContainer() &&
        FocusHandler::isWithin(focusHandler.focusedWidget(), static_cast<const Container&>(*target)))
        focusHandler.reachFocused();
    target->keyReleased(event);
}

void UISystem::paintUncovered(UIThing& widget, const std::vector<Rect>& above, Display& display)
{
    const std::string type = widget.getTypeName();
    if (widget.isContainer() && (type == "Container" || type == "DialogBox")) {
        for (UIThing* child : static_cast<Container&>(widget).children)
            paintUncovered(*child, above, display);
        return;
    }
    if (!widget.visible || !widget.isDirty() || !widget.savedBackground)
        return;
    const Rect area = widget.getAbsoluteRect();
    for (const Rect& cover : above)
        if (area.x < cover.x + cover.w && cover.x < area.x + area.w && area.y < cover.y + cover.h &&
            cover.y < area.y + area.h)
            return;
    widget.paint(display);
}

void UISystem::render(Display& display)
{
    // After a change of video mode every screen is painted, bottom first;
    // otherwise the screen shown last covers the others.
    if (repaintAll_) {
        for (UIThing* child : std::vector<UIThing*>(children))
            child->paint(display);
        repaintAll_ = false;
    } else if (!children.empty()) {
        // Controls of the screens below that changed (a hover or focus lost
        // when a dialog opened above them) are repainted where nothing
        // above covers them.
        std::vector<Rect> above;
        for (DialogBox* dialog : modalStack)
            above.push_back(dialog->getAbsoluteRect());
        for (std::size_t i = children.size() - 1; i-- > 0;) {
            above.push_back(children[i + 1]->getAbsoluteRect());
            paintUncovered(*children[i], above, display);
        }
        children.back()->paint(display);
    }
    for (DialogBox* dialog : modalStack)
        dialog->paint(display);

    ZK_Game* game = ZK_Game::instance();
    const zel::Point pointer = game ? game->mousePosition() : zel::Point{};

    SDL_Surface* saved = nullptr;
    int savedX = 0;
    int savedY = 0;
    if (game && !game->pointerInWindow) {
        // Nothing at the pointer while it is outside the window.
    } else if (carriedImage != 0) {
        const TextureInfo* texture = SDLDisplay::findTexture(carriedImage);
        if (texture && texture->surface && display.surface()) {
            SDL_Surface* image = texture->surface;
            savedX = pointer.x - image->w / 2;
            savedY = pointer.y - image->h / 2;
            saved = copyScreenArea(display, savedX, savedY, image->w, image->h);
            SDL_Rect at = {static_cast<Sint16>(savedX), static_cast<Sint16>(savedY), 0, 0};
            SDL_BlitSurface(image, nullptr, display.surface(), &at);
        }
    } else {
        MouseCursor& shown = hoveredWidget ? hoveredWidget->getMouseCursor() : cursor;
        if (shown.isSet()) {
            savedX = pointer.x - shown.hotSpotX;
            savedY = pointer.y - shown.hotSpotY;
            const auto size = display.textureSizes.find(shown.skin.currentTexture());
            if (size != display.textureSizes.end())
                saved = copyScreenArea(display, savedX, savedY, size->second.width,
                                       size->second.height);
            shown.skin.draw(display, savedX, savedY);
        }
    }

    display.flip();

    if (saved) {
        restoreScreenArea(display, saved, savedX, savedY);
        SDL_FreeSurface(saved);
    }
}
