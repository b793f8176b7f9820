#pragma once

#include "Core/Noncopyable.h"
#include "Graphics/Rect.h"

class SwapPiece;

/// One fixed slot of the swap board. It holds one piece, drawn scaled to
/// the slot, and grows it from nothing to the slot's size, a tenth of each
/// side per growth step, every time it is given a piece. The board on the
/// screen steps the growth once per think tick.
class Sector : private zel::Noncopyable {
public:
    /// Empty, not growing. rect is the slot in board coordinates, index its
    /// place in the board's list and the home index of the piece cut for it.
    Sector(const Rect& rect, int index);

    /// Holds piece (not owned) from now on; it grows again from size 0.
    void put(SwapPiece* piece);
    /// One step of growth: widens and heightens by a tenth of the slot
    /// (integer division, at least one pixel), never beyond it. False when
    /// the piece already had its full size.
    bool grow();

    SwapPiece* piece() const { return piece_; }
    /// The slot in board coordinates.
    const Rect& rect() const { return rect_; }
    int index() const { return index_; }
    /// The size the piece is drawn at now, growing to the rect's.
    int drawnWidth() const { return drawnWidth_; }
    int drawnHeight() const { return drawnHeight_; }
    /// The piece has finished widening, which is what counts as placed.
    bool isFullWidth() const { return drawnWidth_ == rect_.w; }
    /// Growth steps are still due.
    bool isGrowing() const { return drawnWidth_ < rect_.w || drawnHeight_ < rect_.h; }
    /// True for the board point (x, y) inside the slot.
    bool contains(int x, int y) const
    {
        return rect_.x <= x && x < rect_.x + rect_.w && rect_.y <= y && y < rect_.y + rect_.h;
    }

private:
    SwapPiece* piece_ = nullptr;
    Rect rect_;
    int index_;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
};
