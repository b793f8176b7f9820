#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

/// The pixels of a window on an X server, read with XGetImage, as
/// 0xRRGGBB; empty when the server or the window cannot be read.
struct XWindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool empty() const { return pixels.empty(); }
    /// True when the rectangle (x, y, w, h) holds the same pixels in both.
    bool sameArea(const XWindowPixels& other, int x, int y, int w, int h) const;
};

/// Reads window (an X window id, as xdotool prints it) of display (":3").
XWindowPixels readWindowPixels(const std::string& display, unsigned long window);

} // namespace testing_support
