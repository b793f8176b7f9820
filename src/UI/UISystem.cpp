/*
 * Routes input into the widget tree and turns what changed there into a repainted frame. Motions
 * and releases go first to the widget holding the pointer; otherwise the top modal dialog comes
 * before the container's own routing. Pushing, popping or removing a dialog ends in refreshHover,
 * because the widget under a still pointer may have changed. Dirty flags and waiting areas decide
 * whether a frame is due, then collectDamage uses them up and paintLayers draws. The pointer's
 * holder and the covered widgets are shared by the whole program, so a dying widget must be
 * reported through widgetDestroyed.
 */
#include "UI/UISystem.h"

#include "Core/Loop/ZK_Game.h"
#include "Graphics/DamageList.h"
#include "Graphics/Display.h"
#include "UI/DialogBox.h"
#include "UI/Screen.h"

#include <algorithm>
#include <iterator>

namespace {

const char* const kRootName = "UISystem";
/// The position given to the exit and enter calls of a hover change: far
/// outside every widget, as the widgets' own hover tracking gives it.
const int kNowhere = -32768;
const int kTabKey = 9;

// The right and bottom edges lie outside: an area at x 10 with width 5 takes x 10 to 14, so
// neighbours share no pixel and an empty area contains nothing.
bool contains(const Rect& area, int x, int y)
{
    return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
}

} // namespace

UIThing* UISystem::captured_ = nullptr;
std::vector<UIThing*> UISystem::coveredHover_;

UISystem::UISystem(ZK_Game* game, Display* display) : game_(game)
{
    name = kRootName;
    setRect(Rect{0, 0, display ? display->width : 0, display ? display->height : 0});
    // The context names this system as its own root, so root() called on it answers itself.
    // Searches up the tree have to test for that.
    setContext(UIContext{nullptr, this, display});
}

UISystem::~UISystem()
{
    // The holder may belong to another UI system, whose capture has to survive this one.
    if (captured_ && captured_->root() == this)
        captured_ = nullptr;
    // Another client may have been set in the meantime, and that one stays.
    if (game_ && game_->frameClient() == this)
        game_->setFrameClient(nullptr);
}

void UISystem::pushModal(DialogBox* dialog)
{
    if (!dialog)
        return;
    modals_.push(dialog);
    dialog->setDirty(true);
    // Comes after the push, so that widgetAt already looks into the new top dialog.
    refreshHover();
}

void UISystem::popModal()
{
    if (modals_.empty())
        return;
    // The area has to be taken before the pop, while the closing dialog is still on top. Once off
    // the stack it is no longer asked for its damage.
    damageArea(modals_.top()->getAbsoluteRect());
    modals_.pop();
    if (DialogBox* top = modals_.top())
        top->setDirty(true);
    refreshHover();
}

void UISystem::swapModals(ModalStack& aside)
{
    modals_.swap(aside);
}

void UISystem::loopStarting()
{
    screens.applyRequests();
}

void UISystem::frameEnded()
{
    screens.frameEnded();
}

bool UISystem::hasWork() const
{
    return !screens.empty();
}

void UISystem::removeModal(DialogBox* dialog)
{
    if (!dialog || !modals_.contains(dialog))
        return;
    // Taking away the top changes who gets the input, so popModal also repaints the dialog that
    // comes up. One removed from further down leaves the top dialog as it was.
    if (modals_.top() == dialog) {
        popModal();
        return;
    }
    damageArea(dialog->getAbsoluteRect());
    modals_.remove(dialog);
    refreshHover();
}

// Works from the pointer's present place instead of an event, so it can follow a change of the
// tree under a pointer that does not move. Covered widgets are settled first, then the hovered
// widget is exchanged.
void UISystem::refreshHover()
{
    const zel::Point pointer = game_ ? game_->mousePosition() : zel::Point{};
    UIThing* under = widgetAt(pointer.x, pointer.y);
    // The root stands for no widget here, as it is not entered or left.
    if (under == this)
        under = nullptr;
    MouseEvent change;
    change.modifiers = game_ ? game_->modifiers : 0;
    change.x = kNowhere;
    change.y = kNowhere;
    // A covered widget on view again: still hovered when the pointer is
    // over it, else it hears the exit it was spared.
    for (std::size_t i = 0; i < coveredHover_.size();) {
        // The index moves on only past an entry that stays; after an erase the next entry already
        // sits at i.
        UIThing* covered = coveredHover_[i];
        if (!onView(covered)) {
            ++i;
            continue;
        }
        // Erased before the exit is sent: what the exit sets off may change the list, and the loop
        // reads its size anew each round.
        coveredHover_.erase(coveredHover_.begin() + static_cast<std::ptrdiff_t>(i));
        // The widget takes the hover back without an enter call, so its enter sound does not play
        // again for a visit that was merely covered.
        if (covered == under && hoveredWidget != under) {
            hoveredWidget = under;
            continue;
        }
        if (covered != hoveredWidget)
            covered->mouseExited(change);
    }
    if (under == hoveredWidget)
        return;
    UIThing* left = hoveredWidget;
    // Stored before the calls below, so that a listener reading hoveredWidget, or causing another
    // refresh, finds the new state.
    hoveredWidget = under;
    // A widget whose screen or dialog left the view keeps the look it had.
    if (left && takenOffView(left))
        coveredHover_.push_back(left);
    else if (left)
        left->mouseExited(change);
    if (under)
        under->mouseEntered(change);
}

