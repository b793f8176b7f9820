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

} // namespace zel
