#include "game/puzzle/SwapPiece.h"

#include "Graphics/Display.h"
#include "Graphics/SurfaceUtilities.h"

#include <cstdlib>

SwapPiece::SwapPiece(Display* display, Sector* homeSector, SDL_Surface* surface, bool rotatable, double density)
    : display_(display), rotatable_(rotatable), homeSector_(homeSector)
{
    if (!display)
        return;
    textures_[0] = display->prepareTexture(surface, "", density);
    if (!rotatable_)
        return;
    SDL_Surface* previous = surface;
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns) {
        SDL_Surface* turned = previous ? rotateSurface90(previous) : nullptr;
        textures_[quarterTurns] = turned ? display->prepareTexture(turned, "", density) : 0;
        if (previous != surface)
            SDL_FreeSurface(previous);
        previous = turned;
    }
    if (previous != surface)
        SDL_FreeSurface(previous);
    rotation_ = std::rand() % kOrientations;
}

SwapPiece::~SwapPiece()
{
    if (!display_)
        return;
    for (int texture : textures_)
        display_->releaseTexture(texture);
}

void SwapPiece::rotate()
{
    if (rotatable_)
        rotation_ = (rotation_ + 1) % kOrientations;
}

int SwapPiece::texture(int quarterTurns) const
{
    if (quarterTurns < 0 || quarterTurns >= kOrientations)
        return 0;
    return textures_[quarterTurns];
}
