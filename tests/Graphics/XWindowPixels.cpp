/*
 * Reads a whole window into memory over a connection of its own, opened and closed within the one
 * call, and compares rectangles of two such readings. A reading keeps its pixels row by row, the
 * order in which at() looks them up.
 */
#include "XWindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

bool XWindowPixels::sameArea(const XWindowPixels& other, int x, int y, int w, int h) const
{
    // A rectangle reaching past the right or bottom edge of either image counts as different. One
    // of width or height 0 that passes this test compares as equal, because the loops do not run.
    if (empty() || other.empty() || x + w > width || y + h > height || x + w > other.width ||
        y + h > other.height)
        return false;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            if (at(column, row) != other.at(column, row))
                return false;
    return true;
}

XWindowPixels readWindowPixels(const std::string& display, unsigned long window)
{
    XWindowPixels result;
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return result;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(connection, window, &attributes)) {
        XImage* image = XGetImage(connection, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image) {
            result.width = attributes.width;
            result.height = attributes.height;
            result.pixels.reserve(static_cast<std::size_t>(result.width * result.height));
            for (int y = 0; y < result.height; ++y)
                for (int x = 0; x < result.width; ++x)
                    result.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return result;
}

} // namespace testing_support
