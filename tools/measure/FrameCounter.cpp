// pixaroon-framecount WINDOW SECONDS: counts what is drawn into an X window
// and its subwindows for a number of seconds, through the X server's damage
// reports, and prints "frames=N rects=N pixels=N". Damage reported with one
// server time stamp counts as one frame, so a frame presented as several
// rectangles counts once.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace {

void watchTree(Display* display, Window window, std::vector<Damage>& damages)
{
    damages.push_back(XDamageCreate(display, window, XDamageReportRawRectangles));
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        watchTree(display, children[i], damages);
    if (children)
        XFree(children);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WINDOW SECONDS\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "the X server has no damage extension\n");
        return 1;
    }
    std::vector<Damage> damages;
    watchTree(display, window, damages);
    // A new damage object reports the whole window once; that is not a frame.
    XSync(display, False);
    while (XPending(display)) {
        XEvent initial;
        XNextEvent(display, &initial);
    }

    long long frames = 0;
    long long rects = 0;
    long long pixels = 0;
    Time lastStamp = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != eventBase + XDamageNotify)
                continue;
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            ++rects;
            pixels += static_cast<long long>(damage.area.width) * damage.area.height;
            if (frames == 0 || damage.timestamp != lastStamp)
                ++frames;
            lastStamp = damage.timestamp;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    std::printf("frames=%lld rects=%lld pixels=%lld\n", frames, rects, pixels);
    XCloseDisplay(display);
    return 0;
}
