/*
 * Steps a frame counter with a repeating timer and fetches the matching texture or mask from the
 * skin cache each time one is asked for. No skin pointer is kept between calls, since the cache
 * may drop or reload the skin. Changes of asset or rate go through restartAnimation, which cancels
 * the old timer first, so a handle has at most one pending.
 */
#include "Graphics/SharedSkinHandle.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Loop/Timer.h"
#include "Graphics/SharableSkin.h"

namespace {

const char* const kTimerName = "SharedSkin";
const int kTimerId = -1;
const int kMillisecondsPerSecond = 1000;

} // namespace

SharedSkinHandle::SharedSkinHandle(AssetManager* manager, int itemId, int frames, int fps)
    : Handle(manager, itemId), frames(frames), fps(fps)
{
    restartAnimation();
}

SharedSkinHandle::SharedSkinHandle(const SharedSkinHandle& other)
    : Skin(), TimerListener(), Handle(other), frame(other.frame), frames(other.frames),
      fps(other.fps)
{
    // timer_ is still null here, so the source's timer is left running and this object gets its
    // own.
    restartAnimation();
}

SharedSkinHandle& SharedSkinHandle::operator=(const SharedSkinHandle& other)
{
    manager = other.manager;
    itemId = other.itemId;
    frames = other.frames;
    frame = other.frame;
    fps = other.fps;
    cancelTimer();
    restartAnimation();
    return *this;
}

SharedSkinHandle::~SharedSkinHandle()
{
    cancelTimer();
}

SharableSkin* SharedSkinHandle::acquireForDisplayScale()
{
    SharableSkin* skin = manager->skinCache().acquire(itemId);
    if (skin && !skin->suitsDisplayScale())
        skin = manager->skinCache().reload(itemId);
    return skin;
}

int SharedSkinHandle::currentTexture()
{
    if (!isSet())
        return 0;
    SharableSkin* skin = acquireForDisplayScale();
    // frame counts up to "Frames", but the skin holds only what loaded: with 4 declared and 3
    // loaded, frame 3 yields 0.
    if (!skin || frame < 0 || static_cast<std::size_t>(frame) >= skin->frames.size())
        return 0;
    return skin->frames[static_cast<std::size_t>(frame)];
}

Mask* SharedSkinHandle::currentMask()
{
    if (!isSet())
        return nullptr;
    SharableSkin* skin = acquireForDisplayScale();
    if (!skin || frame < 0 || static_cast<std::size_t>(frame) >= skin->masks.size())
        return nullptr;
    return skin->masks[static_cast<std::size_t>(frame)].get();
}

void SharedSkinHandle::setFPS(int fps)
{
    this->fps = fps;
    restartAnimation();
}

int SharedSkinHandle::frameCount()
{
    return frames;
}

void SharedSkinHandle::restartAnimation()
{
    frame = 0;
    cancelTimer();
    // Whole milliseconds: 30 fps gives 33.
    if (isSet() && fps > 0)
        timer_ = createTimer(kTimerName, kTimerId, kMillisecondsPerSecond / fps, this, 0, true);
}

void SharedSkinHandle::onTimer(Timer*)
{
    ++frame;
    // With 4 frames the tick after frame 3 loops; frame becomes 0 only once animationLooped has
    // returned.
    if (frame >= frames) {
        notifyAnimationLooped();
        frame = 0;
    }
    notifyFrameChanged();
}

void SharedSkinHandle::cancelTimer()
{
    if (timer_) {
        timer_->cancelled = true;
        timer_ = nullptr;
    }
}
