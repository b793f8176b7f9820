/*
 * Turns image files into surfaces of an exact size, upright and cropped to fill it. The loaders
 * read the EXIF orientation, decode at a size that still covers the target, and pass the result to
 * fitSurface. That cuts the wanted part, shrinks it by block averaging and then smooth zooming,
 * and turns the small result last. Orientations 5 to 8 swap width and height, so the target is
 * swapped wherever stored pixels are measured. Crops are kept in pixels of the full upright photo
 * and are mapped to the decoded, stored surface by storedPart.
 */
#include "Graphics/SurfaceFitting.h"

#include "Core/Files/ResourceManager.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"

#include <SDL_rotozoom.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// From 5 up to this value the stored rows are shown as columns.
const int kLastOrientation = 8;
/// A bilinear step shrinks by less than this; larger shrinks average
/// whole blocks first.
const int kBlockShrinkFrom = 2;

bool isJpeg(const unsigned char* bytes, std::size_t size)
{
    return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

/// The orientation tag of the first directory; kUprightOrientation when it
/// is missing or out of range.
int orientationOf(ExifData* exif)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // The value is read as a two-byte number, so the entry must really be a SHORT with at least
    // two bytes; the byte order differs from file to file.
    if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data &&
        entry->size >= 2) {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        if (value >= kUprightOrientation && value <= kLastOrientation)
            return value;
    }
    return kUprightOrientation;
}

/// Where the displayed pixel (x, y) of an oriented w x h source comes from.
void sourceOf(int orientation, int x, int y, int w, int h, int& sx, int& sy)
{
    // w and h are the stored size. With orientation 6 a stored 4x3 image shows as 3x4, and the
    // displayed (0, 0) comes from the stored (0, 2), its bottom left pixel.
    switch (orientation) {
    case 2: sx = w - 1 - x; sy = y; break;
    case 3: sx = w - 1 - x; sy = h - 1 - y; break;
    case 4: sx = x; sy = h - 1 - y; break;
    case 5: sx = y; sy = x; break;
    case 6: sx = y; sy = h - 1 - x; break;
    case 7: sx = w - 1 - y; sy = h - 1 - x; break;
    case 8: sx = w - 1 - y; sy = x; break;
    default: sx = x; sy = y; break;
    }
}

/// A surface over the pixels of the rectangle of source, sharing them; the
/// source must stay locked and alive while it is used.
SDL_Surface* viewOf(SDL_Surface* source, int x, int y, int w, int h)
{
    const SDL_PixelFormat* format = source->format;
    // The view keeps the source's pitch, so stepping down one row skips the pixels outside the
    // rectangle. Freeing the view leaves the pixels alone, as SDL does not own memory passed in
    // this way.
    Uint8* start = static_cast<Uint8*>(source->pixels) + y * source->pitch + x * format->BytesPerPixel;
    return SDL_CreateRGBSurfaceFrom(start, w, h, format->BitsPerPixel, source->pitch, format->Rmask,
                                    format->Gmask, format->Bmask, format->Amask);
}

/// The format of SDL's default 32-bit surfaces.
SDL_PixelFormat* trueColourFormat()
{
    // Made once and kept for the life of the program, because callers borrow its format. The alpha
    // mask is 0, so converted pixels carry no alpha.
    static SDL_Surface* const model = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00ff0000, 0x0000ff00,
                                                           0x000000ff, 0);
    return model->format;
}

