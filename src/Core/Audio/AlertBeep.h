#pragma once

namespace zel {

/// Sounds the desktop's default alert, as for a request the game refuses:
/// the terminal bell (one BEL character on standard error) when standard
/// error is a terminal, nothing otherwise, so logs and pipes stay clean.
/// Never fails and never blocks.
void alertBeep();

/// Replaces what alertBeep does, so that tests can hear it; null restores
/// the terminal bell.
using AlertSink = void (*)();
void setAlertSink(AlertSink sink);

} // namespace zel
