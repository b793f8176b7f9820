#include "Core/Audio/AlertBeep.h"

#include <unistd.h>

namespace zel {

namespace {

const char kBell = '\a';

AlertSink alertSink = nullptr;

} // namespace

void alertBeep()
{
    if (alertSink) {
        alertSink();
        return;
    }
    if (isatty(STDERR_FILENO) == 1) {
        // Nothing to do when the write fails: the alert is only a courtesy.
        const ssize_t written = write(STDERR_FILENO, &kBell, 1);
        (void)written;
    }
}

void setAlertSink(AlertSink sink)
{
    alertSink = sink;
}

} // namespace zel