/// A new 32-bit surface whose pixel (x, y) is the mean of the blocks x blocks
/// pixels of the 3- or 4-byte source from (x, y) * blocks on; what the
/// division leaves over at the right and bottom is dropped. The colour masks
/// are the source's, each byte averaged where it lies.
SDL_Surface* averageBlocks(SDL_Surface* source, int blocks)
{
    const int bytes = source->format->BytesPerPixel;
    // Whole blocks only: a 7x5 source with blocks of 2 gives 3x2, and the last column and row are
    // not read.
    const int w = source->w / blocks;
    const int h = source->h / blocks;
    const SDL_PixelFormat* format = source->format;
    SDL_Surface* result = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, format->Rmask, format->Gmask, format->Bmask,
                                               format->Amask);
    if (!result)
        return nullptr;
    // A 3-byte pixel's bytes lie where the low three bytes of a 32-bit pixel
    // with the same masks lie.
    const int offset = bytes == 3 && SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    const Uint32 area = static_cast<Uint32>(blocks) * blocks;
    // Four running sums per result pixel, for one result row at a time; this lets the source be
    // read row by row in memory order.
    std::vector<Uint32> sums(static_cast<std::size_t>(w) * 4);
    SurfaceLock sourceLock(source);
    SurfaceLock resultLock(result);
    for (int y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int row = 0; row < blocks; ++row) {
            // in runs on through the whole source row: each result pixel takes the next blocks
            // pixels, so it must not be reset inside the x loop.
            const Uint8* in = static_cast<const Uint8*>(source->pixels) + (y * blocks + row) * source->pitch;
            Uint32* sum = sums.data();
            for (int x = 0; x < w; ++x, sum += 4) {
                Uint32 s0 = 0, s1 = 0, s2 = 0, s3 = 0;
                for (int column = 0; column < blocks; ++column, in += bytes) {
                    s0 += in[0];
                    s1 += in[1];
                    s2 += in[2];
                    if (bytes == 4)
                        s3 += in[3];
                }
                sum[0] += s0;
                sum[1] += s1;
                sum[2] += s2;
                sum[3] += s3;
            }
        }
        Uint8* out = static_cast<Uint8*>(result->pixels) + y * result->pitch;
        for (int x = 0; x < w; ++x, out += 4) {
            // A 3-byte source leaves one byte of the 32-bit pixel without a channel; it stays 0.
            out[0] = out[1] = out[2] = out[3] = 0;
            // Adding half the area rounds to the nearest value: a sum of 10 over 4 pixels gives
            // (10 + 2) / 4 = 3, where plain division would give 2.
            for (int byte = 0; byte < std::min(bytes, 4 - offset); ++byte)
                out[byte + offset] = static_cast<Uint8>((sums[x * 4 + byte] + area / 2) / area);
        }
    }
    return result;
}

} // namespace

int exifOrientation(const unsigned char* bytes, std::size_t size)
{
    // Only JPEG data is given to libexif; any other format counts as upright.
    if (!bytes || !isJpeg(bytes, size))
        return kUprightOrientation;
    ExifData* exif = exif_data_new_from_data(bytes, static_cast<unsigned int>(size));
    if (!exif)
        return kUprightOrientation;
    const int orientation = orientationOf(exif);
    exif_data_unref(exif);
    return orientation;
}

// Leaves source to the caller and returns a new surface, even when the orientation is upright.
SDL_Surface* orientSurface(SDL_Surface* source, int orientation)
{
    if (!source)
        return nullptr;
    SDL_Surface* upright = source;
    // The loop below copies whole pixels as Uint32, so other depths go through a temporary 32-bit
    // copy, freed before returning.
    if (source->format->BytesPerPixel != 4) {
        upright = SDL_ConvertSurface(source, trueColourFormat(), SDL_SWSURFACE);
        if (!upright)
            return nullptr;
    }
    const bool turned = orientation >= 5 && orientation <= kLastOrientation;
    const int w = upright->w;
    const int h = upright->h;
    // The turned orientations swap the sides: 4x3 becomes 3x4.
    SDL_Surface* result = createBlankSurface(turned ? h : w, turned ? w : h, upright->format);
    if (result) {
        // The locks live in this block so that they end before the temporary copy is freed.
        SurfaceLock sourceLock(upright);
        SurfaceLock resultLock(result);
        for (int y = 0; y < result->h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(result->pixels) + y * result->pitch);
            for (int x = 0; x < result->w; ++x) {
                int sx = 0, sy = 0;
                // Walking the result and looking up its source writes each result pixel exactly
                // once, whichever way the image is turned.
                sourceOf(orientation, x, y, w, h, sx, sy);
                row[x] = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(upright->pixels) +
                                                         sy * upright->pitch)[sx];
            }
        }
        // The pixel copy does not carry the surface's blending state, so it is set separately.
        SDL_SetAlpha(result, upright->flags & SDL_SRCALPHA, upright->format->alpha);
    }
    if (upright != source)
        SDL_FreeSurface(upright);
    return result;
}

