/*
 * Loads, scales, rotates and layers SDL surfaces by working on their raw pixels. There are two
 * ways to scale: the unsmoothed one hands SDL_gfx a limited zoom factor and carries the colour key
 * over, while the smooth one turns key and alpha into a single ARGB copy, averages that down by
 * whole factors and interpolates the rest. The smooth path cuts its rows into bands that may run
 * on several threads, each band writing only its own rows. Pixel loops hold their surfaces locked
 * through SurfaceLock while they run.
 */
#include "Graphics/SurfaceUtilities.h"

#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceLock.h"

#include <SDL_rotozoom.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kSurfaceFailedMessage = "Failed to created SDL_Surface";
// SDL_gfx scales into 32-bit surfaces, whose rows SDL measures with a 16-bit
// pitch: 16383 pixels is the widest such surface.
const int kMaxScaledWidth = 16383;
const char* const kZoomRefusedMessage = "An image outside the size limits cannot be scaled";
const char* const kNullSurfaceError = "SDL_UpperBlit: passed a NULL surface";
const char* const kLockedSurfaceError = "Surfaces must not be locked during blit";

// Picks the alpha that composeBlit gives one source pixel; pixel is the raw value, since the
// colour key is compared in that form.
Uint8 sourceAlpha(const SDL_Surface* source, Uint32 pixel, Uint8 pixelAlpha)
{
    // Per-pixel alpha is tested first, so a source with both an alpha mask and a colour key is
    // composed by its alpha alone and its key is ignored.
    if ((source->flags & SDL_SRCALPHA) && source->format->Amask)
        return pixelAlpha;
    if ((source->flags & SDL_SRCCOLORKEY) && pixel == source->format->colorkey)
        return 0;
    // The surface alpha is used here whether or not SDL_SRCALPHA is set.
    return source->format->alpha;
}

} // namespace

void setTransparentKey(SDL_Surface* surface)
{
    // The key is stored as a raw pixel value of this surface's own format, so a surface of another
    // format needs it mapped anew.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                    SDL_MapRGB(surface->format, kTransparentRed, kTransparentGreen, kTransparentBlue));
}

