#pragma once

#include <cstddef>
#include <set>

namespace zel {

/// The listeners of a notifier: plain pointers, not owned, in an ordered set,
/// so that a listener added twice is held and told once. notify tells every
/// listener over a copy of the set, so that a listener may add or remove
/// listeners while it is being told.
template <class Listener>
class ListenerSet {
public:
    /// Null is ignored.
    void add(Listener* listener)
    {
        if (listener)
            listeners_.insert(listener);
    }
    void remove(Listener* listener) { listeners_.erase(listener); }
    void clear() { listeners_.clear(); }

    std::size_t count(Listener* listener) const { return listeners_.count(listener); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    /// Calls operation with the arguments on every listener, in set order.
    template <class... Parameters, class... Arguments>
    void notify(void (Listener::*operation)(Parameters...), Arguments&&... arguments) const
    {
        const std::set<Listener*> told = listeners_;
        for (Listener* listener : told)
            (listener->*operation)(arguments...);
    }

private:
    std::set<Listener*> listeners_;
};

} // namespace zel
