/*
 * Passes painting, dirtiness and input down an ordered list of child pointers. Mouse events are
 * routed by position through findChildAt, while key events follow the focus kept by FocusHandler,
 * which focusedChild maps back to a direct child. List order decides painting, hit testing and
 * focus traversal alike, so moving a child within the list affects all three.
 */
#include "UI/Container.h"

#include "UI/FocusHandler.h"

#include <algorithm>

namespace {

const char* const kTypeName = "Container";
const int kTabKey = 9;

} // namespace

Container::~Container()
{
    children.clear();
}

std::string Container::getTypeName() const
{
    return kTypeName;
}

bool Container::isContainer() const
{
    return true;
}

bool Container::isDirty() const
{
    for (const UIThing* child : children)
        if (child->visible && child->isDirty())
            return true;
    return false;
}

void Container::setDirty(bool newDirty)
{
    // False clears only this flag: the children keep theirs, so isDirty can still return true
    // afterwards.
    dirty = newDirty;
    if (newDirty)
        for (UIThing* child : children)
            child->setDirty(true);
}

void Container::draw(Display& display)
{
    for (UIThing* child : children)
        child->paint(display);
}

bool Container::hasFocus() const
{
    return true;
}

bool Container::isGrouping() const
{
    return true;
}

UIThing* Container::childUnder(const MouseEvent& event) const
{
    // Child rectangles are relative to this container's corner: with rect.x at 100, an event at x
    // 120 looks for a child at 20.
    return findChildAt(event.x - rect.x, event.y - rect.y);
}

bool Container::routeButtonEvent(const MouseEvent& event,
                                 void (UIThing::*operation)(const MouseEvent&))
{
    UIThing* child = childUnder(event);
    if (!child)
        return false;
    // Focus is settled before the event is delivered, so the child's handler already runs with the
    // new focus.
    if (child->canFocus())
        setFocus(child);
    (child->*operation)(event);
    return true;
}

void Container::mousePressed(const MouseEvent& event)
{
    if (!routeButtonEvent(event, &UIThing::mousePressed))
        UIThing::mousePressed(event);
}

void Container::mouseReleased(const MouseEvent& event)
{
    if (!routeButtonEvent(event, &UIThing::mouseReleased))
        UIThing::mouseReleased(event);
}

void Container::mouseClicked(const MouseEvent& event)
{
    if (!routeButtonEvent(event, &UIThing::mouseClicked))
        UIThing::mouseClicked(event);
}

void Container::mouseDoubleClicked(const MouseEvent& event)
{
    if (!routeButtonEvent(event, &UIThing::mouseDoubleClicked))
        UIThing::mouseDoubleClicked(event);
}

void Container::mouseMoved(const MouseEvent& event)
{
    if (UIThing* child = childUnder(event))
        child->mouseMoved(event);
    else
        UIThing::mouseMoved(event);
}

void Container::mouseEntered(const MouseEvent& event)
{
    if (UIThing* child = childUnder(event))
        child->mouseEntered(event);
    else
        UIThing::mouseEntered(event);
}

void Container::mouseExited(const MouseEvent& event)
{
    if (UIThing* child = childUnder(event))
        child->mouseExited(event);
    else
        UIThing::mouseExited(event);
}

void Container::keyPressed(const KeyEvent& event)
{
    // Tab is taken before the focused child is looked up, so the press is not passed down to it.
    if (event.key == kTabKey) {
        if (!focusNext() && parent)
            parent->focusNext();
        return;
    }
    if (UIThing* child = focusedChild())
        child->keyPressed(event);
}

void Container::keyReleased(const KeyEvent& event)
{
    // Tab is no exception here: its release goes to the child that holds the focus by then, which
    // may be the one the press moved to.
    if (UIThing* child = focusedChild())
        child->keyReleased(event);
}

bool Container::isChildObscured(const UIThing* child) const
{
    const int index = indexOf(child);
    if (index < 0)
        return false;
    // Climbs through the ancestors, so a widget covering any enclosing container hides the child
    // too.
    if (parent && parent->isChildObscured(this))
        return true;
    // One widget has to cover the child alone; two siblings that each cover half of it do not
    // count.
    for (std::size_t above = index + 1; above < children.size(); ++above)
        if (child->isInside(children[above]))
            return true;
    return false;
}

bool Container::setFocus(UIThing* child)
{
    // The result tells only whether child is listed: it is true even when there is no handler or
    // the focus stays put.
    if (indexOf(child) < 0)
        return false;
    if (FocusHandler* handler = FocusHandler::of(this))
        handler->focus(child);
    return true;
}

bool Container::focusNext()
{
    FocusHandler* handler = FocusHandler::of(this);
    if (!handler)
        return false;
    const int count = static_cast<int>(children.size());
    // With four children and the focus in index 2, start is 3 and the loop tries 3, 0, 1, 2.
    // Without a focused child it starts at 0. An empty list skips the loop, so the modulo never
    // divides by zero.
    const int current = indexOf(focusedChild());
    const int start = current < 0 ? 0 : current + 1;
    // From the start to the end of the list, then from the first child up to
    // and including the one that held the focus.
    for (int step = 0; step < count; ++step) {
        UIThing* child = children[(start + step) % count];
        if (FocusHandler::isFocusStop(*child))
            return handler->focus(child);
    }
    return false;
}

UIThing* Container::getFocusedWidget() const
{
    const FocusHandler* handler = FocusHandler::of(this);
    UIThing* focused = handler ? handler->focusedWidget() : nullptr;
    return FocusHandler::isWithin(focused, *this) ? focused : nullptr;
}

void Container::addChild(UIThing* widget)
{
    if (!widget)
        return;
    widget->parent = this;
    children.push_back(widget);
}

void Container::removeChild(UIThing* widget)
{
    children.erase(std::remove(children.begin(), children.end(), widget), children.end());
}

UIThing* Container::findChildAt(int x, int y, float) const
{
    for (UIThing* child : children) {
        const Rect& area = child->rect;
        // The right and bottom edges are excluded: x 10 with width 20 holds 10 to 29, so adjoining
        // children never both match, and a child of zero size never matches.
        if (x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h)
            return child;
    }
    return nullptr;
}

UIThing* Container::findChildById(int wanted) const
{
    for (UIThing* child : children)
        if (child->id == wanted)
            return child;
    return nullptr;
}

UIThing* Container::findChildByName(const std::string& wanted) const
{
    for (UIThing* child : children)
        if (child->name == wanted)
            return child;
    return nullptr;
}

int Container::indexOf(const UIThing* child) const
{
    auto found = std::find(children.begin(), children.end(), child);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

UIThing* Container::focusedChild() const
{
    // The qualified call bypasses overrides, so a subclass that redefines getFocusedWidget does
    // not change where keys go.
    UIThing* focused = Container::getFocusedWidget();
    if (!focused || focused == this)
        return nullptr;
    UIThing* child = focused;
    // Climbs from the focused control to the direct child: for a text box inside a panel listed
    // here, the panel is returned.
    while (child->parent != this)
        child = child->parent;
    return child;
}
