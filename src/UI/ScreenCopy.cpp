/*
 * Saves pixels of the display's surface and puts them back later, undoing what was drawn over them
 * in between. Areas arrive in logical coordinates and go through display.mapping() to device
 * pixels. copyScreenArea makes a surface of exactly the area's size, which the (x, y) form of
 * restoreScreenArea blits back whole; copyScreenAreaInto keeps one surface for repeated use, whose
 * top-left part the Rect form puts back. Restoring maps the position anew, so the mapping must
 * still be the one the copy was taken with.
 */
#include "UI/ScreenCopy.h"

#include "Graphics/Display.h"

#include <algorithm>
#include <climits>

namespace {

// SDL_Rect has 16-bit fields, and a bare cast would wrap: 40000 would become -25536, while clamped
// it is 32767.
Sint16 coordinate(int value)
{
    return static_cast<Sint16>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

// A negative size becomes 0 here; cast directly, -1 would turn into 65535.
Uint16 extent(int value)
{
    return static_cast<Uint16>(std::clamp(value, 0, USHRT_MAX));
}

/// A blank copy surface of w x h in the format of surface, without colour
/// key or alpha, so that putting it back restores an area exactly.
SDL_Surface* makeCopySurface(Display& display, SDL_Surface* surface, int w, int h)
{
    SDL_Surface* copy = display.createSurface(w, h, surface);
    if (!copy)
        return nullptr;
    SDL_SetColorKey(copy, 0, 0);
    SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
    return copy;
}

} // namespace

SDL_Surface* copyScreenArea(Display& display, int x, int y, int w, int h)
{
    SDL_Surface* surface = display.surface();
    if (!surface || w <= 0 || h <= 0)
        return nullptr;
    const Rect device = display.mapping().toDevice(Rect{x, y, w, h});
    if (device.w <= 0 || device.h <= 0)
        return nullptr;
    SDL_Surface* copy = makeCopySurface(display, surface, device.w, device.h);
    if (!copy)
        return nullptr;
    SDL_Rect area = {coordinate(device.x), coordinate(device.y), extent(device.w), extent(device.h)};
    SDL_BlitSurface(surface, &area, copy, nullptr);
    return copy;
}

bool copyScreenAreaInto(Display& display, const Rect& logicalArea, SDL_Surface*& reused)
{
    SDL_Surface* surface = display.surface();
    if (!surface || logicalArea.w <= 0 || logicalArea.h <= 0)
        return false;
    const Rect area = display.mapping().toDevice(logicalArea);
    if (area.w <= 0 || area.h <= 0)
        return false;
    // A 200x100 copy serves a 150x80 area, but 150x120 replaces it with a surface of just 150x120.
    // Depth and masks must match as well, or the blits would convert pixels.
    const bool fits = reused && reused->w >= area.w && reused->h >= area.h &&
                      reused->format->BitsPerPixel == surface->format->BitsPerPixel &&
                      reused->format->Rmask == surface->format->Rmask &&
                      reused->format->Gmask == surface->format->Gmask &&
                      reused->format->Bmask == surface->format->Bmask;
    if (!fits) {
        if (reused)
            SDL_FreeSurface(reused);
        // On failure this leaves reused null instead of pointing at the freed surface.
        reused = makeCopySurface(display, surface, area.w, area.h);
        if (!reused)
            return false;
    }
    SDL_Rect from = {coordinate(area.x), coordinate(area.y), extent(area.w), extent(area.h)};
    SDL_Rect to = {0, 0, 0, 0};
    SDL_BlitSurface(surface, &from, reused, &to);
    return true;
}

void restoreScreenArea(Display& display, SDL_Surface* copy, const Rect& logicalArea)
{
    SDL_Surface* surface = display.surface();
    if (!surface || !copy)
        return;
    const Rect area = display.mapping().toDevice(logicalArea);
    // The copy may be larger than the area; what lies beyond it belongs to earlier uses.
    SDL_Rect from = {0, 0, extent(area.w), extent(area.h)};
    SDL_Rect at = {coordinate(area.x), coordinate(area.y), 0, 0};
    SDL_BlitSurface(copy, &from, surface, &at);
}

void restoreScreenArea(Display& display, SDL_Surface* copy, int x, int y)
{
    SDL_Surface* surface = display.surface();
    if (!surface || !copy)
        return;
    SDL_Rect at = {coordinate(display.mapping().deviceX(x)), coordinate(display.mapping().deviceY(y)), 0, 0};
    SDL_BlitSurface(copy, nullptr, surface, &at);
}
