#pragma once

#include <SDL.h>

/// Holds a surface locked for direct pixel access while in scope, when SDL
/// requires a lock for it (hardware and RLE-encoded surfaces).
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface)
        : surface_(surface && SDL_MUSTLOCK(surface) ? surface : nullptr)
    {
        if (surface_ && SDL_LockSurface(surface_) != 0)
            surface_ = nullptr;
    }
    ~SurfaceLock()
    {
        if (surface_)
            SDL_UnlockSurface(surface_);
    }

    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

private:
    SDL_Surface* surface_;
};
