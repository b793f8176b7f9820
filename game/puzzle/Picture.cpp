#include "game/puzzle/Picture.h"

#include "Core/Files/Paths.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"
#include "game/puzzle/Piece.h"

#include <SDL_rotozoom.h>

#include <algorithm>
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

namespace {

/// The density an image of the header's size is used at unchanged: the
/// whole number k from 1 to Picture::kLargestDensity for which it is the
/// board's size times k; 0 for any other size, which is fitted.
int exactDensityOf(int width, int height)
{
    for (int k = 1; k <= Picture::kLargestDensity; ++k)
        if (width == Picture::kWidth * k && height == Picture::kHeight * k)
            return k;
    return 0;
}

int exactDensity(const ImageGate::Header& header)
{
    return exactDensityOf(header.width, header.height);
}

/// The hash of the image fitted to the board's own size, as it was taken
/// before pictures had densities; 0 when it cannot be made.
std::uint64_t boardHash(const void* bytes, std::size_t size, const std::string& name, const FitCrop& crop)
{
    SDL_Surface* board = decodeFittedSurface(bytes, size, name, Picture::kWidth, Picture::kHeight, nullptr, crop);
    const std::uint64_t hash = board ? pixelHash(board) : 0;
    SDL_FreeSurface(board);
    return hash;
}

/// Decodes the named image at its source size: an image of the board's size
/// times a whole number up to Picture::kLargestDensity as it is, any other
/// fitted to the board at the largest density; with fingerprint, also gives
/// the hash of its pixels at the board's size.
SDL_Surface* loadSource(const std::string& name, const FitCrop& crop, FitFailure& failure,
                        std::uint64_t* fingerprint)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    ImageGate::Header header;
    if (ImageGate::read(name, bytes, size, header) != ImageRefusal::None) {
        failure = FitFailure::Undecodable;
        return nullptr;
    }
    const int density = exactDensity(header);
    const int width = density > 0 ? header.width : Picture::kSourceWidth;
    const int height = density > 0 ? header.height : Picture::kSourceHeight;
    SDL_Surface* surface = decodeFittedSurface(bytes, size, name, width, height, &failure, crop);
    if (surface && fingerprint)
        *fingerprint = surface->w == Picture::kWidth ? pixelHash(surface) : boardHash(bytes, size, name, crop);
    std::free(bytes);
    return surface;
}

/// Replaces surface by its copy scaled smoothly to width x height, as the
/// display scales a texture it draws at another size; false, with surface
/// freed, when that cannot be made.
bool scaleInPlace(SDL_Surface*& surface, int width, int height)
{
    SDL_Surface* scaled = scaleSmoothly(surface, width, height);
    SDL_FreeSurface(surface);
    surface = scaled;
    return scaled != nullptr;
}

} // namespace

Picture::Picture(Display& display, const std::string& resourceName, const FitCrop& crop)
    : display_(&display), name_(fileTitle(resourceName)), resourceName_(resourceName), crop_(crop)
{
    if (!uprightImageSize(resourceName, photoWidth_, photoHeight_))
        throw std::string(kBadPicture);
    // A crop of another size of photo, or of an image used unchanged, is
    // the centre.
    if (crop_.photoWidth != photoWidth_ || crop_.photoHeight != photoHeight_ ||
        exactDensityOf(photoWidth_, photoHeight_) > 0)
        crop_ = FitCrop();
    const int shown = densityFor(display);
    const std::string variant = zel::scaleVariantName(resourceName, kLargestDensity);
    const bool fromVariant = shown > 1 && ResourceManager::exists(variant);
    FitFailure failure = FitFailure::None;
    surface_ = loadSource(fromVariant ? variant : resourceName, crop_, failure,
                          fromVariant ? nullptr : &fingerprint_);
    if (!surface_)
        throw std::string(failure == FitFailure::Undecodable ? kBadPicture : kBadResize);
    if (fromVariant) {
        // The saved games know the picture by the resource a scale-1 window reads.
        SDL_Surface* board = loadFittedSurface(resourceName, kWidth, kHeight, nullptr, crop_);
        fingerprint_ = pixelHash(board ? board : surface_);
        SDL_FreeSurface(board);
    }
    density_ = std::max(1, surface_->w / kWidth);
    SDL_Surface* hint = zoomWithinLimits(surface_, kHintZoom, kHintZoom, SMOOTHING_ON);
    if (hint && density_ > shown) {
        // Finer than the display shows: both are held as the display would
        // show them, so that nothing holds pixels it never draws.
        if (!scaleInPlace(surface_, kWidth * shown, kHeight * shown)) {
            SDL_FreeSurface(hint);
            throw std::string(kBadResize);
        }
        scaleInPlace(hint, kWidth / 2 * shown, kHeight / 2 * shown);
        density_ = shown;
    }
    if (!hint) {
        SDL_FreeSurface(surface_);
        throw std::string(kNoHint);
    }
    hintTexture_ = display.prepareTexture(hint, "", density_);
    SDL_FreeSurface(hint);
    texture_ = display.prepareTexture(surface_, "", density_);
    if (texture_ == 0) {
        display.releaseTexture(hintTexture_);
        SDL_FreeSurface(surface_);
        throw std::string(kNoTexture);
    }
}

int Picture::densityFor(const Display& display)
{
    return std::clamp(zel::scaleVariantFactor(display.scale()), 1, kLargestDensity);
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

void Picture::recrop(const FitCrop& crop)
{
    Picture fresh(*display_, resourceName_, crop);
    std::swap(surface_, fresh.surface_);
    std::swap(density_, fresh.density_);
    std::swap(texture_, fresh.texture_);
    std::swap(hintTexture_, fresh.hintTexture_);
    std::swap(fingerprint_, fresh.fingerprint_);
    std::swap(crop_, fresh.crop_);
}

void Picture::makePieces(bool rotatable, const PlaceGrid& grid)
{
    for (int column = 0; column < grid.columns(); ++column) {
        for (int row = 0; row < grid.rows(); ++row) {
            const Rect cell = grid.cellRect(column, row);
            SDL_Surface* square = display_->createSurface(cell.w * density_, cell.h * density_);
            copyRegion(square, cell.x, cell.y, cell.w, cell.h);
            const int textureId = display_->prepareTexture(square, "", density_);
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
    SDL_Rect source = {static_cast<Sint16>(x * density_), static_cast<Sint16>(y * density_),
                       static_cast<Uint16>(w * density_), static_cast<Uint16>(h * density_)};
    SDL_UpperBlit(surface_, &source, target, nullptr);
}

void Picture::draw(Display& display, int x, int y) const
{
    display.draw(texture_, x, y);
}
