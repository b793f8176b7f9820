#include "Graphics/SurfaceUtilities.h"

#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceLock.h"

#include <SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kSurfaceFailedMessage = "Failed to created SDL_Surface";
// SDL_gfx scales into 32-bit surfaces, whose rows SDL measures with a 16-bit
// pitch: 16383 pixels is the widest such surface.
const int kMaxScaledWidth = 16383;
const char* const kZoomRefusedMessage = "An image outside the size limits cannot be scaled";
const char* const kNullSurfaceError = "SDL_UpperBlit: passed a NULL surface";
const char* const kLockedSurfaceError = "Surfaces must not be locked during blit";

Uint8 sourceAlpha(const SDL_Surface* source, Uint32 pixel, Uint8 pixelAlpha)
{
    if ((source->flags & SDL_SRCALPHA) && source->format->Amask)
        return pixelAlpha;
    if ((source->flags & SDL_SRCCOLORKEY) && pixel == source->format->colorkey)
        return 0;
    return source->format->alpha;
}

} // namespace

void setTransparentKey(SDL_Surface* surface)
{
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL,
                    SDL_MapRGB(surface->format, kTransparentRed, kTransparentGreen, kTransparentBlue));
}

Uint32 readPixel(const SDL_Surface* surface, int x, int y)
{
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
    case 1:
        return *at;
    case 2: {
        Uint16 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return Uint32(at[0]) << 16 | Uint32(at[1]) << 8 | at[2];
#else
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
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32,
                                                format ? format->Rmask : 0, format ? format->Gmask : 0,
                                                format ? format->Bmask : 0, format ? format->Amask : 0);
    if (!surface) {
        maintLog(Error, "%s", kSurfaceFailedMessage);
        return nullptr;
    }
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
    if (!surface || surface->w < 1 || surface->h < 1 || surface->w > ImageGate::kMaxSide ||
        surface->h > ImageGate::kMaxSide) {
        maintLog(Error, "%s", kZoomRefusedMessage);
        return nullptr;
    }
    int width = 0;
    int height = 0;
    zoomedSize(surface->w, surface->h, zoomX, zoomY, width, height);
    return zoomSurface(surface, static_cast<double>(width) / surface->w,
                       static_cast<double>(height) / surface->h, smoothing);
}

SDL_Surface* zoomKeepingKey(SDL_Surface* surface, double zoomX, double zoomY, Uint32 keyFlags)
{
    SDL_Surface* scaled = zoomWithinLimits(surface, zoomX, zoomY, SMOOTHING_OFF);
    if (scaled && (surface->flags & SDL_SRCCOLORKEY) && !(scaled->flags & SDL_SRCCOLORKEY)) {
        Uint8 r, g, b;
        SDL_GetRGB(surface->format->colorkey, surface->format, &r, &g, &b);
        SDL_SetColorKey(scaled, SDL_SRCCOLORKEY | keyFlags, SDL_MapRGB(scaled->format, r, g, b));
    }
    return scaled;
}

SDL_Surface* loadSurfaceScaled(const std::string& name, int width, int height)
{
    SDL_Surface* image = loadSurface(name);
    if (!image)
        return nullptr;
    SDL_Surface* scaled = zoomKeepingKey(image, static_cast<double>(width) / image->w,
                                         static_cast<double>(height) / image->h, SDL_RLEACCEL);
    SDL_FreeSurface(image);
    return scaled;
}

SDL_Surface* rotateSurface90(SDL_Surface* source)
{
    if (!source)
        return nullptr;
    SDL_Surface* result = createBlankSurface(source->h, source->w, source->format);
    if (!result)
        return nullptr;
    SurfaceLock sourceLock(source);
    SurfaceLock resultLock(result);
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
    if (source->locked || destination->locked) {
        SDL_SetError("%s", kLockedSurfaceError);
        return -1;
    }

    int sourceX = 0;
    int sourceY = 0;
    int w = source->w;
    int h = source->h;
    if (sourceRect) {
        sourceX = sourceRect->x;
        w = sourceRect->w;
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
    int overhang = clip.x - x;
    if (overhang > 0) {
        w -= overhang;
        x += overhang;
        sourceX += overhang;
    }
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
    if (w <= 0 || h <= 0)
        return 0;

    const int destinationBytes = destination->format->BytesPerPixel;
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
            if (da == 0) {
                result = SDL_MapRGBA(destination->format, sr, sg, sb, static_cast<Uint8>(as));
            } else {
                auto blend = [as](int s, int d) {
                    return static_cast<Uint8>((as * s + (255 - as) * d) >> 8);
                };
                const int alpha = as + da - as * da / 255;
                result = SDL_MapRGBA(destination->format, blend(sr, dr), blend(sg, dg), blend(sb, db),
                                     static_cast<Uint8>(alpha));
            }
            writePixel(destination, x + column, y + row, result);
        }
    }
    return 0;
}
