#pragma once

#include "UI/Screen.h"

#include <cstddef>
#include <memory>
#include <vector>

/// The screens of the program, bottom first; the stack owns them. Pushing and
/// popping are requests: they are applied between frames (applyRequests),
/// in the order they were made, so a screen never disappears under the code
/// of the frame that asked for it. The top screen is the one the player
/// deals with; what is painted and where the input goes is the UI system's
/// business (a dialog screen puts its dialog on the modal stack).
class ScreenStack {
public:
    ScreenStack() = default;
    /// Closes every screen (closeAll).
    ~ScreenStack();

    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    /// Asks for screen to be put on top; null is ignored.
    void push(std::unique_ptr<Screen> screen);
    /// Asks for screen to be taken off, with every screen above it; a screen
    /// that is not on the stack (any more) is ignored.
    void pop(Screen* screen);

    /// The frame has ended: the top screen's frame hook, then applyRequests.
    void frameEnded();
    /// Applies every pending request, also those the hooks it calls make,
    /// then tells the new top screen that it is on top.
    void applyRequests();
    /// Takes every screen off, top first, each told that it leaves; requests
    /// made meanwhile, and pending ones, are dropped.
    void closeAll();

    bool empty() const { return screens_.empty(); }
    std::size_t size() const { return screens_.size(); }
    /// The top screen, or null.
    Screen* top() const;
    /// The screen at index, 0 the bottom one; null past the top.
    Screen* at(std::size_t index) const { return index < screens_.size() ? screens_[index].get() : nullptr; }
    /// Whether screen is on the stack now.
    bool contains(const Screen* screen) const;
    /// Requests not applied yet.
    std::size_t pendingRequests() const { return pending_.size(); }

private:
    struct Request {
        std::unique_ptr<Screen> pushed;
        Screen* popped = nullptr;
    };

    void apply(Request& request);
    void popFrom(std::size_t index);

    std::vector<std::unique_ptr<Screen>> screens_;
    std::vector<Request> pending_;
    /// The screen last told that it is on top; null when it left.
    Screen* activated_ = nullptr;
    bool closing_ = false;
};
