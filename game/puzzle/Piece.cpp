/*
 * Keeps a piece's orientation as a count of quarter turns and finds the texture that goes with it.
 * Drawing and both texture lookups go through turnedTexture, which builds a turned copy on first
 * use and caches it in textures_. The destructor releases the turned slots and leaves slot 0
 * alone.
 */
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
    rotation_ = std::rand() % kOrientations;
}

Piece::~Piece()
{
    // This return also keeps a piece without a display from reaching display_ below.
    if (!rotatable_)
        return;
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns)
        display_->releaseTexture(textures_[quarterTurns]);
}

int Piece::turnedTexture(int quarterTurns) const
{
    // A reference, so the assignment further down fills the cache; a failed turn leaves 0 and the
    // next call tries again.
    int& texture = textures_[quarterTurns];
    if (texture || quarterTurns == 0 || !rotatable_)
        return texture;
    const TextureInfo* square = SDLDisplay::findTexture(textures_[0]);
    if (!square || !square->surface)
        return 0;
    SDL_Surface* turned = square->surface;
    for (int turn = 0; turn < quarterTurns && turned; ++turn) {
        SDL_Surface* next = rotateSurface90(turned);
        // The first surface belongs to the upright texture and must not be freed; only
        // intermediate ones are. Three quarter turns free two here and the last after its upload.
        if (turned != square->surface)
            SDL_FreeSurface(turned);
        turned = next;
    }
    if (!turned)
        return 0;
    texture = display_->prepareTexture(turned, "", display_->textureDensity(textures_[0]));
    SDL_FreeSurface(turned);
    return texture;
}

void Piece::rotate()
{
    if (rotatable_)
        rotation_ = (rotation_ + 1) % kOrientations;
}

int Piece::currentTexture() const
{
    return turnedTexture(rotation_);
}

void Piece::draw(Display& display, int x, int y) const
{
    display.draw(currentTexture(), x, y);
}

int Piece::texture(int quarterTurns) const
{
    if (quarterTurns < 0 || quarterTurns >= kOrientations)
        return 0;
    return turnedTexture(quarterTurns);
}

int Piece::turnedCopies() const
{
    int made = 0;
    for (int quarterTurns = 1; quarterTurns < kOrientations; ++quarterTurns)
        made += textures_[quarterTurns] != 0;
    return made;
}
