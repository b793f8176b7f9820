/*
 * Drives another program's windows over one X connection, opened by the constructor and closed by
 * the destructor. A test gets a window id from findWindow, rootWindow or mapProbeWindow and hands
 * it to the other methods, which ask the server afresh at each call and keep nothing but the
 * connection. Without a connection, or for window id 0, they return false, 0 or an empty value and
 * send nothing. Requests about a window that has gone fail in the same way, because the
 * constructor replaces Xlib's error handler.
 */
#include "X11Client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

namespace {

/// A request about a window that has closed in the meantime fails quietly
/// (its reply is empty) instead of ending the test program.
int ignoreError(Display*, XErrorEvent*)
{
    // Xlib ignores this value; what counts is returning at all, since the default handler prints
    // the error and exits.
    return 0;
}

// Searches depth first, the window itself before its children, which XQueryTree lists from the
// bottom of the stack up. Of several windows with the same title, the first in that order wins.
unsigned long searchByTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool matches = title == name;
        XFree(name);
        if (matches)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window can close between the listing of its parent and this query; its branch then counts
    // as having no match.
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    unsigned long found = 0;
    // The test of found ends the loop at the first match but still lets the list be freed below.
    for (unsigned int i = 0; i < count && !found; ++i)
        found = searchByTitle(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

/// The pixel at (x, y) of a window or pixmap as 0xRRGGBB (a 1-bit pixmap
/// gives 0 or 1).
unsigned long drawablePixel(Display* display, Drawable drawable, int x, int y)
{
    // The request fails as a whole when the point lies outside the drawable or a window is not
    // viewable, so a result of 0 can mean black or unreadable.
    XImage* image = XGetImage(display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

} // namespace

X11Client::X11Client(const std::string& display)
{
    display_ = XOpenDisplay(display.c_str());
    // The handler applies to the whole process, not just to this connection, and stays in place
    // after the client is destroyed.
    XSetErrorHandler(ignoreError);
}

X11Client::~X11Client()
{
    // Closing the connection also makes the server destroy the windows created through it, such as
    // one from mapProbeWindow.
    if (display_)
        XCloseDisplay(display_);
}

unsigned long X11Client::findWindow(const std::string& title)
{
    if (!display_)
        return 0;
    return searchByTitle(display_, DefaultRootWindow(display_), title);
}

bool X11Client::sendDeleteWindow(unsigned long window)
{
    if (!display_ || !window)
        return false;
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    Atom* taken = nullptr;
    int count = 0;
    bool takesDelete = false;
    // A window that does not list WM_DELETE_WINDOW has not agreed to handle the message, so
    // nothing is sent to it.
    if (XGetWMProtocols(display_, window, &taken, &count)) {
        for (int i = 0; i < count; ++i)
            takesDelete = takesDelete || taken[i] == deleteWindow;
        XFree(taken);
    }
    if (!takesDelete)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    // Format 32 makes Xlib take the data from the longs in l[], even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events that client selected.
    const bool sent = XSendEvent(display_, window, False, NoEventMask, &event) != 0;
    // Waits until the server has handled the request, so that an error about a closed window
    // arrives here and not during a later call.
    XSync(display_, False);
    return sent;
}

unsigned long X11Client::rootWindow()
{
    return display_ ? DefaultRootWindow(display_) : 0;
}

bool X11Client::exists(unsigned long window)
{
    XWindowAttributes attributes;
    return display_ && window && XGetWindowAttributes(display_, window, &attributes) != 0;
}

bool X11Client::viewable(unsigned long window)
{
    XWindowAttributes attributes;
    // A window mapped inside an unmapped parent has the state IsUnviewable and gives false. The
    // attributes are read only after the call has filled them.
    return display_ && window && XGetWindowAttributes(display_, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

std::uint32_t X11Client::pixel(unsigned long window, int x, int y)
{
    if (!display_ || !window)
        return 0;
    // Drops what lies above the 24 bits of colour: 0xff112233 becomes 0x112233.
    return static_cast<std::uint32_t>(drawablePixel(display_, window, x, y) & 0xffffff);
}

std::vector<std::uint32_t> X11Client::area(unsigned long window, int x, int y, int w, int h)
{
    std::vector<std::uint32_t> colours;
    // Sizes below 1 are refused before the casts to unsigned, where -1 would become a huge width.
    if (!display_ || !window || w <= 0 || h <= 0)
        return colours;
    XImage* image = XGetImage(display_, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image)
        return colours;
    colours.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Pixel (column, row) lands at index row * w + column: with w = 4, column 1 of row 2 is
    // element 9.
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            colours.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xffffff));
    XDestroyImage(image);
    return colours;
}

X11Client::Icon X11Client::icon(unsigned long window)
{
    Icon icon;
    if (!display_ || !window)
        return icon;
    XWMHints* hints = XGetWMHints(display_, window);
    if (!hints)
        return icon;
    if ((hints->flags & IconPixmapHint) && hints->icon_pixmap) {
        Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        // The hints carry just the id of the pixmap, so its size has to be asked for. A 32 x 32
        // icon is then sampled at (16, 16).
        if (XGetGeometry(display_, hints->icon_pixmap, &root, &x, &y, &width, &height, &border, &depth)) {
            icon.width = static_cast<int>(width);
            icon.height = static_cast<int>(height);
            icon.centre = static_cast<std::uint32_t>(
                drawablePixel(display_, hints->icon_pixmap, icon.width / 2, icon.height / 2) & 0xffffff);
            // The mask is a 1-bit pixmap in which 0 marks a transparent pixel.
            icon.cornerMasked = (hints->flags & IconMaskHint) && hints->icon_mask &&
                                drawablePixel(display_, hints->icon_mask, 0, 0) == 0;
        }
    }
    XFree(hints);
    return icon;
}

bool X11Client::windowManagerRunning()
{
    if (!display_)
        return false;
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    // An absent property, or one of another type than XA_WINDOW, also gives Success but with a
    // count of 0; hence both tests.
    const bool running = status == Success && count == 1;
    if (data)
        XFree(data);
    return running;
}

unsigned long X11Client::mapProbeWindow()
{
    if (!display_)
        return 0;
    // Override-redirect stays unset, so a running window manager receives the map request and can
    // take the window in.
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 16, 16, 0, 0, 0);
    XStoreName(display_, window, "probe");
    XMapWindow(display_, window);
    // Sends the requests without waiting for the window manager, so managedByWindowManager may
    // still be false right after this returns.
    XFlush(display_);
    return window;
}

bool X11Client::managedByWindowManager(unsigned long window)
{
    if (!display_ || !window)
        return false;
    const Atom state = XInternAtom(display_, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // WM_STATE is both the name and the type of the property, so the atom is passed twice.
    const int status =
        XGetWindowProperty(display_, window, state, 0, 2, False, state, &type, &format, &count, &after, &data);
    const bool managed = status == Success && count >= 1;
    if (data)
        XFree(data);
    return managed;
}

void X11Client::destroyWindow(unsigned long window)
{
    if (!display_ || !window)
        return;
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

bool X11Client::changeWindowState(unsigned long window, bool add, const std::string& state,
                                  const std::string& otherState)
{
    if (!display_ || !window)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = add ? 1 : 0;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(display_, state.c_str(), False));
    event.xclient.data.l[2] =
        otherState.empty() ? 0 : static_cast<long>(XInternAtom(display_, otherState.c_str(), False));
    event.xclient.data.l[3] = 1;
    // Window managers listen on the root window with these two masks, so the message goes there
    // and names its target in the event itself. True means that it was sent, not that the state
    // has changed.
    const Status sent = XSendEvent(display_, DefaultRootWindow(display_), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
    return sent != 0;
}

X11Client::Size X11Client::windowSize(unsigned long window)
{
    Size size;
    XWindowAttributes attributes;
    if (display_ && window && XGetWindowAttributes(display_, window, &attributes)) {
        size.width = attributes.width;
        size.height = attributes.height;
    }
    return size;
}

bool X11Client::pointerIn(unsigned long window, int& x, int& y)
{
    if (!display_ || !window)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int mask = 0;
    // The position is relative to the window's top-left corner and can be negative or beyond its
    // size, since the pointer need only be on the same screen.
    return XQueryPointer(display_, window, &root, &child, &rootX, &rootY, &x, &y, &mask) != 0;
}

} // namespace testing_support
