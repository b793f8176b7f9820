#pragma once

struct Timer;

class TimerListener {
public:
    virtual ~TimerListener() = default;
    /// Called from runTimers when timer falls due. May create timers and may
    /// cancel timer itself.
    virtual void onTimer(Timer* /*timer*/) {}
};
