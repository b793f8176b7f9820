#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Xlib's connection record (its Display type).
struct _XDisplay;

namespace testing_support {

/// A client of an X server for tests of the real program's window: finds a
/// top-level window by its title, closes it the way a window manager does
/// when the player presses the close button, reads what it shows and the
/// icon it gives the window manager.
class X11Client {
public:
    /// Connects to display (a DISPLAY value such as ":3").
    explicit X11Client(const std::string& display);
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool connected() const { return display_ != nullptr; }

    /// The first window of the tree whose title (WM_NAME) is title; 0 for none.
    unsigned long findWindow(const std::string& title);

    /// The screen's root window: reading it shows what the player sees,
    /// a full-screen window included.
    unsigned long rootWindow();

    /// Whether the window still exists on the server.
    bool exists(unsigned long window);
    /// The window exists and is mapped, with every window above it, so that
    /// what it shows is on the screen.
    bool viewable(unsigned long window);

    /// Sends the window the client message WM_PROTOCOLS / WM_DELETE_WINDOW,
    /// as a window manager does for the close button. False when the window
    /// does not take that protocol.
    bool sendDeleteWindow(unsigned long window);

    /// The colour (0xRRGGBB) the window shows at (x, y) of its own area,
    /// its subwindows included.
    std::uint32_t pixel(unsigned long window, int x, int y);
    /// The colours (0xRRGGBB) of the area (x, y, w, h) of the window, row by
    /// row; empty when it cannot be read (the window has closed).
    std::vector<std::uint32_t> area(unsigned long window, int x, int y, int w, int h);

    /// A window manager runs: the root window names its check window
    /// (_NET_SUPPORTING_WM_CHECK).
    bool windowManagerRunning();
    /// Maps a small top-level window of the test's own, for seeing whether
    /// the window manager takes windows in; 0 when it cannot be made.
    unsigned long mapProbeWindow();
    /// The window manager has taken the window in: it has set the window's
    /// WM_STATE, as it does when it maps a window it manages.
    bool managedByWindowManager(unsigned long window);
    void destroyWindow(unsigned long window);
    /// Asks the window manager to add or remove one or two _NET_WM_STATE
    /// states of a window ("_NET_WM_STATE_FULLSCREEN", ...), as a pager or
    /// the title bar's buttons do.
    bool changeWindowState(unsigned long window, bool add, const std::string& state,
                           const std::string& otherState = "");
    /// The size of a window's own area; 0 x 0 when it cannot be read.
    struct Size {
        int width = 0;
        int height = 0;
    };
    Size windowSize(unsigned long window);
    /// The pointer's position in the window's area; false when the pointer is
    /// on another screen.
    bool pointerIn(unsigned long window, int& x, int& y);

    /// The icon of a window's WM_HINTS.
    struct Icon {
        int width = 0;
        int height = 0;
        /// The colour (0xRRGGBB) of the middle pixel of the icon image.
        std::uint32_t centre = 0;
        /// The hints carry a mask, and its corner pixel is transparent.
        bool cornerMasked = false;
    };
    /// The window's icon; width 0 when it has none.
    Icon icon(unsigned long window);

private:
    ::_XDisplay* display_ = nullptr;
};

} // namespace testing_support
