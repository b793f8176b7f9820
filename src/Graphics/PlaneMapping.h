#pragma once

#include "Graphics/Rect.h"

/// How the logical plane lies on a window: one scale for both axes, the
/// plane centred, the rest of the window left as margins. Logical pixel x
/// covers the device columns deviceX(x) up to deviceX(x + 1), so that
/// rectangles that meet in the plane meet on the window at any scale.
class PlaneMapping {
public:
    /// The plane shown whole on the window: scale min(W / plane width,
    /// H / plane height), centred. A window or plane without area maps at
    /// scale 1 without offsets.
    static PlaneMapping fit(int planeWidth, int planeHeight, int deviceWidth, int deviceHeight);

    /// The plane drawn 1:1 at the window's top-left corner.
    PlaneMapping() = default;

    double scale() const { return scale_; }
    int offsetX() const { return offsetX_; }
    int offsetY() const { return offsetY_; }
    int deviceWidth() const { return deviceWidth_; }
    int deviceHeight() const { return deviceHeight_; }
    int planeWidth() const { return planeWidth_; }
    int planeHeight() const { return planeHeight_; }
    /// Scale 1 with no offsets: every coordinate maps onto itself.
    bool identity() const { return identity_; }

    /// The device column where logical column x starts.
    int deviceX(int x) const;
    /// The device row where logical row y starts.
    int deviceY(int y) const;
    /// The device pixels a logical rectangle covers: both edges mapped.
    Rect toDevice(const Rect& rect) const;
    /// The logical column whose device columns hold device column x; left
    /// of the plane it is negative, right of it plane width or more.
    int logicalX(int x) const;
    /// The logical row whose device rows hold device row y.
    int logicalY(int y) const;
    /// The part of the window the plane covers.
    Rect planeOnDevice() const;

private:
    double scale_ = 1.0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int deviceWidth_ = 0;
    int deviceHeight_ = 0;
    int planeWidth_ = 0;
    int planeHeight_ = 0;
    bool identity_ = true;
};
