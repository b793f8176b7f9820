#pragma once

#include "Core/Assets/Handle.h"
#include "Core/Loop/TimerListener.h"
#include "Graphics/Skin.h"

class SharableSkin;

/// A widget's view of a skin asset: the frames come from the skin cache on
/// every use and are shared with every other handle of the asset, while the
/// frame counter and its repeating "SharedSkin" timer are the handle's own,
/// so two handles of one skin animate independently.
///
/// An empty handle (default-made, or for a name that is not a skin) draws
/// nothing and never animates. Copies and assignments take the source's
/// asset and frame rate and start their own animation at frame 0; the
/// listeners stay with the object they were added to.
class SharedSkinHandle : public Skin, public TimerListener, public Handle {
public:
    SharedSkinHandle() = default;
    /// Animates over frames at fps (no animation when fps is not positive),
    /// starting now.
    SharedSkinHandle(AssetManager* manager, int itemId, int frames, int fps);
    SharedSkinHandle(const SharedSkinHandle& other);
    SharedSkinHandle& operator=(const SharedSkinHandle& other);
    /// Cancels the pending frame timer.
    ~SharedSkinHandle() override;

    // Skin
    /// The texture of the current frame, loading the skin when the cache
    /// does not hold it, and loading it again when the display's scale has
    /// changed since (so the id may differ from one frame to the next: draw
    /// it, do not keep it); 0 when the frame did not load or lies past the
    /// loaded frames.
    int currentTexture() override;
    /// The mask of the current frame, or null. Good until the skin cache
    /// next loads something.
    Mask* currentMask() override;
    void setFPS(int fps) override;
    /// The section's "Frames" as read (may be 0).
    int frameCount() override;
    void restartAnimation() override;

    // TimerListener
    /// One frame on: wraps to 0 past the last frame, telling animationLooped,
    /// then tells frameChanged. Does not touch the cache.
    void onTimer(Timer* timer) override;

    /// The pending frame timer, null when not animating.
    Timer* pendingTimer() const { return timer_; }

    /// Current frame index, 0-based.
    int frame = 0;
    /// The section's "Frames" as read.
    int frames = 0;
    /// The section's "FPS" as read; 0 or less does not animate.
    int fps = 0;

private:
    void cancelTimer();
    /// The skin from the cache, loaded for the display's current scale.
    SharableSkin* acquireForDisplayScale();

    Timer* timer_ = nullptr;
};
