/*
 * Builds a byte-per-pixel hit mask from a surface in the constructor, after which lookups are
 * answered from that copy without touching the surface again.
 */
#include "Graphics/Mask.h"

#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"

namespace {

const Uint8 kSolid = 0xFF;

} // namespace

Mask::Mask(SDL_Surface* surface)
{
    // A null surface leaves the size at 0 x 0, so every lookup counts as outside.
    if (!surface)
        return;
    width = surface->w;
    height = surface->h;
    bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (surface->format->BytesPerPixel != 4)
        return;
    SurfaceLock lock(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (readPixel(surface, x, y) >> 24)
                bytes[static_cast<std::size_t>(y) * width + x] = kSolid;
}

Uint8 Mask::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return bytes[static_cast<std::size_t>(y) * width + x];
}
