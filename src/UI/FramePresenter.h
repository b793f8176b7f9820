#pragma once

#include "UI/PointerLayer.h"

#include <functional>

class DamageList;
class Display;

/// The way of one frame to the screen. The frame's damage is collected
/// first: the rectangles of what changed (from the caller) and the
/// pointer's old and new place, merged. Each damaged rectangle is then
/// repainted from its sources, clipped to it: cleared to black, every layer
/// of widgets bottom to top (from the caller), the pointer on top. Exactly
/// those rectangles are presented. Nothing of the screen is kept: the buffer
/// holds what was presented, the pointer included. A frame without damage
/// draws and presents nothing.
class FramePresenter {
public:
    /// Adds what needs a repaint to the damage and marks it clean; it may
    /// look at the damage gathered so far (the pointer's).
    using Collect = std::function<void(DamageList&)>;
    /// Paints every layer into the display's current clip rectangle.
    using Paint = std::function<void()>;

    /// One frame as above. With whole set (a display that does not keep its
    /// frame) the whole screen is damaged, cleared and repainted. Damage
    /// that the painting itself makes (a widget that makes itself dirty
    /// while it draws) is repainted in the same frame, a few rounds at most.
    void present(Display& display, const PointerLayer::Image& pointer, bool whole,
                 const Collect& collect, const Paint& paint);

    /// pointer differs from what the screen shows.
    bool pointerChanged(const PointerLayer::Image& pointer) const { return pointer_.changed(pointer); }
    /// See PointerLayer::forget.
    void forgetPresented() { pointer_.forget(); }

private:
    PointerLayer pointer_;
};
