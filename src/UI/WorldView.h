#pragma once

#include "Graphics/Rect.h"

class Display;

/// A view of a world that a WorldCanvas hands its area to. The canvas sets
/// screenRect to its absolute rectangle before every draw; drawing is clipped
/// to that rectangle.
class WorldView {
public:
    virtual ~WorldView() = default;

    /// Clips the display to screenRect, draws the contents, then restores
    /// the previous clip rectangle.
    void draw(Display& display);

    /// Where on the screen the view is shown.
    Rect screenRect{0, 0, 0, 0};

protected:
    /// Draws what the view shows, in screen coordinates; nothing by default.
    virtual void drawContents(Display& /*display*/) {}
};
