#include "UI/ScreenCopy.h"

#include "Graphics/Display.h"

#include <algorithm>
#include <climits>

namespace {

Sint16 coordinate(int value)
{
    return static_cast<Sint16>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

Uint16 extent(int value)
{
    return static_cast<Uint16>(std::clamp(value, 0, USHRT_MAX));
}

} // namespace

SDL_Surface* copyScreenArea(Display& display, int x, int y, int w, int h)
{
    SDL_Surface* surface = display.surface();
    if (!surface || w <= 0 || h <= 0)
        return nullptr;
    SDL_Surface* copy = display.createSurface(w, h, surface);
    if (!copy)
        return nullptr;
    SDL_SetColorKey(copy, 0, 0);
    SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
    SDL_Rect area = {coordinate(x), coordinate(y), extent(w), extent(h)};
    SDL_BlitSurface(surface, &area, copy, nullptr);
    return copy;
}

void restoreScreenArea(Display& display, SDL_Surface* copy, int x, int y)
{
    SDL_Surface* surface = display.surface();
    if (!surface || !copy)
        return;
    SDL_Rect at = {coordinate(x), coordinate(y), 0, 0};
    SDL_BlitSurface(copy, nullptr, surface, &at);
}
