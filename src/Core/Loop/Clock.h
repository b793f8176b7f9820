#pragma once

#include <cstdint>

namespace zel {

/// Milliseconds since an arbitrary start, as an unsigned 32-bit count that
/// wraps after about 49.7 days. Drives the timers and the think tick.
std::uint32_t milliseconds();

/// Replaces the clock source, so timer behaviour can be driven step by step;
/// null restores the system clock.
using MillisecondSource = std::uint32_t (*)();
void setMillisecondSource(MillisecondSource source);

/// The calendar clock in whole seconds (the runtime library's time), for
/// clocks the player reads.
std::int64_t calendarSeconds();

/// Replaces the calendar clock source, so play clocks can be driven in
/// tests; null restores the system clock.
using CalendarSource = std::int64_t (*)();
void setCalendarSource(CalendarSource source);

} // namespace zel
