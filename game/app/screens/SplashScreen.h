#pragma once

#include "UI/Screen.h"

#include <functional>
#include <memory>

class SplashPicture;
struct FlowContext;

/// The picture shown while the game loads. Its first frame puts the splash
/// on the screen; right after it the flow's screens are opened and the title
/// music starts, and the splash hands over to what comes next at once: the
/// main menu, built and taking input, with the splash laid over it to fade
/// out (SplashFade), which any key or click ends.
class SplashScreen : public Screen {
public:
    /// Called with the stack once the splash has ended, not when the stack is
    /// closed under it.
    using Next = std::function<void(ScreenStack&)>;

    SplashScreen(FlowContext& flow, Next next);
    ~SplashScreen() override;

    // Screen
    void enter(ScreenStack& stack) override;
    void frame(ScreenStack& stack) override;
    void leave(ScreenStack& stack) override;

private:
    FlowContext& flow_;
    Next next_;
    std::unique_ptr<SplashPicture> picture_;
    bool loaded_ = false;
};
