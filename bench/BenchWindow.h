#pragma once

#include "Graphics/Display.h"

#include <cstdio>
#include <cstdlib>

/// The window a benchmark draws into: the size PIXAROON_BENCH_WINDOW names
/// ("1920x1440"), so that the game is measured drawn at that window's
/// scale, or the plane's own size when it is unset or unreadable. Returns
/// the display's scale afterwards.
inline double useBenchWindow(Display& display)
{
    int width = 0;
    int height = 0;
    const char* wanted = std::getenv("PIXAROON_BENCH_WINDOW");
    if (wanted && std::sscanf(wanted, "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
        display.resizeWindow(width, height);
    return display.scale();
}
