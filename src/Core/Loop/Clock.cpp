/*
 * Serves two clocks, each through a replaceable function pointer that starts out at the system's
 * own source.
 */
#include "Core/Loop/Clock.h"

#include <ctime>

namespace zel {

namespace {

std::uint32_t systemMilliseconds()
{
    timespec now{};
    // The monotonic clock does not jump when the calendar time is set.
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Summed in 64 bits, then cut to 32: 4294968 seconds make 4294968000 ms, which wraps to 704.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

MillisecondSource currentSource = systemMilliseconds;

std::int64_t systemCalendarSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

CalendarSource currentCalendarSource = systemCalendarSeconds;

} // namespace

std::uint32_t milliseconds()
{
    return currentSource();
}

void setMillisecondSource(MillisecondSource source)
{
    currentSource = source ? source : systemMilliseconds;
}

std::int64_t calendarSeconds()
{
    return currentCalendarSource();
}

void setCalendarSource(CalendarSource source)
{
    currentCalendarSource = source ? source : systemCalendarSeconds;
}

} // namespace zel
