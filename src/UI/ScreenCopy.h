#pragma once

#include "Graphics/Rect.h"

#include <SDL.h>

class Display;

// Areas and positions are in the logical plane; the copies hold the device
// pixels the display shows there.

/// A copy of the w x h area at (x, y) of the display's surface, made with
/// Display::createSurface and without colour key or alpha, so that putting
/// it back restores the area exactly. Parts outside the surface stay blank.
/// Null when there is no surface or no area; the caller frees the copy.
SDL_Surface* copyScreenArea(Display& display, int x, int y, int w, int h);

/// Copies a saved area back onto the display's surface at (x, y).
void restoreScreenArea(Display& display, SDL_Surface* copy, int x, int y);

/// Copies the area of the display's surface into reused, which is made
/// (or made again, larger) only when it cannot hold the area. False, and
/// nothing copied, when there is no surface, no area or no copy.
bool copyScreenAreaInto(Display& display, const Rect& area, SDL_Surface*& reused);

/// Copies the top-left area.w x area.h of a saved copy back onto the
/// display's surface at (area.x, area.y).
void restoreScreenArea(Display& display, SDL_Surface* copy, const Rect& area);
