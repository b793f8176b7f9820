#pragma once

#include "UI/PointerLayer.h"

#include <functional>

class Display;

/// The way of one frame to the screen: the widgets paint with the frame's
/// damage collected (UIThing::frameDamage), the pointer is drawn over it,
/// and only the damaged rectangles, with the pointer's old and new place,
/// are presented. A frame in which nothing was painted and the pointer shows
/// the same image at the same place presents nothing.
class FramePresenter {
public:
    /// Runs paint with the damage collected, then draws pointer, presents
    /// and takes the pointer out of the buffer again.
    void present(Display& display, const PointerLayer::Image& pointer, const std::function<void()>& paint);

    /// pointer differs from what the screen shows.
    bool pointerChanged(const PointerLayer::Image& pointer) const { return pointer_.changed(pointer); }
    /// See PointerLayer::forget.
    void forgetPresented() { pointer_.forget(); }

private:
    PointerLayer pointer_;
};
