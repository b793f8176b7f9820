#include "game/puzzle/Picture.h"

#include "Core/Files/Paths.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"
#include "game/puzzle/Piece.h"

#include <SDL_rotozoom.h>

#include <cstdlib>

namespace {

const char* const kBadPicture = "bad picture";
const char* const kBadResize = "bad resize";
const char* const kNoHint = "couldn't prepare hint";
const char* const kNoTexture = "couldn't prepare picture";
const double kHintZoom = 0.5;

/// Why the image gate refuses the resource, from its header and structure;
/// Corrupt when those pass but it still did not decode.
ImageRefusal refusalOf(const std::string& resourceName)
{
    if (!ResourceManager::exists(resourceName))
        return ImageRefusal::Missing;
    char* bytes = nullptr;
    std::size_t size = 0;
    ImageGate::Header header;
    ImageRefusal refusal = ImageGate::read(resourceName, bytes, size, header, true);
    if (refusal == ImageRefusal::None) {
        refusal = ImageGate::inspect(bytes, size, header);
        std::free(bytes);
    }
    return refusal == ImageRefusal::None ? ImageRefusal::Corrupt : refusal;
}

} // namespace

namespace {

std::uint64_t pixelHash(SDL_Surface* surface)
{
    const std::uint64_t kOffset = 1469598103934665603ull;
    const std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash = kOffset;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    const int rowBytes = surface->w * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < rowBytes; ++x)
            hash = (hash ^ row[x]) * kPrime;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return hash;
}

} // namespace

Picture::Picture(Display& display, const std::string& resourceName)
    : display_(&display), name_(fileTitle(resourceName))
{
    FitFailure failure = FitFailure::None;
    surface_ = loadFittedSurface(resourceName, kWidth, kHeight, &failure);
    if (!surface_)
        throw std::string(failure == FitFailure::Undecodable ? kBadPicture : kBadResize);
    fingerprint_ = pixelHash(surface_);
    SDL_Surface* hint = zoomWithinLimits(surface_, kHintZoom, kHintZoom, SMOOTHING_ON);
    if (!hint) {
        SDL_FreeSurface(surface_);
        throw std::string(kNoHint);
    }
    hintTexture_ = display.prepareTexture(hint, "");
    SDL_FreeSurface(hint);
    texture_ = display.prepareTexture(surface_, "");
    if (texture_ == 0) {
        display.releaseTexture(hintTexture_);
        SDL_FreeSurface(surface_);
        throw std::string(kNoTexture);
    }
}

std::string Picture::failureInWords(const std::string& resourceName, const std::string& failure)
{
    if (failure == kBadPicture)
        return std::string(ImageGate::refusalText(refusalOf(resourceName))) + ".";
    const struct {
        const char* failure;
        const char* words;
    } meanings[] = {
        {kBadResize, "it cannot be fitted to the board."},
        {kNoHint, "its small hint image cannot be made."},
        {kNoTexture, "the screen cannot show it."},
    };
    for (const auto& meaning : meanings)
        if (failure == meaning.failure)
            return meaning.words;
    return failure;
}

Picture::~Picture()
{
    for (int textureId : pieceTextures_)
        display_->releaseTexture(textureId);
    for (Piece* piece : pieces_)
        delete piece;
    display_->releaseTexture(texture_);
    display_->releaseTexture(hintTexture_);
    SDL_FreeSurface(surface_);
}

void Picture::makePieces(bool rotatable)
{
    const int side = BoardGrid::kSquareSize;
    for (int column = 0; column < BoardGrid::kColumns; ++column) {
        for (int row = 0; row < BoardGrid::kRows; ++row) {
            SDL_Surface* square = display_->createSurface(side, side);
            copyRegion(square, side * column, side * row, side, side);
            const int textureId = display_->prepareTexture(square, "");
            pieceTextures_.push_back(textureId);
            SDL_FreeSurface(square);
            pieces_.insert(new Piece(display_, textureId, column, row, rotatable));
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
