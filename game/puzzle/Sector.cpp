#include "game/puzzle/Sector.h"

#include "Core/Loop/ThinkScheduler.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/SwapPiece.h"

#include <algorithm>

namespace {

/// The part of a side added on every tick of growth.
const int kGrowthSteps = 10;

/// A tenth of side, but at least a pixel, so that sides under ten pixels
/// finish growing too.
int growthStep(int side)
{
    return std::max(1, side / kGrowthSteps);
}

} // namespace

Sector::Sector(SDL_Surface* surface, bool rotatable, LayoutSwapper2* board, const Rect& rect,
               int index)
    : rect_(rect), index_(index), growth_(this, &Sector::grow), board_(board)
{
    SwapPiece* own = new SwapPiece(this, surface, rotatable);
    own->setHomeIndex(index);
    put(own);
}

Sector::~Sector() = default;

void Sector::put(SwapPiece* piece)
{
    piece_ = piece;
    drawnWidth_ = 0;
    drawnHeight_ = 0;
    ThinkScheduler::instance().schedule(&growth_, 1);
}

void Sector::grow()
{
    if (drawnWidth_ < rect_.w) {
        board_->setDirty(true);
        drawnWidth_ += growthStep(rect_.w);
    }
    if (drawnHeight_ < rect_.h) {
        board_->setDirty(true);
        drawnHeight_ += growthStep(rect_.h);
    }
    drawnWidth_ = std::min(drawnWidth_, rect_.w);
    drawnHeight_ = std::min(drawnHeight_, rect_.h);
    if (drawnWidth_ < rect_.w || drawnHeight_ < rect_.h)
        ThinkScheduler::instance().schedule(&growth_, 1);
}
