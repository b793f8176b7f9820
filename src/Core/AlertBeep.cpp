/*
 * Sounds the alert through standard error, flushed so it is not held back.
 */
#include "Core/AlertBeep.h"

#include <cstdio>

namespace zel {

void alertBeep()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace zel