void UISystem::repaintAll()
{
    // Damaging the whole area also reaches the places that no child covers.
    damageArea(Rect{0, 0, rect.w, rect.h});
    for (UIThing* child : children)
        child->setDirty(true);
    for (DialogBox* dialog : modals_)
        dialog->setDirty(true);
}

DialogBox* UISystem::topModal() const
{
    return modals_.top();
}

void UISystem::damageArea(const Rect& area)
{
    // An empty area on the list would make anyPaintedDirty ask for a frame with nothing to draw.
    if (area.w > 0 && area.h > 0)
        pendingDamage_.push_back(area);
}

void UISystem::capturePointer(UIThing* widget)
{
    captured_ = widget;
}

void UISystem::widgetDestroyed(UIThing* widget)
{
    if (captured_ == widget)
        captured_ = nullptr;
    // refreshHover calls through these pointers, so a destroyed widget must not stay on the list.
    coveredHover_.erase(std::remove(coveredHover_.begin(), coveredHover_.end(), widget), coveredHover_.end());
}

// For a button in a panel on a screen this climbs to the screen. A dialog without a parent is its
// own layer, and null gives null.
const UIThing* UISystem::layerOf(const UIThing* widget) const
{
    const UIThing* layer = widget;
    while (layer && layer->parent && layer->parent != this)
        layer = layer->parent;
    return layer;
}

bool UISystem::onView(const UIThing* widget) const
{
    const UIThing* layer = layerOf(widget);
    if (!layer)
        return false;
    // A hidden widget keeps its parent for when it is shown again.
    if (layer->parent == this && std::find(children.begin(), children.end(), layer) != children.end())
        return true;
    // A dialog set aside by swapModals is not found on the stack while it is away.
    return std::find(modals_.begin(), modals_.end(), layer) != modals_.end();
}

bool UISystem::takenOffView(const UIThing* widget) const
{
    const UIThing* layer = layerOf(widget);
    // A layer without this system as its parent answers false, so refreshHover sends its widget
    // the exit at once instead of keeping it as covered.
    return layer && layer->parent == this && !onView(widget);
}

void UISystem::setCarriedImage(int textureId)
{
    carriedImage = textureId;
}

// The result tells whether a dialog is open, not whether the event was delivered. Callers must not
// fall back to the container's routing on true, or clicks beside a dialog would reach the screen
// below it.
bool UISystem::routeToModal(const MouseEvent& event, void (UIThing::*operation)(const MouseEvent&))
{
    DialogBox* top = modals_.top();
    if (!top)
        return false;
    if (contains(top->getAbsoluteRect(), event.x, event.y))
        (top->*operation)(event);
    return true;
}

UIThing* UISystem::widgetAt(int x, int y) const
{
    const Container* container = this;
    if (DialogBox* top = modals_.top()) {
        // Beside an open dialog nothing is hit, which matches routeToModal dropping the event
        // there.
        if (!contains(top->getAbsoluteRect(), x, y))
            return nullptr;
        container = top;
    }
    // Each container looks its child up as its mouse routing does.
    for (;;) {
        UIThing* child = container->findChildAt(x - container->rect.x, y - container->rect.y);
        // With no child at the place, the container itself is the innermost hit. The cast takes
        // off the const of this lookup, as callers send events to the result.
        if (!child)
            return const_cast<Container*>(container);
        if (!child->isContainer())
            return child;
        container = static_cast<const Container*>(child);
    }
}