SDL_Surface* coverSurface(SDL_Surface* source, int width, int height)
{
    if (!source || width < 1 || height < 1 || source->w < 1 || source->h < 1)
        return nullptr;
    const FitCrop centre = centredCrop(source->w, source->h, width, height);
    SDL_Rect part = {static_cast<Sint16>(centre.x), static_cast<Sint16>(centre.y), static_cast<Uint16>(centre.w),
                     static_cast<Uint16>(centre.h)};
    return coverSurfacePart(source, part, width, height);
}

SDL_Surface* coverSurfacePart(SDL_Surface* source, SDL_Rect part, int width, int height)
{
    if (!source || width < 1 || height < 1 || source->w < 1 || source->h < 1 || part.w < 1 || part.h < 1)
        return nullptr;
    // The size is limited before the corner, so the upper bounds below cannot be negative. In a
    // source 100 wide, a part at x = 90 with width 30 keeps its width and moves to x = 70.
    const int cropW = std::min<int>(part.w, source->w);
    const int cropH = std::min<int>(part.h, source->h);
    const int cropX = std::clamp<int>(part.x, 0, source->w - cropW);
    const int cropY = std::clamp<int>(part.y, 0, source->h - cropH);

    // Held until the function returns, since the view reads the source's own pixels.
    SurfaceLock lock(source);
    // Tested after locking, because SDL may provide the pixels only while a surface is locked.
    if (!source->pixels)
        return nullptr;
    SDL_Surface* view = viewOf(source, cropX, cropY, cropW, cropH);
    if (!view)
        return nullptr;
    const int bytes = source->format->BytesPerPixel;
    if (bytes != 3 && bytes != 4) {
        // Palette and 16-bit images: one 32-bit copy of the part, in its
        // true colours, to average and interpolate.
        if (source->format->palette)
            SDL_SetColors(view, source->format->palette->colors, 0, source->format->palette->ncolors);
        // From here on the view is an independent copy. For palette images the colours had to be
        // set first, as the view starts with a palette of its own and the indexes would convert to
        // the wrong colours.
        SDL_Surface* copy = SDL_ConvertSurface(view, trueColourFormat(), SDL_SWSURFACE);
        SDL_FreeSurface(view);
        if (!copy)
            return nullptr;
        view = copy;
    }
    // The smaller ratio, rounded down, keeps the average at least as large as the target on both
    // sides. A 1000x600 part for 200x150 gives min(5, 4) = 4, an average of 250x150, and leaves a
    // zoom of 0.8 by 1.0. When enlarging it is 0 and the averaging is skipped.
    const int blocks = std::min(cropW / width, cropH / height);
    if (blocks >= kBlockShrinkFrom) {
        SDL_Surface* averaged = averageBlocks(view, blocks);
        SDL_FreeSurface(view);
        if (!averaged)
            return nullptr;
        view = averaged;
    }
    // The factors are taken from the view's present size, which averaging may have changed. The
    // two can differ slightly, as the crop is rounded to whole pixels.
    SDL_Surface* scaled = zoomSurface(view, static_cast<double>(width) / view->w,
                                      static_cast<double>(height) / view->h, SMOOTHING_ON);
    SDL_FreeSurface(view);
    // zoomSurface works out its size from the factors, so the result is checked: callers get
    // exactly width x height or null.
    if (scaled && (scaled->w != width || scaled->h != height)) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    return scaled;
}

bool FitCrop::operator==(const FitCrop& other) const
{
    // Two centred crops are equal whatever their other fields hold, and a centred one never equals
    // a placed one.
    if (centred() || other.centred())
        return centred() == other.centred();
    // The photo size belongs to the comparison because the rectangle is measured in that photo's
    // pixels.
    return x == other.x && y == other.y && w == other.w && h == other.h && photoWidth == other.photoWidth &&
           photoHeight == other.photoHeight;
}

