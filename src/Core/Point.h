#pragma once

namespace zel {

/// A position in window pixels with a third component for depth tests.
struct Point {
    int x = 0;
    int y = 0;
    float z = 0;
};

} // namespace zel
