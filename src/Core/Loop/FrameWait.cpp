#include "Core/Loop/FrameWait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

FrameWait::Replacement replacement = nullptr;

/// The wake-up pipe: wake writes a byte, the wait reads them all. Made on
/// first use; both ends never block.
int wakePipe[2] = {-1, -1};

bool haveWakePipe()
{
    if (wakePipe[0] >= 0)
        return true;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    wakePipe[0] = ends[0];
    wakePipe[1] = ends[1];
    return true;
}

/// Made before main, so that a wake-up that comes before the first wait is
/// kept for it.
const bool wakePipeMade = haveWakePipe();

void drainWakePipe()
{
    char bytes[64];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

/// The descriptor of the X connection SDL reads its events from, or -1.
int windowSystemConnection()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) > 0 && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

} // namespace

void FrameWait::replace(Replacement newReplacement)
{
    replacement = newReplacement;
}

void FrameWait::block(int timeoutMs)
{
    if (replacement) {
        replacement(timeoutMs);
        return;
    }
    pollfd waitOn[2];
    nfds_t count = 0;
    if (haveWakePipe())
        waitOn[count++] = pollfd{wakePipe[0], POLLIN, 0};
    const int connection = windowSystemConnection();
    if (connection >= 0)
        waitOn[count++] = pollfd{connection, POLLIN, 0};
    // A signal makes poll return EINTR: the loop then looks at its state.
    const int ready = poll(waitOn, count, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready > 0 && wakePipe[0] >= 0 && (waitOn[0].revents & POLLIN))
        drainWakePipe();
}

void FrameWait::wake()
{
    if (!wakePipeMade || wakePipe[1] < 0)
        return;
    const int savedErrno = errno;
    const char byte = 1;
    ssize_t written = write(wakePipe[1], &byte, 1);
    (void)written;
    errno = savedErrno;
}