FitCrop cropAt(int photoWidth, int photoHeight, int width, int height, int x, int y)
{
    FitCrop crop;
    if (photoWidth < 1 || photoHeight < 1 || width < 1 || height < 1)
        return crop;
    // The largest part with the target's aspect, rounded to whole pixels.
    int cropW = photoWidth;
    int cropH = photoHeight;
    // Compares the aspects by cross-multiplying in 64 bits, without rounding or int overflow. For
    // 4000x3000 and a square 100x100 target, 400000 > 300000, so the photo is too wide: the height
    // stays 3000 and the width becomes (3000 * 100 + 50) / 100 = 3000.
    if (static_cast<long long>(photoWidth) * height > static_cast<long long>(width) * photoHeight)
        cropW = std::clamp(static_cast<int>((static_cast<long long>(photoHeight) * width + height / 2) / height), 1,
                           photoWidth);
    else
        cropH = std::clamp(static_cast<int>((static_cast<long long>(photoWidth) * height + width / 2) / width), 1,
                           photoHeight);
    crop.w = cropW;
    crop.h = cropH;
    // The asked corner is moved so that the crop stays inside: a 3000 wide crop of a 4000 wide
    // photo can start at 0 to 1000.
    crop.x = std::clamp(x, 0, photoWidth - cropW);
    crop.y = std::clamp(y, 0, photoHeight - cropH);
    crop.photoWidth = photoWidth;
    crop.photoHeight = photoHeight;
    return crop;
}

FitCrop centredCrop(int photoWidth, int photoHeight, int width, int height)
{
    // The corner passed here is only a placeholder, as just the size is wanted. A 3000 wide crop
    // of a 4000 wide photo then starts at 500.
    FitCrop crop = cropAt(photoWidth, photoHeight, width, height, 0, 0);
    crop.x = (photoWidth - crop.w) / 2;
    crop.y = (photoHeight - crop.h) / 2;
    return crop;
}

bool uprightImageSize(const std::string& name, int& width, int& height)
{
    std::string start;
    std::uint64_t fileSize = 0;
    ImageGate::Header header;
    if (ImageGate::readStart(name, start, fileSize, header) != ImageRefusal::None)
        return false;
    // The start of the file is enough for both the header and the orientation, so no pixels are
    // decoded.
    const int orientation = exifOrientation(reinterpret_cast<const unsigned char*>(start.data()), start.size());
    const bool turned = orientation >= 5 && orientation <= kLastOrientation;
    // The header holds the stored size: 4000x3000 with orientation 6 is reported as 3000x4000.
    width = turned ? header.height : header.width;
    height = turned ? header.width : header.height;
    return width > 0 && height > 0;
}

namespace {

/// The rectangle of the stored source that the crop of the upright photo
/// covers, the source decoded at any scale and stored in orientation.
SDL_Rect storedPart(SDL_Surface* source, int orientation, const FitCrop& crop)
{
    const bool turned = orientation >= 5 && orientation <= kLastOrientation;
    const int uprightW = turned ? source->h : source->w;
    const int uprightH = turned ? source->w : source->h;
    // The crop is in full photo pixels, but the source may have been decoded smaller. If a 4000
    // wide photo arrives 1000 wide, the scale is 0.25 and a crop at x = 800 starts at 200. The
    // crop's photo size must be positive, as it is the divisor.
    const double scaleX = static_cast<double>(uprightW) / crop.photoWidth;
    const double scaleY = static_cast<double>(uprightH) / crop.photoHeight;
    // The part keeps its size and is moved inside the photo, so a corner
    // that reaches out of it never cuts a stretched sliver.
    const int partW = std::clamp(static_cast<int>(crop.w * scaleX + 0.5), 1, uprightW);
    const int partH = std::clamp(static_cast<int>(crop.h * scaleY + 0.5), 1, uprightH);
    const int left = std::clamp(static_cast<int>(std::lround(crop.x * scaleX)), 0, uprightW - partW);
    const int top = std::clamp(static_cast<int>(std::lround(crop.y * scaleY)), 0, uprightH - partH);
    // The last pixel inside the part, not the one after it, so that both corners map to real
    // source pixels.
    const int right = left + partW - 1;
    const int bottom = top + partH - 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    sourceOf(orientation, left, top, source->w, source->h, x1, y1);
    sourceOf(orientation, right, bottom, source->w, source->h, x2, y2);
    // Turning or mirroring can exchange the corners, so the smaller coordinate is the start. With
    // orientation 3 and a source 100 wide, columns 10 to 39 map to 89 and 60, which gives x = 60
    // and a width of 30.
    SDL_Rect part = {static_cast<Sint16>(std::min(x1, x2)), static_cast<Sint16>(std::min(y1, y2)),
                     static_cast<Uint16>(std::abs(x2 - x1) + 1), static_cast<Uint16>(std::abs(y2 - y1) + 1)};
    return part;
}

} // namespace

