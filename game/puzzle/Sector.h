#pragma once

#include "Core/Noncopyable.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Graphics/Rect.h"

#include <SDL.h>

class LayoutSwapper2;
class SwapPiece;

/// One fixed slot of the swap board. It holds one piece, drawn scaled to
/// the slot, and grows it from nothing to the slot's size, a tenth of each
/// side per think tick, every time it is given a piece.
class Sector : private zel::Noncopyable {
public:
    /// Cuts its own piece from surface (which stays the caller's), with this
    /// sector as the piece's home, puts it and starts thinking on the next
    /// tick. rect is the slot in board coordinates, index its place in the
    /// board's list and the piece's home index.
    Sector(SDL_Surface* surface, bool rotatable, LayoutSwapper2* board, const Rect& rect,
           int index);
    /// Stops thinking. The piece is not deleted: the board deletes the
    /// piece each sector holds.
    ~Sector();

    /// Holds piece from now on; it grows again from size 0, starting on the
    /// next tick.
    void put(SwapPiece* piece);

    SwapPiece* piece() const { return piece_; }
    /// The slot in board coordinates.
    const Rect& rect() const { return rect_; }
    int index() const { return index_; }
    /// The size the piece is drawn at now, growing to the rect's.
    int drawnWidth() const { return drawnWidth_; }
    int drawnHeight() const { return drawnHeight_; }
    /// The piece has finished widening, which is what counts as placed.
    bool isFullWidth() const { return drawnWidth_ == rect_.w; }

private:
    /// Each tick: widens and heightens by a tenth of the slot (integer
    /// division, at least one pixel), never beyond it, and repaints the board.
    /// Thinks again on the next tick until the piece has its full size; put
    /// starts it again.
    void grow();

    SwapPiece* piece_ = nullptr;
    Rect rect_;
    int index_;
    TypeThinkDelegate<Sector> growth_;
    int drawnWidth_ = 0;
    int drawnHeight_ = 0;
    LayoutSwapper2* board_;
};
