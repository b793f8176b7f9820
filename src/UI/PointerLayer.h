#pragma once

#include "Graphics/Rect.h"

#include <SDL.h>

class DamageList;
class Display;

/// The software pointer drawn over a frame: the cursor or the image the
/// pointer carries. It is drawn into the buffer only for the present and
/// taken out again right after, so that the next partial repaint leaves no
/// trail; the screen under it is kept in one surface, reused from frame to
/// frame.
class PointerLayer {
public:
    /// What the pointer shows: a texture and where it covers the screen; no
    /// texture (0) when nothing is shown. The pointer's exact device pixel
    /// may lie inside a logical one: the image is then drawn shifted by
    /// (shiftX, shiftY) device pixels, less than one logical unit, and
    /// covers one more logical column and row (covered).
    struct Image {
        int texture = 0;
        Rect area;
        int shiftX = 0;
        int shiftY = 0;
        Rect covered() const;
        bool operator==(const Image& other) const;
        bool operator!=(const Image& other) const { return !(*this == other); }
    };

    PointerLayer() = default;
    /// Frees the copy of the screen under the pointer.
    ~PointerLayer();

    PointerLayer(const PointerLayer&) = delete;
    PointerLayer& operator=(const PointerLayer&) = delete;

    /// image differs from what the screen shows at the pointer now.
    bool changed(const Image& image) const { return image != shown_; }
    /// The screen no longer shows the pointer presented last (it was
    /// cleared): the next frame draws and presents it again.
    void forget();

    /// Draws image where it moved or where damage covers it (elsewhere the
    /// screen still shows it from an earlier frame) and adds its area, and
    /// the area it left, to damage. On a display that keeps its frame the
    /// screen under it is copied first, for takeOut.
    void drawOver(Display& display, const Image& image, DamageList& damage);
    /// After the present: puts the screen under the drawn image back into
    /// the buffer and notes image as shown.
    void takeOut(Display& display, const Image& image);

private:
    /// The image as last presented.
    Image shown_;
    SDL_Surface* background_ = nullptr;
    /// drawOver copied the screen under the image into background_.
    bool saved_ = false;
};
