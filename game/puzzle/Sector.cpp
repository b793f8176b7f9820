#include "game/puzzle/Sector.h"

#include <algorithm>

namespace {

/// The part of a side added on every step of growth.
const int kGrowthSteps = 10;

/// A tenth of side, but at least a pixel, so that sides under ten pixels
/// finish growing too.
int growthStep(int side)
{
    return std::max(1, side / kGrowthSteps);
}

} // namespace

Sector::Sector(const Rect& rect, int index) : rect_(rect), index_(index) {}

void Sector::put(SwapPiece* piece)
{
    piece_ = piece;
    drawnWidth_ = 0;
    drawnHeight_ = 0;
}

bool Sector::grow()
{
    bool grew = false;
    if (drawnWidth_ < rect_.w) {
        grew = true;
        drawnWidth_ += growthStep(rect_.w);
    }
    if (drawnHeight_ < rect_.h) {
        grew = true;
        drawnHeight_ += growthStep(rect_.h);
    }
    drawnWidth_ = std::min(drawnWidth_, rect_.w);
    drawnHeight_ = std::min(drawnHeight_, rect_.h);
    return grew;
}
