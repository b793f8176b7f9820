#pragma once

/// A plain rectangle of four ints: position and size in pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
