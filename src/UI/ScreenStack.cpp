/*
 * Queues pushes and pops and carries them out between frames, calling each screen's hooks on the
 * way. frameEnded runs the top screen's hook, then applyRequests empties the queue in order and
 * activates the top screen, repeating until the hooks ask for nothing more. closeAll bypasses the
 * queue.
 */
#include "UI/ScreenStack.h"

#include <utility>

ScreenStack::~ScreenStack()
{
    closeAll();
}

void ScreenStack::push(std::unique_ptr<Screen> screen)
{
    if (!screen || closing_)
        return;
    Request request;
    request.pushed = std::move(screen);
    pending_.push_back(std::move(request));
}

void ScreenStack::pop(Screen* screen)
{
    if (!screen || closing_)
        return;
    Request request;
    request.popped = screen;
    pending_.push_back(std::move(request));
}

Screen* ScreenStack::top() const
{
    return screens_.empty() ? nullptr : screens_.back().get();
}

bool ScreenStack::contains(const Screen* screen) const
{
    for (const auto& held : screens_)
        if (held.get() == screen)
            return true;
    return false;
}

void ScreenStack::frameEnded()
{
    if (Screen* shown = top())
        shown->frame(*this);
    applyRequests();
}

void ScreenStack::applyRequests()
{
    for (;;) {
        while (!pending_.empty()) {
            // Taken out of the queue before it is applied, because the hooks may append to
            // pending_ and move its elements.
            Request request = std::move(pending_.front());
            pending_.erase(pending_.begin());
            apply(request);
        }
        Screen* shown = top();
        // A screen pushed and popped within one batch leaves activated_ alone, so the screen below
        // is not told again.
        if (!shown || shown == activated_)
            return;
        activated_ = shown;
        shown->activated(*this);
    }
}

void ScreenStack::apply(Request& request)
{
    if (request.pushed) {
        Screen* entered = request.pushed.get();
        screens_.push_back(std::move(request.pushed));
        entered->enter(*this);
        return;
    }
    for (std::size_t index = screens_.size(); index-- > 0;)
        if (screens_[index].get() == request.popped) {
            popFrom(index);
            return;
        }
}

void ScreenStack::popFrom(std::size_t index)
{
    while (screens_.size() > index) {
        Screen* leaving = screens_.back().get();
        leaving->leave(*this);
        // Without this, a later screen allocated at the same address would pass for already
        // activated.
        if (activated_ == leaving)
            activated_ = nullptr;
        // What leave pushes waits among the requests: the leaving screen is
        // still the last one here.
        screens_.pop_back();
    }
}

void ScreenStack::closeAll()
{
    // While this is set, push and pop ignore what the leave hooks ask for.
    closing_ = true;
    pending_.clear();
    popFrom(0);
    pending_.clear();
    activated_ = nullptr;
    closing_ = false;
}
