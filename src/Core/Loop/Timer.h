#pragma once

#include "Core/Loop/TimerListener.h"

#include <cstdint>
#include <string>

/// One pending timer, owned by the timer queue. A handle stays valid until
/// the record is freed: a one-shot record right after its callback, any
/// record when it comes due after being cancelled.
struct Timer {
    Timer* self;
    std::int32_t id;
    std::int32_t userValue;
    std::int32_t interval;
    std::uint32_t due;
    bool repeat;
    TimerListener* listener;
    std::string name;
    /// Set through the handle to cancel; the record never fires again.
    bool cancelled;
};

/// Queues a timer due interval milliseconds from now. Null, with an Error
/// line, when listener is null. A non-positive interval is logged and the
/// timer falls due at once.
Timer* createTimer(const std::string& name, int id, int interval, TimerListener* listener,
                   int userValue, bool repeat);

/// Fires every due timer in due order, earliest first. A repeating timer that
/// fell behind fires once per missed interval; one with a non-positive
/// interval fires at most once per call.
void runTimers();

/// Milliseconds until the first pending timer falls due: 0 when one is due
/// now, -1 when none is pending. Cancelled records count until they leave.
int millisecondsToNextTimer();
