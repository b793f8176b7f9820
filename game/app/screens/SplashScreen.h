#pragma once

#include "Core/Loop/TimerListener.h"
#include "UI/Screen.h"

#include <functional>
#include <memory>

class SplashPicture;
struct FlowContext;
struct Timer;

/// The picture shown while the game loads. Its first frame puts the splash
/// on the screen; right after it the flow's screens are opened and the title
/// music starts; the splash then holds until kSplashSeconds have passed
/// since the screen was entered (at once when loading took that long) and
/// hands over to what comes next. Input that arrives meanwhile goes nowhere.
class SplashScreen : public Screen, public TimerListener {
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

    // TimerListener
    void onTimer(Timer* timer) override;

private:
    FlowContext& flow_;
    Next next_;
    std::unique_ptr<SplashPicture> picture_;
    Timer* hold_ = nullptr;
    bool opened_ = false;
    bool held_ = false;
};
