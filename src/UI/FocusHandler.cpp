/*
 * Moves one focus pointer among widgets and keeps it valid. Tabbing and entering a scope both
 * change it through clear and focus, so the widget losing it is told before the next one gains it.
 * Tab order is not stored: focusOrder walks the tree anew for each step, so added, hidden or
 * disabled widgets count at once. Every handler is in a process-wide set, through which
 * widgetDestroyed drops pointers to a dying widget.
 */
#include "UI/FocusHandler.h"

#include "UI/Container.h"
#include "UI/UISystem.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

// Complete before any handler's constructor ends, so it is destroyed after handlers of static
// lifetime, whose destructors still use it.
std::set<FocusHandler*>& liveHandlers()
{
    static std::set<FocusHandler*> handlers;
    return handlers;
}

void collectStops(const Container& container, std::vector<UIThing*>& stops)
{
    for (UIThing* child : container.children) {
        if (!child || !child->visible)
            continue;
        if (FocusHandler::isGrouping(*child))
            collectStops(static_cast<const Container&>(*child), stops);
        else if (FocusHandler::isFocusStop(*child))
            stops.push_back(child);
    }
}

bool isListedIn(const Container& container, const UIThing* child)
{
    return std::find(container.children.begin(), container.children.end(), child) !=
           container.children.end();
}

} // namespace

FocusHandler::FocusHandler()
{
    liveHandlers().insert(this);
}

FocusHandler::~FocusHandler()
{
    liveHandlers().erase(this);
}

UIThing* FocusHandler::focusedWidget() const
{
    return focused_;
}

bool FocusHandler::isFocusStop(const UIThing& widget)
{
    return widget.canFocus() && widget.visible && widget.enabled && !isGrouping(widget);
}

bool FocusHandler::isGrouping(const UIThing& widget)
{
    return widget.isContainer() && widget.isGrouping();
}

bool FocusHandler::arrowsMoveFocusFrom(const UIThing* widget)
{
    return !widget || !widget->takesArrowKeys();
}

bool FocusHandler::isButton(const UIThing* widget)
{
    return widget && widget->isButton();
}

bool FocusHandler::isWithin(const UIThing* widget, const Container& scope)
{
    // Climbs by parent pointers and checks each step against the parent's child list, so a widget
    // taken out of the list no longer counts even if its parent pointer remains. Only a null
    // widget leaves the loop without returning.
    for (const UIThing* at = widget; at; at = at->parent) {
        if (at == &scope)
            return true;
        if (!at->parent || !isListedIn(*at->parent, at))
            return false;
    }
    return false;
}

bool FocusHandler::focus(UIThing* widget)
{
    if (!widget || !isFocusStop(*widget))
        return false;
    clear();
    // Set before gainFocus runs, so the widget already counts as focused when it is told.
    focused_ = widget;
    widget->gainFocus();
    widget->setDirty(true);
    return true;
}

void FocusHandler::setKeysSteer(bool on)
{
    if (keysSteer_ == on)
        return;
    keysSteer_ = on;
    if (focused_)
        focused_->setDirty(true);
}

void FocusHandler::enterScope(const Container& scope)
{
    if (focused_ && !isWithin(focused_, scope)) {
        // Climbs to the widget directly below the root: for a button in a panel of screen S, the
        // focus is stored under S, where a later enterScope for S finds it.
        const UIThing* screen = focused_;
        while (screen->parent && screen->parent->parent)
            screen = screen->parent;
        remembered_[screen] = focused_;
        clear();
    }
    if (focused_)
        return;
    const auto found = remembered_.find(&scope);
    if (found == remembered_.end())
        return;
    UIThing* again = found->second;
    // Used up even if not restored: the widget may have left the scope, and focus refuses one that
    // is now hidden or disabled.
    remembered_.erase(found);
    if (isWithin(again, scope))
        focus(again);
}

void FocusHandler::clear()
{
    if (!focused_)
        return;
    UIThing* old = focused_;
    focused_ = nullptr;
    old->loseFocus();
    old->setDirty(true);
}

void FocusHandler::reset()
{
    clear();
    remembered_.clear();
}

bool FocusHandler::focusNext(const Container& scope)
{
    return step(scope, 1);
}

bool FocusHandler::focusPrevious(const Container& scope)
{
    return step(scope, -1);
}

bool FocusHandler::step(const Container& scope, int direction)
{
    const std::vector<UIThing*> stops = focusOrder(scope);
    if (stops.empty())
        return false;
    const int count = static_cast<int>(stops.size());
    const auto current = std::find(stops.begin(), stops.end(), focused_);
    // The start when the focus is on none of the stops. Otherwise the index wraps, and adding
    // count keeps it from going negative: with 3 stops, back from 0 gives (0 - 1 + 3) % 3 = 2.
    int next = direction > 0 ? 0 : count - 1;
    if (current != stops.end())
        next = (static_cast<int>(current - stops.begin()) + direction + count) % count;
    return focus(stops[next]);
}

std::vector<UIThing*> FocusHandler::focusOrder(const Container& scope)
{
    std::vector<UIThing*> stops;
    collectStops(scope, stops);
    return stops;
}

void FocusHandler::widgetDestroyed(const UIThing* widget)
{
    for (FocusHandler* handler : liveHandlers()) {
        // Only the pointer is dropped, without loseFocus, because the widget is already being
        // destroyed.
        if (handler->focused_ == widget)
            handler->focused_ = nullptr;
        auto& remembered = handler->remembered_;
        for (auto entry = remembered.begin(); entry != remembered.end();)
            entry = entry->first == widget || entry->second == widget ? remembered.erase(entry) : std::next(entry);
    }
}

FocusHandler* FocusHandler::of(const UIThing* widget)
{
    UISystem* ui = widget ? widget->root() : nullptr;
    return ui ? &ui->focusHandler : nullptr;
}