Uint32 readPixel(const SDL_Surface* surface, int x, int y)
{
    const int bytes = surface->format->BytesPerPixel;
    // Rows are pitch bytes apart, which can be more than width times bytes because SDL pads rows.
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
    case 1:
        return *at;
    case 2: {
        Uint16 value;
        // Copying the bytes avoids reading through a pointer of another type or alignment and
        // keeps the machine's byte order.
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return Uint32(at[0]) << 16 | Uint32(at[1]) << 8 | at[2];
#else
        // The first byte is the lowest here: bytes 0x11, 0x22, 0x33 give 0x332211, while the
        // big-endian branch gives 0x112233. SDL's masks for 24-bit formats expect this order.
        return at[0] | Uint32(at[1]) << 8 | Uint32(at[2]) << 16;
#endif
    default: {
        Uint32 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

void writePixel(SDL_Surface* surface, int x, int y, Uint32 value)
{
    const int bytes = surface->format->BytesPerPixel;
    Uint8* at = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
    case 1:
        *at = static_cast<Uint8>(value);
        break;
    case 2: {
        Uint16 narrow = static_cast<Uint16>(value);
        std::memcpy(at, &narrow, sizeof narrow);
        break;
    }
    // The three bytes are stored singly, because a four-byte store would overwrite the first byte
    // of the next pixel.
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        at[0] = static_cast<Uint8>(value >> 16);
        at[1] = static_cast<Uint8>(value >> 8);
        at[2] = static_cast<Uint8>(value);
#else
        at[0] = static_cast<Uint8>(value);
        at[1] = static_cast<Uint8>(value >> 8);
        at[2] = static_cast<Uint8>(value >> 16);
#endif
        break;
    default:
        std::memcpy(at, &value, sizeof value);
        break;
    }
}

SDL_Surface* createBlankSurface(int width, int height, const SDL_PixelFormat* format)
{
    // Zero masks make SDL choose its defaults, which also covers a palette format, whose masks are
    // zero.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32,
                                                format ? format->Rmask : 0, format ? format->Gmask : 0,
                                                format ? format->Bmask : 0, format ? format->Amask : 0);
    if (!surface) {
        maintLog(Error, "%s", kSurfaceFailedMessage);
        return nullptr;
    }
    // SDL clears the new pixels to zero, which is not the key colour, so a blank surface is not
    // yet transparent through its key.
    setTransparentKey(surface);
    return surface;
}

SDL_Surface* loadSurface(const std::string& name)
{
    SDL_Surface* surface = ImageGate::load(name).surface;
    if (surface)
        setTransparentKey(surface);
    return surface;
}

void zoomedSize(int width, int height, double zoomX, double zoomY, int& zoomedWidth, int& zoomedHeight)
{
    // Rounds to the nearest pixel and then clamps: side 100 at zoom 0.333 gives floor(33.8) = 33,
    // and a tiny zoom gives 1. An infinite or NaN product becomes 1 before the clamp, since
    // converting it to int would be undefined.
    auto limited = [](int side, double zoom, int maximum) {
        const double wanted = std::floor(side * zoom + 0.5);
        return static_cast<int>(
            std::clamp(std::isfinite(wanted) ? wanted : 1.0, 1.0, static_cast<double>(maximum)));
    };
    zoomedWidth = limited(width, zoomX, kMaxScaledWidth);
    zoomedHeight = limited(height, zoomY, ImageGate::kMaxSide);
}

SDL_Surface* zoomWithinLimits(SDL_Surface* surface, double zoomX, double zoomY, int smoothing)
{
    // Refusing empty sides here also keeps the divisions below from dividing by zero.
    if (!surface || surface->w < 1 || surface->h < 1 || surface->w > ImageGate::kMaxSide ||
        surface->h > ImageGate::kMaxSide) {
        maintLog(Error, "%s", kZoomRefusedMessage);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    zoomedSize(surface->w, surface->h, zoomX, zoomY, width, height);
    // The factors are worked out again from the limited whole sizes, so that SDL_gfx arrives at
    // those sizes: 100 pixels at 0.333 are passed on as 33 / 100 = 0.33.
    return zoomSurface(surface, static_cast<double>(width) / surface->w,
                       static_cast<double>(height) / surface->h, smoothing);
}

SDL_Surface* zoomKeepingKey(SDL_Surface* surface, double zoomX, double zoomY, Uint32 keyFlags)
{
    // Smoothing must stay off: blended pixels would no longer equal the key colour exactly and
    // would show as a fringe.
    SDL_Surface* scaled = zoomWithinLimits(surface, zoomX, zoomY, SMOOTHING_OFF);
    if (scaled && (surface->flags & SDL_SRCCOLORKEY) && !(scaled->flags & SDL_SRCCOLORKEY)) {
        Uint8 r, g, b;
        // The key goes through RGB because the scaled surface may have another pixel format, in
        // which the raw key value would mean another colour.
        SDL_GetRGB(surface->format->colorkey, surface->format, &r, &g, &b);
        SDL_SetColorKey(scaled, SDL_SRCCOLORKEY | keyFlags, SDL_MapRGB(scaled->format, r, g, b));
    }
    return scaled;
}

namespace {

/// Surfaces of fewer pixels are converted and scaled on the calling thread
/// alone: below this, starting threads costs more than it saves.
const long long kBandedPixels = 1 << 18;
// This count includes the calling thread, so at most three threads are started.
const unsigned kMostBands = 4;

/// Runs work(firstRow, endRow) over rows 0 to rows - 1, in row bands on a
/// few threads when pixels is large, else in one call; returns when every
/// band is done.
template <typename Work>
void inRowBands(int rows, long long pixels, const Work& work)
{
    unsigned bands = 1;
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into one
    // band. An image of 512 x 512 pixels just reaches the threshold.
    if (pixels >= kBandedPixels)
        bands = std::clamp(std::thread::hardware_concurrency(), 1u, kMostBands);
    // There are never more bands than rows, so no band is empty when work is split.
    bands = std::min(bands, static_cast<unsigned>(std::max(rows, 1)));
    if (bands <= 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> threads;
    // With the room reserved, adding a thread never moves the vector's storage, so a failure below
    // can only come from starting the thread itself.
    threads.reserve(bands - 1);
    // Neighbouring bands share their boundary, so together they cover every row once: 10 rows in 4
    // bands start at 0, 2, 5 and 7 and end at 10. The product is taken in 64 bits to avoid
    // overflow.
    auto bandStart = [&](unsigned band) { return static_cast<int>(static_cast<long long>(rows) * band / bands); };
    try {
        // Band 0 is left out because the calling thread runs it below. threads.size() therefore
        // equals the number of the last band started, which the handler relies on to resume at the
        // next one.
        for (unsigned band = 1; band < bands; ++band)
            threads.emplace_back([&work, from = bandStart(band), to = bandStart(band + 1)] { work(from, to); });
    } catch (const std::system_error&) {
        // No thread to spare: the bands not started run here.
        for (unsigned band = static_cast<unsigned>(threads.size()) + 1; band < bands; ++band)
            work(bandStart(band), bandStart(band + 1));
    }
    work(0, bandStart(1));
    // The threads refer to work and to the caller's variables, so they must be joined before
    // returning.
    for (std::thread& thread : threads)
        thread.join();
}

Uint32* rowOf(SDL_Surface* surface, int y)
{
    // The pitch counts bytes, so the offset is added to a byte pointer before the cast to 32-bit
    // pixels.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

/// out = upper + floor((lower - upper) * weight / 65536) byte by byte,
/// written without negative terms so that the compiler vectorises it (this
/// file is built with the vectoriser's full cost model); the three rows do
/// not overlap.
void blendRows(const Uint8* __restrict upper, const Uint8* __restrict lower, Uint8* __restrict out,
               std::size_t count, unsigned weight)
{
    // The two weights add up to 65536, so the sum is at most 255 * 65536 and fits in 32 bits, and
    // the shifted result never exceeds 255.
    const unsigned upperWeight = 65536u - weight;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<Uint8>((upper[i] * upperWeight + lower[i] * weight) >> 16);
}

/// Scales the 32-bit source into the 32-bit destination, both of four
/// 8-bit channels in the same order, interpolating each channel between the
/// four nearest source pixels in 16.16 fixed point; the corner pixels of
/// the destination take the corner pixels of the source. A source row is
/// interpolated across once into a row of the destination's width and then
/// serves every destination row that lies between it and the next.
void interpolate(SDL_Surface* source, SDL_Surface* destination)
{
    const int sourceWidth = source->w;
    const int sourceHeight = source->h;
    const int width = destination->w;
    const int height = destination->h;
    // The distance between source positions, with 65536 standing for one pixel. Going from 3 to 5
    // pixels gives 65536 * 2 / 4 = 32768, half a pixel. A side of one pixel gets step 0 and so
    // samples the first source pixel.
    auto step = [](int sourceSide, int side) {
        return side > 1 ? static_cast<long long>(65536.0 * (sourceSide - 1) / (side - 1)) : 0LL;
    };
    const long long stepX = step(sourceWidth, width);
    const long long stepY = step(sourceHeight, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<int> columns(static_cast<std::size_t>(width));
    std::vector<int> weightsX(static_cast<std::size_t>(width));
    // The columns and weights are the same for every row, so they are worked out once and then
    // only read by the bands. With 3 pixels widened to 5 the columns are 0, 0, 1, 1, 2 and the
    // weights 0, 32768, 0, 32768, 0.
    for (int x = 0; x < width; ++x) {
        const long long at = stepX * x;
        columns[static_cast<std::size_t>(x)] = std::min(static_cast<int>(at >> 16), sourceWidth - 1);
        weightsX[static_cast<std::size_t>(x)] = static_cast<int>(at & 0xffff);
    }
    auto across = [&](int sourceY, Uint8* out) {
        const auto* in = reinterpret_cast<const Uint8*>(rowOf(source, sourceY));
        for (int x = 0; x < width; ++x) {
            const int left = columns[static_cast<std::size_t>(x)];
            // The last source column has no right neighbour and is blended with itself.
            const int right = std::min(left + 1, sourceWidth - 1);
            const int weight = weightsX[static_cast<std::size_t>(x)];
            for (int channel = 0; channel < 4; ++channel) {
                const int p0 = in[left * 4 + channel];
                const int p1 = in[right * 4 + channel];
                // The difference may be negative, so the arithmetic is signed: from 100 to 50 at
                // half weight gives -25 + 100 = 75.
                out[x * 4 + channel] = static_cast<Uint8>((((p1 - p0) * weight) >> 16) + p0);
            }
        }
    };
    inRowBands(height, static_cast<long long>(width) * height, [&](int firstRow, int endRow) {
        // Each band has its own pair of rows, so the threads share no buffer that is written. The
        // row numbers start at -1, which matches no source row and forces the first fill.
        std::vector<Uint8> upperRow(rowBytes);
        std::vector<Uint8> lowerRow(rowBytes);
        int upperY = -1;
        int lowerY = -1;
        for (int y = firstRow; y < endRow; ++y) {
            const long long at = stepY * y;
            const int sourceY = std::min(static_cast<int>(at >> 16), sourceHeight - 1);
            const int nextY = std::min(sourceY + 1, sourceHeight - 1);
            const int weight = static_cast<int>(at & 0xffff);
            if (upperY != sourceY) {
                // Moving down by one source row turns the old lower row into the upper one, so
                // swapping the buffers saves interpolating it again. The row numbers must be
                // swapped with them.
                if (lowerY == sourceY) {
                    upperRow.swap(lowerRow);
                    std::swap(upperY, lowerY);
                } else {
                    across(sourceY, upperRow.data());
                    upperY = sourceY;
                }
            }
            // This comes after the upper row is settled, because the swap above may have left an
            // outdated row in the lower buffer.
            if (lowerY != nextY) {
                across(nextY, lowerRow.data());
                lowerY = nextY;
            }
            blendRows(upperRow.data(), lowerRow.data(), reinterpret_cast<Uint8*>(rowOf(destination, y)), rowBytes,
                      static_cast<unsigned>(weight));
        }
    });
}

} // namespace

SDL_Surface* alphaCopy(SDL_Surface* surface, bool& opaque)
{
    // Set before the checks, so the caller reads true even when null is returned.
    opaque = true;
    if (!surface || surface->w < 1 || surface->h < 1)
        return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE, surface->w, surface->h, 32, 0x00ff0000,
                                             0x0000ff00, 0x000000ff, 0xff000000);
    if (!copy)
        return nullptr;
    const SDL_PixelFormat* format = surface->format;
    const bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    const bool perPixel = (surface->flags & SDL_SRCALPHA) && format->Amask;
    // The surface alpha counts only when blending is on and the format has no alpha mask;
    // otherwise it is 255 and the copy is opaque apart from keyed pixels.
    const Uint8 surfaceAlpha = (surface->flags & SDL_SRCALPHA) && !format->Amask ? format->alpha : 255;
    // Three or four bytes of whole 8-bit channels are read by their masks,
    // anything else through SDL.
    const int bytes = format->BytesPerPixel;
    // A loss of 0 means that the channel has all eight bits, so masking and shifting give its
    // value directly. Palette, 15-bit and 16-bit formats take the slower path through SDL.
    const bool wholeChannels = (bytes == 3 || bytes == 4) && format->Rloss == 0 && format->Gloss == 0 &&
                               format->Bloss == 0 && (!format->Amask || format->Aloss == 0);
    const int w = surface->w;
    const int h = surface->h;
    const long long pixels = static_cast<long long>(w) * h;
    // Marks the keyed pixels, which alpha 0 alone could not tell from pixels transparent by their
    // own alpha. One whole byte per pixel lets bands write their marks without sharing memory
    // locations.
    std::vector<Uint8> hole(static_cast<std::size_t>(pixels), 0);
    {
        SurfaceLock lock(surface);
        SurfaceLock copyLock(copy);
        std::atomic<bool> translucent{false};
        inRowBands(h, pixels, [&](int firstRow, int endRow) {
            // Each band gathers its result locally and touches the shared flag at most once, at
            // its end.
            bool seenTranslucent = false;
            for (int y = firstRow; y < endRow; ++y) {
                Uint32* out = rowOf(copy, y);
                const Uint8* in =
                    static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
                for (int x = 0; x < w; ++x) {
                    Uint32 raw;
                    Uint8 r, g, b, a;
                    if (wholeChannels) {
                        const Uint8* at = in + x * bytes;
                        if (bytes == 4) {
                            std::memcpy(&raw, at, sizeof raw);
                        } else {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
                            raw = Uint32(at[0]) << 16 | Uint32(at[1]) << 8 | at[2];
#else
                            raw = at[0] | Uint32(at[1]) << 8 | Uint32(at[2]) << 16;
#endif
                        }
                        r = static_cast<Uint8>((raw & format->Rmask) >> format->Rshift);
                        g = static_cast<Uint8>((raw & format->Gmask) >> format->Gshift);
                        b = static_cast<Uint8>((raw & format->Bmask) >> format->Bshift);
                        a = format->Amask ? static_cast<Uint8>((raw & format->Amask) >> format->Ashift) : 255;
                    } else {
                        raw = readPixel(surface, x, y);
                        SDL_GetRGBA(raw, format, &r, &g, &b, &a);
                    }
                    // Without per-pixel blending, whatever alpha the pixel stores is replaced,
                    // even if the format has an alpha mask.
                    if (!perPixel)
                        a = surfaceAlpha;
                    // The raw value is compared before any conversion, as the key is a raw value
                    // of the source format. This follows the alpha choice so that a keyed pixel
                    // ends with alpha 0 whichever alpha applied.
                    if (keyed && raw == format->colorkey) {
                        a = 0;
                        hole[static_cast<std::size_t>(y) * w + x] = 1;
                    }
                    seenTranslucent = seenTranslucent || a != 255;
                    out[x] = (Uint32(a) << 24) | (Uint32(r) << 16) | (Uint32(g) << 8) | b;
                }
            }
            if (seenTranslucent)
                translucent = true;
        });
        // inRowBands has joined its threads by now, so the flag is final. The filling pass below
        // also depends on this, as it reads rows that belong to neighbouring bands.
        opaque = !translucent;
        if (keyed) {
            // A keyed pixel takes the average colour of its opaque
            // neighbours, so that smoothing blends no magenta in. Only
            // keyed pixels are written and only others read.
            inRowBands(h, pixels, [&](int firstRow, int endRow) {
                for (int y = firstRow; y < endRow; ++y) {
                    Uint32* out = rowOf(copy, y);
                    for (int x = 0; x < w; ++x) {
                        if (!hole[static_cast<std::size_t>(y) * w + x])
                            continue;
                        int sum[3] = {0, 0, 0};
                        int count = 0;
                        // The block of 3 x 3 pixels is cut off at the image's edges, so a corner
                        // pixel looks at three neighbours.
                        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny) {
                            const Uint32* near = rowOf(copy, ny);
                            for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                                if (hole[static_cast<std::size_t>(ny) * w + nx])
                                    continue;
                                sum[0] += (near[nx] >> 16) & 0xff;
                                sum[1] += (near[nx] >> 8) & 0xff;
                                sum[2] += near[nx] & 0xff;
                                ++count;
                            }
                        }
                        // The alpha byte stays 0, so only the hidden colour changes. Red values of
                        // 10 and 21 average to 31 / 2 = 15. Without a usable neighbour the whole
                        // pixel is 0.
                        out[x] = count ? (Uint32(sum[0] / count) << 16) | (Uint32(sum[1] / count) << 8) |
                                             Uint32(sum[2] / count)
                                       : 0;
                    }
                }
            });
        }
    }
    return copy;
}

SDL_Surface* scaleSmoothly(SDL_Surface* surface, int width, int height)
{
    if (!surface || width < 1 || height < 1 || surface->w < 1 || surface->h < 1)
        return nullptr;
    bool opaque = true;
    SDL_Surface* source = alphaCopy(surface, opaque);
    if (!source)
        return nullptr;
    // Two-pixel interpolation alone skips pixels when shrinking by 2 or
    // more: whole factors are averaged first.
    const int shrinkX = std::max(1, surface->w / width);
    // The division rounds down, so averaging never goes below the wanted size: 1000 pixels to 300
    // gives factor 3 and 333 pixels, which interpolation takes to 300. Enlarging would give 0,
    // which is raised to 1.
    const int shrinkY = std::max(1, surface->h / height);
    if (shrinkX > 1 || shrinkY > 1) {
        SDL_Surface* shrunk = shrinkSurface(source, shrinkX, shrinkY);
        // If averaging fails, the full-size copy is kept and interpolated directly, giving a
        // rougher result instead of none.
        if (shrunk) {
            SDL_FreeSurface(source);
            source = shrunk;
        }
    }
    // When the size already fits, the working copy itself is the result and must not be freed;
    // otherwise it is freed below, even if the new surface could not be made.
    SDL_Surface* scaled = source;
    if (source->w != width || source->h != height) {
        scaled = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, source->format->Rmask,
                                      source->format->Gmask, source->format->Bmask, source->format->Amask);
        if (scaled) {
            // The locks end with this block, before the source is freed.
            SurfaceLock from(source);
            SurfaceLock to(scaled);
            interpolate(source, scaled);
        }
        SDL_FreeSurface(source);
    }
    if (!scaled)
        return nullptr;
    // With blending off, SDL blits the copy without looking at its alpha channel; with it on, the
    // per-pixel alpha decides.
    if (opaque)
        SDL_SetAlpha(scaled, 0, SDL_ALPHA_OPAQUE);
    else
        SDL_SetAlpha(scaled, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    return scaled;
}

SDL_Color averageEdgeColour(SDL_Surface* surface)
{
    SDL_Color colour = {0, 0, 0, 0};
    if (!surface || surface->w < 1 || surface->h < 1)
        return colour;
    long long sum[3] = {0, 0, 0};
    long long count = 0;
    SurfaceLock lock(surface);
    auto add = [&](int x, int y) {
        Uint8 r, g, b;
        // Colours are read without regard to key or alpha, so transparent edge pixels count with
        // their stored colour.
        SDL_GetRGB(readPixel(surface, x, y), surface->format, &r, &g, &b);
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
        ++count;
    };
    for (int x = 0; x < surface->w; ++x) {
        add(x, 0);
        // A surface one row high has the same top and bottom row, which must not be counted twice.
        if (surface->h > 1)
            add(x, surface->h - 1);
    }
    // The corners were already counted with the rows, so the sides leave out the first and last
    // row. A 4 x 3 surface adds 8 + 2 = 10 pixels.
    for (int y = 1; y + 1 < surface->h; ++y) {
        add(0, y);
        if (surface->w > 1)
            add(surface->w - 1, y);
    }
    colour.r = static_cast<Uint8>(sum[0] / count);
    colour.g = static_cast<Uint8>(sum[1] / count);
    colour.b = static_cast<Uint8>(sum[2] / count);
    return colour;
}

SDL_Surface* loadSurfaceScaled(const std::string& name, int width, int height)
{
    SDL_Surface* image = loadSurface(name);
    if (!image)
        return nullptr;
    // The two divisions are safe from a zero side only for a non-empty image; the copy takes over
    // the image's key, so the image must outlive this call.
    SDL_Surface* scaled = zoomKeepingKey(image, static_cast<double>(width) / image->w,
                                         static_cast<double>(height) / image->h, SDL_RLEACCEL);
    SDL_FreeSurface(image);
    return scaled;
}

SDL_Surface* rotateSurface90(SDL_Surface* source)
{
    if (!source)
        return nullptr;
    // Width and height change places. The masks are taken from the source because the loop moves
    // raw values without converting them.
    SDL_Surface* result = createBlankSurface(source->h, source->w, source->format);
    if (!result)
        return nullptr;
    SurfaceLock sourceLock(source);
    SurfaceLock resultLock(result);
    // The top row becomes the right-hand column: in a source 3 wide and 2 high, (0, 0) lands on
    // (1, 0) and (2, 1) on (0, 2).
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < source->w; ++x)
            writePixel(result, source->h - 1 - y, x, readPixel(source, x, y));
    return result;
}

int composeBlit(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination, int x,
                int y)
{
    if (!source || !destination) {
        SDL_SetError("%s", kNullSurfaceError);
        return -1;
    }
    // Surfaces that the caller already holds locked are refused, before this function takes its
    // own locks further down.
    if (source->locked || destination->locked) {
        SDL_SetError("%s", kLockedSurfaceError);
        return -1;
    }

    int sourceX = 0;
    int sourceY = 0;
    // Plain ints let the sizes go negative while clipping, where the unsigned sizes of SDL_Rect
    // would wrap round.
    int w = source->w;
    int h = source->h;
    if (sourceRect) {
        sourceX = sourceRect->x;
        w = sourceRect->w;
        // A part that starts left of the source loses the missing columns, and the target moves
        // right by as many: x = -5 and w = 20 leave 15 columns, drawn 5 further right.
        if (sourceX < 0) {
            w += sourceX;
            x -= sourceX;
            sourceX = 0;
        }
        if (source->w - sourceX < w)
            w = source->w - sourceX;
        sourceY = sourceRect->y;
        h = sourceRect->h;
        if (sourceY < 0) {
            h += sourceY;
            y -= sourceY;
            sourceY = 0;
        }
        if (source->h - sourceY < h)
            h = source->h - sourceY;
    }

    const SDL_Rect& clip = destination->clip_rect;
    // Cutting on the left moves the source start along with the target: 100 columns drawn at -30
    // against a clip starting at 0 become 70 columns from source column 30.
    int overhang = clip.x - x;
    if (overhang > 0) {
        w -= overhang;
        x += overhang;
        sourceX += overhang;
    }
    // This uses the x and w already corrected on the left, so the order of the two cuts matters.
    overhang = x + w - clip.x - clip.w;
    if (overhang > 0)
        w -= overhang;
    overhang = clip.y - y;
    if (overhang > 0) {
        h -= overhang;
        y += overhang;
        sourceY += overhang;
    }
    overhang = y + h - clip.y - clip.h;
    if (overhang > 0)
        h -= overhang;
    // Nothing left to draw counts as success, including a source part that lies wholly outside the
    // source.
    if (w <= 0 || h <= 0)
        return 0;

    const int destinationBytes = destination->format->BytesPerPixel;
    // Other depths are left untouched, yet the caller still gets 0.
    if (destinationBytes != 2 && destinationBytes != 4)
        return 0;

    SurfaceLock sourceLock(source);
    SurfaceLock destinationLock(destination);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const Uint32 sourcePixel = readPixel(source, sourceX + column, sourceY + row);
            Uint8 sr, sg, sb, sa;
            SDL_GetRGBA(sourcePixel, source->format, &sr, &sg, &sb, &sa);
            const int as = sourceAlpha(source, sourcePixel, sa);
            Uint8 dr, dg, db, da;
            SDL_GetRGBA(readPixel(destination, x + column, y + row), destination->format, &dr, &dg,
                        &db, &da);
            Uint32 result;
            // For a destination without an alpha mask SDL_GetRGBA reports 255, so this case does
            // not arise there and the pixel is always blended.
            if (da == 0) {
                result = SDL_MapRGBA(destination->format, sr, sg, sb, static_cast<Uint8>(as));
            } else {
                auto blend = [as](int s, int d) {
                    // With alpha 128, source 200 and destination 100 this gives (25600 + 12700) >>
                    // 8 = 149. Shifting divides by 256, not 255, so even an opaque source value of
                    // 200 comes out as 199.
                    return static_cast<Uint8>((as * s + (255 - as) * d) >> 8);
                };
                // The alphas add up less their overlap and cannot exceed 255: 128 over 200 gives
                // 328 - 100 = 228.
                const int alpha = as + da - as * da / 255;
                result = SDL_MapRGBA(destination->format, blend(sr, dr), blend(sg, dg), blend(sb, db),
                                     static_cast<Uint8>(alpha));
            }
            writePixel(destination, x + column, y + row, result);
        }
    }
    return 0;
}
