/*
 * Repaints the damaged rectangles of a frame and presents them together. The pointer's damage and
 * the caller's are gathered into one list, repaint draws each rectangle under its own clip, and
 * further rounds pick up damage made by the painting before a single present call.
 */
#include "UI/FramePresenter.h"

#include "Graphics/DamageList.h"
#include "Graphics/Display.h"

#include <vector>

namespace {

/// Rounds of repainting what the painting itself made dirty.
const int kExtraRounds = 2;

void repaint(Display& display, const std::vector<Rect>& areas, bool cleared,
             const PointerLayer::Image& pointer, const FramePresenter::Paint& paint)
{
    for (const Rect& area : areas) {
        display.pushClipRect(area);
        // The display fills both corners inclusive.
        if (!cleared)
            display.fillRect(area.x, area.y, area.w - 1, area.h - 1, 0, 0, 0, 255);
        paint();
        PointerLayer::drawWithin(display, pointer, area);
        display.popClipRect();
    }
}

} // namespace

void FramePresenter::present(Display& display, const PointerLayer::Image& pointer, bool whole,
                             const Collect& collect, const Paint& paint)
{
    DamageList damage(display.width, display.height);
    if (whole)
        damage.add(Rect{0, 0, display.width, display.height});
    pointer_.addDamage(pointer, damage);
    collect(damage);
    if (damage.empty()) {
        // Nothing to draw: the screen shows this pointer already.
        pointer_.presented(pointer);
        return;
    }
    if (whole)
        display.clear();
    repaint(display, damage.rects(), whole, pointer, paint);
    // Damage made by the last round's painting is not collected here and waits for a later frame.
    for (int round = 0; round < kExtraRounds; ++round) {
        DamageList more(display.width, display.height);
        collect(more);
        if (more.empty())
            break;
        // Not cleared this time even in a whole frame, since the buffer already holds painted
        // pixels that must be blacked out first.
        repaint(display, more.rects(), false, pointer, paint);
        for (const Rect& area : more.rects())
            damage.add(area);
    }
    display.present(damage.rects());
    pointer_.presented(pointer);
}
