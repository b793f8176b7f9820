#pragma once

#include <SDL.h>

#include <string>

/// The transparent colour of the whole engine: every image loaded by name
/// and every blank surface has it as its colour key.
const Uint8 kTransparentRed = 240;
const Uint8 kTransparentGreen = 0;
const Uint8 kTransparentBlue = 240;

/// Gives surface the magenta colour key, RLE-accelerated.
void setTransparentKey(SDL_Surface* surface);

/// The raw pixel value at (x, y) for 1 to 4 bytes per pixel. The surface
/// must be locked when SDL requires it and the position must lie inside.
Uint32 readPixel(const SDL_Surface* surface, int x, int y);
/// Stores a raw pixel value at (x, y); same contract as readPixel.
void writePixel(SDL_Surface* surface, int x, int y, Uint32 value);

/// A blank 32-bit software surface with the colour masks of format (SDL's
/// default masks when null or without masks), keyed with magenta. Null,
/// with an Error line, when SDL cannot make it.
SDL_Surface* createBlankSurface(int width, int height, const SDL_PixelFormat* format);

/// Decodes the named resource through the image gate (PNG, JPEG or BMP
/// within its limits) and keys it with magenta. Null when the resource is
/// missing or the gate refuses it; a refusal writes an Error line. The
/// caller frees the surface.
SDL_Surface* loadSurface(const std::string& name);

/// zoomSurface with each factor adjusted so that the side it produces lies
/// within 1 and ImageGate::kMaxSide pixels, 16383 for the width, the widest
/// 32-bit surface SDL makes (SDL_gfx rounds a side to the nearest pixel). Null, with an Error line, for a null source or a source
/// side beyond that limit; null when SDL_gfx cannot scale.
SDL_Surface* zoomWithinLimits(SDL_Surface* surface, double zoomX, double zoomY, int smoothing);
/// The size zoomWithinLimits gives a surface of width x height.
void zoomedSize(int width, int height, double zoomX, double zoomY, int& zoomedWidth, int& zoomedHeight);

/// A copy of surface scaled by zoomX and zoomY without smoothing (within the
/// limits of zoomWithinLimits). Unlike a
/// bare zoomSurface it keeps the source's colour key (with keyFlags), so
/// magenta stays transparent. Null when SDL_gfx cannot scale.
SDL_Surface* zoomKeepingKey(SDL_Surface* surface, double zoomX, double zoomY, Uint32 keyFlags);

/// surface as a 32-bit ARGB surface (masks 0x00ff0000, 0x0000ff00,
/// 0x000000ff, 0xff000000) with its transparency in the alpha channel: the
/// per-pixel alpha of an SDL_SRCALPHA source with an alpha mask, else the
/// surface alpha; colour-keyed pixels get alpha 0 and the average colour of
/// their non-keyed neighbours (black without any). opaque tells whether
/// every pixel came out fully opaque. Null for a null or empty source or
/// when SDL cannot make the surface.
SDL_Surface* alphaCopy(SDL_Surface* surface, bool& opaque);

/// A copy of surface scaled smoothly to exactly width x height: colour-keyed
/// and translucent pixels become a per-pixel alpha (keyed pixels take the
/// colour of their opaque neighbours, so no magenta fringe blends in), a
/// source of integer factors above 2 is first averaged down by whole
/// factors, and an opaque source gives an opaque copy. Each channel is
/// interpolated bilinearly with the corners of the copy on the corners of
/// the source; large surfaces are scaled in row bands on a few threads.
/// Null for a null source, a size below 1 x 1 or when SDL cannot make the
/// surfaces.
SDL_Surface* scaleSmoothly(SDL_Surface* surface, int width, int height);

/// The average colour of the outermost rows and columns of surface.
SDL_Color averageEdgeColour(SDL_Surface* surface);

/// loadSurface, then scaled without smoothing to width x height. Null when
/// loading fails.
SDL_Surface* loadSurfaceScaled(const std::string& name, int width, int height);

/// A new surface turned a quarter turn clockwise: the source pixel (x, y)
/// lands on (source height - 1 - y, x). The result is a blank surface of
/// the current display in the source's colour masks, filled with the raw
/// source values. Null for a null source or when no surface can be made.
SDL_Surface* rotateSurface90(SDL_Surface* source);

/// Copies source (or sourceRect of it, when given) onto destination at
/// (x, y) with the clipping of SDL_UpperBlit, but composing alpha so that
/// images can be layered into an RGBA surface:
/// - the source alpha is per pixel for an SDL_SRCALPHA source with an alpha
///   mask, else 0 on colour-keyed pixels and the surface alpha elsewhere;
/// - onto a fully transparent destination pixel the source pixel is copied
///   with that alpha;
/// - otherwise colours blend as (As*S + (255-As)*D) >> 8 and the alpha
///   becomes As + Ad - As*Ad/255.
/// Only destinations of 2 or 4 bytes per pixel are written. Returns 0, or
/// -1 with SDL's error text set for null or locked surfaces.
int composeBlit(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination, int x,
                int y);