void UISystem::mousePressed(const MouseEvent& event)
{
    focusHandler.setKeysSteer(false);
    // Buttons outside 0 to 7 have no slot. They are still routed, but are neither counted as held
    // nor checked when their click arrives.
    if (event.button >= 0 && event.button < static_cast<int>(std::size(pressTargets_))) {
        // Recorded before the press is routed, because its handler may open a dialog or hide
        // widgets and so change what lies under the pointer.
        pressTargets_[event.button] = widgetAt(event.x, event.y);
        heldButtons_ |= 1u << event.button;
    }
    if (!routeToModal(event, &UIThing::mousePressed))
        Container::mousePressed(event);
}

void UISystem::mouseReleased(const MouseEvent& event)
{
    // Buttons 1 and 3 held make heldButtons_ 2 + 8 = 10. Letting go of button 1 leaves 8, so a
    // capture lasts until button 3 is released too.
    if (event.button >= 0 && event.button < static_cast<int>(std::size(pressTargets_)))
        heldButtons_ &= ~(1u << event.button);
    if (UIThing* holder = captured_) {
        // The capture ends with the last button let go; the release itself
        // still goes to the holder.
        if (heldButtons_ == 0)
            captured_ = nullptr;
        holder->mouseReleased(event);
        // The holder may have started a new capture while handling the release; the hover then
        // waits for the end of that one.
        if (!captured_)
            refreshHover();
        return;
    }
    if (!routeToModal(event, &UIThing::mouseReleased))
        Container::mouseReleased(event);
}

