#pragma once

#include <SDL.h>

class Display;

/// A copy of the w x h area at (x, y) of the display's surface, made with
/// Display::createSurface and without colour key or alpha, so that putting
/// it back restores the area exactly. Parts outside the surface stay blank.
/// Null when there is no surface or no area; the caller frees the copy.
SDL_Surface* copyScreenArea(Display& display, int x, int y, int w, int h);

/// Copies a saved area back onto the display's surface at (x, y).
void restoreScreenArea(Display& display, SDL_Surface* copy, int x, int y);
