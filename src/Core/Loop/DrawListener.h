#pragma once

/// Told around the render of every frame.
class DrawListener {
public:
    virtual ~DrawListener() = default;
    virtual void beforeDraw() {}
    virtual void afterDraw() {}
};
