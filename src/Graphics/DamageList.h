#pragma once

#include "Graphics/Rect.h"

#include <vector>

/// The rectangles of the screen that changed in one frame, clipped to the
/// screen. A rectangle inside one already listed adds nothing, and two
/// overlapping rectangles become one when their bounding box is no larger
/// than the two together, so the list stays short without presenting much
/// more than changed.
class DamageList {
public:
    /// Damage within (0, 0, width, height).
    DamageList(int width, int height);

    /// Adds the part of area that lies on the screen; empty parts add
    /// nothing.
    void add(const Rect& area);
    bool empty() const { return rects_.empty(); }
    /// True when area overlaps a listed rectangle.
    bool intersects(const Rect& area) const;
    const std::vector<Rect>& rects() const { return rects_; }
    /// The number of pixels the rectangles cover, overlaps counted twice.
    long long pixels() const;
    void clear() { rects_.clear(); }

private:
    int width_;
    int height_;
    std::vector<Rect> rects_;
};
