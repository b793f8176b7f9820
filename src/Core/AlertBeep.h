#pragma once

namespace zel {

/// The desktop's short alert sound for a refused request. On Linux it writes
/// the terminal bell character to standard error, which a terminal sounds or
/// flashes and anything else ignores; it never fails and never blocks.
void alertBeep();

} // namespace zel
