#pragma once

/// Hears a skin handle's animation. Both are called from the handle's frame
/// timer, inside runTimers.
class SkinListener {
public:
    virtual ~SkinListener() = default;
    /// The frame counter wrapped to 0; called just before frameChanged.
    virtual void animationLooped() {}
    /// The frame counter moved; the skin now shows another frame.
    virtual void frameChanged() {}
};
