/*
 * Answers a refusal with a sound and a temporary frame: show stores the rectangle and starts a
 * timer, whose clear empties it again, and both mark the owner dirty so that it repaints.
 */
#include "game/puzzle/RefusalMark.h"

#include "Core/Loop/ThinkScheduler.h"
#include "Graphics/Display.h"
#include "UI/UIThing.h"
#include "game/puzzle/PlaceSounds.h"

namespace {

const int kWidth = 3;

} // namespace

RefusalMark::RefusalMark(UIThing& owner) : owner_(owner), timer_(this, &RefusalMark::clear)
{
}

void RefusalMark::show(const Rect& where)
{
    playRefusalSound(owner_);
    rect_ = where;
    owner_.setDirty(true);
    // Dropping the pending timer first gives a repeated refusal its full time on screen.
    ThinkScheduler::instance().unschedule(&timer_);
    ThinkScheduler::instance().schedule(&timer_, kTicks);
}

void RefusalMark::clear()
{
    rect_ = Rect{};
    owner_.setDirty(true);
}

void RefusalMark::draw(Display& display) const
{
    const Rect area = owner_.getAbsoluteRect();
    const int r = (kColour >> 16) & 0xff;
    const int g = (kColour >> 8) & 0xff;
    const int b = kColour & 0xff;
    // Each pass draws a ring one pixel further in, while both sides exceed twice the inset: a side
    // of 4 allows two rings, an empty rectangle none.
    for (int inset = 0; inset < kWidth && rect_.w > 2 * inset && rect_.h > 2 * inset; ++inset) {
        const int x = area.x + rect_.x + inset;
        const int y = area.y + rect_.y + inset;
        const int w = rect_.w - 2 * inset;
        const int h = rect_.h - 2 * inset;
        display.drawHLine(x, y, w, r, g, b, 255);
        display.drawHLine(x, y + h - 1, w, r, g, b, 255);
        display.drawVLine(x, y, h, r, g, b, 255);
        display.drawVLine(x + w - 1, y, h, r, g, b, 255);
    }
}
