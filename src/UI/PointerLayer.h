#pragma once

#include "Graphics/Rect.h"

class DamageList;
class Display;

/// The software pointer drawn over a frame: the cursor or the image the
/// pointer carries. It is drawn from its texture into every damaged
/// rectangle it overlaps, as the top layer of the frame, so the buffer
/// always holds it where the screen shows it and nothing is copied.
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

    /// image differs from what the screen shows at the pointer now.
    bool changed(const Image& image) const { return image != shown_; }
    /// The screen no longer shows the pointer presented last (it was
    /// cleared): the next frame draws and presents it again.
    void forget();

    /// When image differs from the one shown, adds the area it leaves and
    /// the area it covers to damage.
    void addDamage(const Image& image, DamageList& damage) const;
    /// Draws image, clipped to the display's clip rectangle, when it
    /// overlaps area.
    static void drawWithin(Display& display, const Image& image, const Rect& area);
    /// Notes image as what the screen shows.
    void presented(const Image& image) { shown_ = image; }

private:
    /// The image as last presented.
    Image shown_;
};
