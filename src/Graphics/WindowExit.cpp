/*
 * Unmaps SDL's X11 windows directly through Xlib from a process exit handler; without the X11
 * driver the handler does nothing.
 */
#include "Graphics/WindowExit.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <cstdlib>

namespace zel {

void hideWindowWhole()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!SDL_GetVideoSurface())
        return;
    SDL_SysWMinfo info;
    // SDL_GetWMInfo checks the version the caller filled in, so this must come before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return;
    info.info.x11.lock_func();
    // Full screen shows the frames in a window of its own over the titled one.
    if (info.info.x11.fswindow)
        XUnmapWindow(info.info.x11.display, info.info.x11.fswindow);
    if (info.info.x11.wmwindow)
        XUnmapWindow(info.info.x11.display, info.info.x11.wmwindow);
    XSync(info.info.x11.display, False);
    info.info.x11.unlock_func();
#endif
}

void hideWindowWholeAtExit()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Exit handlers run in reverse order of registration, so this one runs ahead of those
    // registered earlier.
    std::atexit(hideWindowWhole);
}

} // namespace zel
