#pragma once

#include "Core/ListenerSet.h"

class Display;
class Mask;
class SkinListener;

/// A drawable image of one or more frames that may animate.
///
/// The virtual operations are declared in their fixed slot order; new ones
/// go after them.
class Skin {
public:
    /// The texture of the frame to show now; 0 shows nothing.
    virtual int currentTexture() = 0;
    /// The hit mask of the frame to show now, or null.
    virtual Mask* currentMask() = 0;
    /// Changes the frame rate and restarts the animation.
    virtual void setFPS(int fps) = 0;
    /// How many frames the animation counts through.
    virtual int frameCount() = 0;
    /// Back to frame 0, with the frame timer started again.
    virtual void restartAnimation() = 0;
    virtual ~Skin() = default;

    /// Draws the current frame with its top-left at (x, y), or centred on
    /// (x, y); a centred frame whose size the display does not know is not
    /// drawn.
    void draw(Display& display, int x, int y, bool centred = false);

    /// A listener is notified once per event however often it was added.
    void addListener(SkinListener* listener);
    void removeListener(SkinListener* listener);

protected:
    void notifyAnimationLooped();
    void notifyFrameChanged();

    zel::ListenerSet<SkinListener> listeners;
};