// Takes ownership of source: it is either returned itself or freed, also when fitting fails. The
// caller must use only the result afterwards.
SDL_Surface* fitSurface(SDL_Surface* source, int orientation, int width, int height, const FitCrop& crop)
{
    if (!source)
        return nullptr;
    const bool upright = orientation < 2 || orientation > kLastOrientation;
    if (upright && source->w == width && source->h == height)
        return source;
    // Out-of-range values become plain upright here, so that storedPart does not take them for a
    // turned image.
    if (upright)
        orientation = kUprightOrientation;
    // Covering and cutting commute with turning, so the small result is
    // turned instead of the whole photo.
    const bool turned = !upright && orientation >= 5;
    // Read now because source is freed before the flag is needed.
    const bool hadAlpha = (source->flags & SDL_SRCALPHA) != 0;
    // The size to cover before turning: for a 200x100 result with orientation 6, the stored pixels
    // are fitted to 100x200.
    const int coverW = turned ? height : width;
    const int coverH = turned ? width : height;
    SDL_Surface* fitted = crop.centred()
                              ? coverSurface(source, coverW, coverH)
                              : coverSurfacePart(source, storedPart(source, orientation, crop), coverW, coverH);
    // fitted has pixels of its own by now, so the large source can go before the turned copy is
    // made.
    SDL_FreeSurface(source);
    if (fitted && !upright) {
        SDL_Surface* oriented = orientSurface(fitted, orientation);
        SDL_FreeSurface(fitted);
        fitted = oriented;
    }
    if (!fitted)
        return nullptr;
    // Scaling can leave alpha blending switched on, so it is turned off again for an image that
    // came without it.
    if (!hadAlpha)
        SDL_SetAlpha(fitted, 0, SDL_ALPHA_OPAQUE);
    // SDL_gfx hides guard rows below the height it reports; a plain copy
    // is safe to RLE-encode like any other loaded image.
    SDL_Surface* plain = SDL_ConvertSurface(fitted, fitted->format, SDL_SWSURFACE);
    SDL_FreeSurface(fitted);
    // The surface that had its key set after decoding is gone, so the new one needs its own.
    if (plain)
        setTransparentKey(plain);
    return plain;
}

SDL_Surface* decodeFittedSurface(const void* bytes, std::size_t size, const std::string& name, int width,
                                 int height, FitFailure* failure, const FitCrop& crop)
{
    const int orientation = exifOrientation(static_cast<const unsigned char*>(bytes), size);
    // A turned photo covers the size with its stored rows as columns.
    const bool turned = orientation >= 5 && orientation <= kLastOrientation;
    // The decoder is told the size to cover in stored terms, since it knows nothing of the
    // orientation. What it returns may be larger than that; fitSurface does the rest.
    SDL_Surface* decoded =
        ImageGate::decodeCovering(bytes, size, name, turned ? height : width, turned ? width : height).surface;
    if (!decoded) {
        if (failure)
            *failure = FitFailure::Undecodable;
        return nullptr;
    }
    setTransparentKey(decoded);
    // decoded belongs to fitSurface from here on and must not be freed, even when the result is
    // null.
    SDL_Surface* fitted = fitSurface(decoded, orientation, width, height, crop);
    if (failure)
        *failure = fitted ? FitFailure::None : FitFailure::Unfittable;
    return fitted;
}

