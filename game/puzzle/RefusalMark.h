#pragma once

#include "Core/Loop/ThinkDelegate.h"
#include "Core/Noncopyable.h"
#include "Graphics/Rect.h"

class Display;
class UIThing;

/// The answer to a request a widget of the play screen refuses: the short
/// "no" sound (kRefusalSound, once at a time) and, for kTicks think ticks, a
/// red frame three pixels wide just inside a rectangle of the widget. The
/// owner draws the mark last in its draw, so it stays inside the owner and
/// its damage.
class RefusalMark : private zel::Noncopyable {
public:
    /// How long the mark stays, in think ticks (about 0.4 s).
    static constexpr int kTicks = 12;
    /// The red of the mark, 0xRRGGBB.
    static constexpr unsigned kColour = 0xe61e1e;

    /// owner sounds, repaints and places the mark; it must outlive the mark.
    explicit RefusalMark(UIThing& owner);

    /// Sounds the refusal and marks where (owner coordinates; empty: the
    /// sound alone) until kTicks ticks from now.
    void show(const Rect& where);
    /// The mark in owner coordinates; all zero while none is shown.
    const Rect& rect() const { return rect_; }
    /// The mark over the owner's absolute position; nothing while none is shown.
    void draw(Display& display) const;

private:
    /// The timer's think: takes the mark away.
    void clear();

    UIThing& owner_;
    Rect rect_;
    TypeThinkDelegate<RefusalMark> timer_;
};
