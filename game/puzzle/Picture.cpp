#include "game/puzzle/Picture.h"

#include "Core/Paths.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceUtilities.h"
#include "game/puzzle/Piece.h"

#include <SDL_rotozoom.h>

namespace {

const char* const kBadPicture = "bad picture";
const char* const kBadResize = "bad resize";
const char* const kNoHint = "couldn't prepare hint";
const char* const kNoTexture = "couldn't prepare picture";
const double kHintZoom = 0.5;

int prepare(SDL_Surface* surface)
{
    return Display::current ? Display::current->prepareTexture(surface, "") : 0;
}

void release(int textureId)
{
    if (Display::current)
        Display::current->releaseTexture(textureId);
}

} // namespace

Picture::Picture(const std::string& resourceName) : name_(fileTitle(resourceName))
{
    surface_ = loadSurface(resourceName);
    if (!surface_)
        throw std::string(kBadPicture);
    if (surface_->w != kWidth || surface_->h != kHeight) {
        SDL_FreeSurface(surface_);
        throw std::string(kBadResize);
    }
    SDL_Surface* hint = zoomWithinLimits(surface_, kHintZoom, kHintZoom, SMOOTHING_ON);
    if (!hint) {
        SDL_FreeSurface(surface_);
        throw std::string(kNoHint);
    }
    hintTexture_ = prepare(hint);
    SDL_FreeSurface(hint);
    texture_ = prepare(surface_);
    if (texture_ == 0) {
        release(hintTexture_);
        SDL_FreeSurface(surface_);
        throw std::string(kNoTexture);
    }
}

Picture::~Picture()
{
    for (int textureId : pieceTextures_)
        release(textureId);
    for (Piece* piece : pieces_)
        delete piece;
    release(texture_);
    release(hintTexture_);
    SDL_FreeSurface(surface_);
}

void Picture::makePieces(bool rotatable)
{
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            SDL_Surface* square =
                Display::current ? Display::current->createSurface(kSquareSize, kSquareSize) : nullptr;
            copyRegion(square, kSquareSize * column, kSquareSize * row, kSquareSize, kSquareSize);
            const int textureId = prepare(square);
            pieceTextures_.push_back(textureId);
            SDL_FreeSurface(square);
            pieces_.insert(new Piece(textureId, column, row, rotatable));
        }
    }
}

void Picture::copyRegion(SDL_Surface* target, int x, int y, int w, int h) const
{
    if (!target)
        return;
    SDL_Rect source = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                       static_cast<Uint16>(h)};
    SDL_UpperBlit(surface_, &source, target, nullptr);
}

void Picture::draw(Display& display, int x, int y) const
{
    display.draw(texture_, x, y);
}
