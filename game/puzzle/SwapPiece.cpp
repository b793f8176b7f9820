/*
 * Holds one piece's orientation and a texture for each quarter turn, where 0 means not made.
 * Turning changes only the number; the matching texture is made and kept when it is next asked
 * for, which is why const methods can fill the mutable textures_.
 */
#include "game/puzzle/SwapPiece.h"

#include "Graphics/Display.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/SurfaceUtilities.h"

#include <cstdlib>

SwapPiece::SwapPiece(Display* display, Sector* homeSector, SDL_Surface* surface, bool rotatable, double density)
    : display_(display), rotatable_(rotatable), homeSector_(homeSector)
{
    if (!display)
        return;
    textures_[0] = display->prepareTexture(surface, "", density);
    // A piece that cannot turn leaves before rand() is called, so it stays at rotation 0 for good.
    if (!rotatable_)
        return;
    rotation_ = std::rand() % kOrientations;
    const TextureInfo* upright = SDLDisplay::findTexture(textures_[0]);
    if (upright && upright->surface)
        return;
    // Without pixels kept behind the upright texture the copies are made now,
    // while the caller's surface is at hand.
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns)
        textures_[quarterTurns] = makeTurned(surface, quarterTurns, density);
}

// quarterTurns must be at least 1, since the surface left at the end is freed and must not be the
// caller's. Each intermediate copy is freed once the next exists: for 2 turns, the first copy goes
// after the second is made. A failed rotation ends the loop and gives 0.
int SwapPiece::makeTurned(SDL_Surface* upright, int quarterTurns, double density) const
{
    SDL_Surface* turned = upright;
    for (int turn = 0; turn < quarterTurns && turned; ++turn) {
        SDL_Surface* next = rotateSurface90(turned);
        if (turned != upright)
            SDL_FreeSurface(turned);
        turned = next;
    }
    if (!turned)
        return 0;
    const int texture = display_->prepareTexture(turned, "", density);
    SDL_FreeSurface(turned);
    return texture;
}

int SwapPiece::turnedTexture(int quarterTurns) const
{
    int& texture = textures_[quarterTurns];
    if (texture || quarterTurns == 0 || !rotatable_ || !display_)
        return texture;
    // When no pixels are kept or the copy fails, the entry stays 0 and the next call tries again.
    const TextureInfo* upright = SDLDisplay::findTexture(textures_[0]);
    if (upright && upright->surface)
        texture = makeTurned(upright->surface, quarterTurns, display_->textureDensity(textures_[0]));
    return texture;
}

int SwapPiece::turnedCopies() const
{
    int made = 0;
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns)
        made += textures_[quarterTurns] != 0;
    return made;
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
    return turnedTexture(quarterTurns);
}