void UISystem::mouseClicked(const MouseEvent& event)
{
    if (event.button >= 0 && event.button < static_cast<int>(std::size(pressTargets_))) {
        UIThing* pressed = pressTargets_[event.button];
        // Emptied at once, so that one press allows at most one click.
        pressTargets_[event.button] = nullptr;
        // Beside a modal dialog both sides may be null and compare equal; routeToModal then drops
        // the click. Without a recorded press the left side is null, and a widget under the
        // pointer gets no click.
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
    // Other widgets hear no motion during a capture, so the hover can fall behind the pointer
    // until mouseReleased refreshes it.
    if (captured_) {
        captured_->mouseMoved(event);
        return;
    }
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
    if (DialogBox* top = modals_.top())
        return top;
    // The last child is painted after the others, so keys go to the screen on top.
    return children.empty() ? nullptr : children.back();
}

void UISystem::keyPressed(const KeyEvent& event)
{
    focusHandler.setKeysSteer(true);
    // This is the root's own sound and listeners; passing the key on is decided below.
    UIThing::keyPressed(event);
    UIThing* target = keyTarget();
    if (!target)
        return;
    if (target->isContainer()) {
        const auto& scope = static_cast<const Container&>(*target);
        focusHandler.enterScope(scope);
        const bool arrow = event.key == SDLK_UP || event.key == SDLK_DOWN ||
                           event.key == SDLK_LEFT || event.key == SDLK_RIGHT;
        // A screen that takes the arrows itself (the play screen's board
        // cursor) keeps them whatever control has the focus; a focused
        // control that takes Tab itself (the jigsaw's table) keeps it.
        const bool arrowMovesFocus = arrow && !target->takesArrowKeys() &&
                                     FocusHandler::arrowsMoveFocusFrom(focusHandler.focusedWidget());
        const UIThing* focused = focusHandler.focusedWidget();
        const bool tabMovesFocus = event.key == kTabKey && !(focused && focused->takesTabKey());
        if (tabMovesFocus || arrowMovesFocus) {
            // Tab goes by Shift, an arrow by its direction alone. KMOD_SHIFT holds the bits of
            // both Shift keys, so a non-zero result means either one.
            const bool backwards = event.key == kTabKey ? (event.modifiers & KMOD_SHIFT) != 0
                                                        : event.key == SDLK_UP || event.key == SDLK_LEFT;
            const bool moved = backwards ? focusHandler.focusPrevious(scope)
                                         : focusHandler.focusNext(scope);
            // The key is used up only when the focus moved; otherwise it goes on to the target
            // like any other key.
            if (moved)
                return;
        }
    }
    target->keyPressed(event);
}

void UISystem::keyReleased(const KeyEvent& event)
{
    UIThing::keyReleased(event);
    if (UIThing* target = keyTarget())
        target->keyReleased(event);
}

PointerLayer::Image UISystem::pointerImage(Display& display)
{
    // Nothing at the pointer while it is outside the window.
    if (game_ && !game_->pointerInWindow)
        return PointerLayer::Image();
    const zel::Point pointer = game_ ? game_->mousePosition() : zel::Point{};
    PointerLayer::Image image;
    int hotX = 0;
    int hotY = 0;
    if (carriedImage != 0) {
        image.texture = carriedImage;
    } else {
        MouseCursor& shown = hoveredWidget ? hoveredWidget->getMouseCursor() : cursor;
        if (!shown.isSet())
            return PointerLayer::Image();
        image.texture = shown.skin.currentTexture();
        hotX = shown.hotSpotX;
        hotY = shown.hotSpotY;
    }
    if (!display.hasTexture(image.texture))
        return PointerLayer::Image();
    image.area.w = display.textureSize(image.texture).width;
    image.area.h = display.textureSize(image.texture).height;
    // The centre can be worked out only now that the size is known: a 33 by 20 image gets its hot
    // spot at (16, 10).
    if (carriedImage != 0) {
        hotX = image.area.w / 2;
        hotY = image.area.h / 2;
    }
    image.area.x = pointer.x - hotX;
    image.area.y = pointer.y - hotY;
    if (game_) {
        // Drawn at the pointer's own device pixel, not its logical one's corner.
        const PlaneMapping& map = display.mapping();
        // The shift is the mouse's offset inside its logical pixel. If logical x 100 starts at
        // device pixel 200 and 101 at 202, a mouse at 201 gives a shift of 1. An offset below 0 or
        // from 2 up would leave that pixel and counts as 0.
        const int shiftX = game_->mouseDeviceX - map.deviceX(pointer.x);
        const int shiftY = game_->mouseDeviceY - map.deviceY(pointer.y);
        image.shiftX = shiftX > 0 && shiftX < map.deviceX(pointer.x + 1) - map.deviceX(pointer.x) ? shiftX : 0;
        image.shiftY = shiftY > 0 && shiftY < map.deviceY(pointer.y + 1) - map.deviceY(pointer.y) ? shiftY : 0;
    }
    return image;
}

bool UISystem::anyPaintedDirty() const
{
    // Dirty controls of the screens below count only through a frame that
    // happens anyway (see collectDamage): they may stay covered for good.
    if (!pendingDamage_.empty())
        return true;
    if (!children.empty() && children.back()->visible && children.back()->isDirty())
        return true;
    for (const DialogBox* dialog : modals_)
        if (dialog->visible && dialog->isDirty())
            return true;
    return false;
}

bool UISystem::needsFrame(Display& display)
{
    // The pointer image is worked out only when no widget or waiting area already asks for a
    // frame.
    return anyPaintedDirty() || presenter_.pointerChanged(pointerImage(display));
}

void UISystem::forgetPresented()
{
    presenter_.forgetPresented();
}

void UISystem::collectDamage(DamageList& damage)
{
    for (const Rect& area : pendingDamage_)
        damage.add(area);
    pendingDamage_.clear();
    if (!children.empty())
        children.back()->collectDamage(damage);
    for (const DialogBox* dialog : modals_)
        dialog->collectDamage(damage);
    // The last child has been added above, so the loop stops one short of it. Writing i + 1 on the
    // left keeps an empty list from wrapping size() - 1 round to a huge number.
    if (!damage.empty())
        for (std::size_t i = 0; i + 1 < children.size(); ++i)
            children[i]->collectDamage(damage);
    // What was asked for is seen to, even when it covers no pixel; the
    // screens below stay dirty for a frame that shows them.
    if (!children.empty())
        children.back()->markClean();
    for (DialogBox* dialog : modals_)
        dialog->markClean();
    if (damage.empty())
        return;
    for (UIThing* child : children)
        child->markClean();
}

void UISystem::paintLayers(Display& display)
{
    // What the screens of the stack leave on view behind the ones above
    // them, bottom first, unless it is shown anyway.
    for (std::size_t i = 0; Screen* screen = screens.at(i); ++i) {
        UIThing* behind = screen->backdrop();
        if (behind && std::find(children.begin(), children.end(), behind) == children.end())
            behind->paint(display);
    }
    // A screen may be taken away while another one paints.
    for (UIThing* child : std::vector<UIThing*>(children))
        child->paint(display);
    for (DialogBox* dialog : modals_)
        dialog->paint(display);
}

void UISystem::render(Display& display)
{
    const PointerLayer::Image pointer = pointerImage(display);
    const bool whole = !display.keepsFrame();
    // This early way out is for whole frames alone. On a display that keeps its frame, the damage
    // collected during present decides what is drawn.
    if (whole && !presenter_.pointerChanged(pointer) && !anyPaintedDirty())
        return;
    // The two callbacks supply what changed and how to paint it. Collecting clears the dirty
    // flags, and painting uses display by reference, so neither may be kept for later.
    presenter_.present(
        display, pointer, whole, [this](DamageList& damage) { collectDamage(damage); },
        [this, &display] { paintLayers(display); });
}
