#pragma once

#include <SDL.h>

#include <vector>

/// The hit mask of one skin frame: one byte per pixel, row after row, 0xFF
/// where the pixel's alpha is not 0 and 0 where it is.
class Mask {
public:
    /// Reads surface as 32-bit pixels with the alpha in the high byte (the
    /// layout of decoded images with an alpha channel). A surface of fewer
    /// bytes per pixel has no high byte and gives an all-zero mask.
    explicit Mask(SDL_Surface* surface);

    /// 0xFF or 0 for (x, y); 0 outside the mask.
    Uint8 at(int x, int y) const;

    int width = 0;
    int height = 0;
    std::vector<Uint8> bytes;
};