SDL_Surface* loadFittedSurface(const std::string& name, int width, int height, FitFailure* failure,
                               const FitCrop& crop)
{
    // A JPEG that shrinks is read from its stream a little at a time: a
    // camera photo's file is never held whole.
    std::string start;
    std::uint64_t fileSize = 0;
    ImageGate::Header header;
    if (ImageGate::readStart(name, start, fileSize, header) != ImageRefusal::None) {
        if (failure)
            *failure = FitFailure::Undecodable;
        return nullptr;
    }
    if (header.type == ImageType::Jpeg) {
        const int orientation = exifOrientation(reinterpret_cast<const unsigned char*>(start.data()), start.size());
        const bool turned = orientation >= 5 && orientation <= kLastOrientation;
        const int coverW = turned ? height : width;
        const int coverH = turned ? width : height;
        // Streaming is used only when the JPEG can be decoded at a reduced scale; otherwise the
        // file is read whole below.
        if (ImageGate::jpegScaleDivisor(header.width, header.height, coverW, coverH) > 1) {
            SDL_Surface* decoded = ImageGate::streamJpegCovering(name, fileSize, header, coverW, coverH).surface;
            // A failed streamed decode is not final: control falls through to the whole read,
            // which then decides the result and the failure code.
            if (decoded) {
                setTransparentKey(decoded);
                SDL_Surface* fitted = fitSurface(decoded, orientation, width, height, crop);
                if (failure)
                    *failure = fitted ? FitFailure::None : FitFailure::Unfittable;
                return fitted;
            }
        }
    }
    char* bytes = nullptr;
    std::size_t size = 0;
    if (ImageGate::read(name, bytes, size, header) != ImageRefusal::None) {
        if (failure)
            *failure = FitFailure::Undecodable;
        return nullptr;
    }
    // Reads the orientation again from the full bytes and sets failure itself, so nothing is left
    // to report here.
    SDL_Surface* fitted = decodeFittedSurface(bytes, size, name, width, height, failure, crop);
    std::free(bytes);
    return fitted;
}

SDL_Surface* fitExifThumbnail(const unsigned char* bytes, std::size_t size, int photoWidth, int photoHeight,
                              int width, int height)
{
    if (!bytes || !isJpeg(bytes, size) || photoWidth < 1 || photoHeight < 1 || width < 1 || height < 1)
        return nullptr;
    ExifData* exif = exif_data_new_from_data(bytes, static_cast<unsigned int>(size));
    if (!exif)
        return nullptr;
    // A copy, because the thumbnail's bytes belong to the EXIF data and go away with it.
    std::string thumbnail;
    if (exif->data && exif->size > 0)
        thumbnail.assign(reinterpret_cast<const char*>(exif->data), exif->size);
    // The thumbnail is turned by the photo's own tag, so it is taken to be stored the same way
    // round as the photo.
    const int orientation = orientationOf(exif);
    exif_data_unref(exif);
    ImageGate::Header header;
    if (thumbnail.empty() || ImageGate::typeOf(thumbnail.data(), thumbnail.size()) != ImageType::Jpeg ||
        ImageGate::inspect(thumbnail.data(), thumbnail.size(), header) != ImageRefusal::None)
        return nullptr;
    // A thumbnail with bars or of an older crop has another shape.
    const long long shapeError = std::llabs(static_cast<long long>(header.width) * photoHeight -
                                            static_cast<long long>(header.height) * photoWidth);
    // Allows about one thumbnail pixel of rounding. For a 4000x3000 photo, 160x119 differs by
    // 480000 - 476000 = 4000 and passes. A 160x120 thumbnail of a 4000x2250 photo differs by
    // 120000 and is refused.
    if (shapeError > std::max(photoWidth, photoHeight))
        return nullptr;
    const bool turned = orientation >= 5 && orientation <= kLastOrientation;
    // A thumbnail is never enlarged. It is compared as stored: a 120x160 result with orientation 6
    // needs at least 160x120.
    if (header.width < (turned ? height : width) || header.height < (turned ? width : height))
        return nullptr;
    SDL_Surface* decoded = ImageGate::decodeQuietly(thumbnail.data(), thumbnail.size()).surface;
    if (!decoded)
        return nullptr;
    setTransparentKey(decoded);
    // No crop is passed, so the default of fitSurface applies.
    return fitSurface(decoded, orientation, width, height);
}

SDL_Surface* loadFittedExifThumbnail(const std::string& name, int width, int height)
{
    std::string start;
    std::uint64_t fileSize = 0;
    ImageGate::Header header;
    // A missing resource is left for the whole decode to report.
    if (!ResourceManager::exists(name) ||
        ImageGate::readStart(name, start, fileSize, header, true) != ImageRefusal::None ||
        header.type != ImageType::Jpeg)
        return nullptr;
    // The header's size is the stored one, as is the thumbnail's, so the shapes can be compared
    // without turning either.
    return fitExifThumbnail(reinterpret_cast<const unsigned char*>(start.data()), start.size(), header.width,
                            header.height, width, height);
}
