#include "game/puzzle/Piece.h"

#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/SurfaceUtilities.h"

#include <cstdlib>

namespace {

const char* const kNoSquareFormat = "Piece %d,%d has no square to turn; it stays upright";

} // namespace

Piece::Piece(Display* display, int textureId, int homeColumn, int homeRow, bool rotatable)
    : display_(display), homeColumn_(homeColumn), homeRow_(homeRow), rotatable_(rotatable)
{
    textures_[0] = textureId;
    if (!rotatable_)
        return;
    const TextureInfo* square = SDLDisplay::findTexture(textureId);
    if (!square || !square->surface || !display) {
        maintLog(Error, kNoSquareFormat, homeColumn, homeRow);
        rotatable_ = false;
        return;
    }
    // Each copy is the previous one turned a further quarter turn, as dense
    // as the square.
    const double density = display->textureDensity(textureId);
    SDL_Surface* previous = square->surface;
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns) {
        SDL_Surface* turned = rotateSurface90(previous);
        textures_[quarterTurns] = turned ? display->prepareTexture(turned, "", density) : 0;
        if (previous != square->surface)
            SDL_FreeSurface(previous);
        previous = turned;
    }
    if (previous != square->surface)
        SDL_FreeSurface(previous);
    rotation_ = std::rand() % kOrientations;
}

Piece::~Piece()
{
    if (!rotatable_)
        return;
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns)
        display_->releaseTexture(textures_[quarterTurns]);
}

void Piece::rotate()
{
    if (rotatable_)
        rotation_ = (rotation_ + 1) % kOrientations;
}

int Piece::currentTexture() const
{
    return textures_[rotation_];
}

void Piece::draw(Display& display, int x, int y) const
{
    display.draw(currentTexture(), x, y);
}

int Piece::texture(int quarterTurns) const
{
    if (quarterTurns < 0 || quarterTurns >= kOrientations)
        return 0;
    return textures_[quarterTurns];
}
