#pragma once

#include "Core/Noncopyable.h"

#include <SDL.h>

class Display;
class Sector;

/// One swap-mode piece: a rectangle of the picture with the sector it was
/// cut for and its orientation. It owns its textures; the swap board's
/// sectors own the pieces (each deletes the piece it holds last).
class SwapPiece : private zel::Noncopyable {
public:
    static constexpr int kOrientations = 4;

    /// Makes the upright texture on display, which must outlive the piece,
    /// from surface, which stays the caller's. A rotatable piece starts in a
    /// random orientation (rand() % 4) and makes each quarter-turned copy the
    /// first time it is asked for, from the pixels the display keeps behind
    /// the upright texture (all three at once, now, on a display that keeps
    /// none). Without a display (the rules alone) it has no textures and
    /// starts upright; it still turns. The textures are made at density,
    /// surface's pixels per board pixel.
    SwapPiece(Display* display, Sector* homeSector, SDL_Surface* surface, bool rotatable, double density = 1.0);
    /// Releases every texture it made, on the display it made them on.
    ~SwapPiece();

    /// A quarter turn clockwise, from 3 back to 0; nothing when not rotatable.
    void rotate();
    /// The texture of the current orientation, made when first asked for.
    int currentTexture() const { return turnedTexture(rotation_); }
    /// The texture turned by quarterTurns (0...3) clockwise; 0 outside that
    /// range and for the turned ones of a piece that cannot turn.
    int texture(int quarterTurns) const;
    /// How many of the turned copies have been made so far.
    int turnedCopies() const;

    bool isRotatable() const { return rotatable_; }
    /// Quarter turns clockwise from upright, 0...3.
    int rotation() const { return rotation_; }
    /// The index of the sector it was cut for.
    int homeIndex() const { return homeIndex_; }
    void setHomeIndex(int index) { homeIndex_ = index; }
    /// The sector it was cut for; not owned.
    Sector* homeSector() const { return homeSector_; }

private:
    /// The texture turned by quarterTurns (0...3), made when missing.
    int turnedTexture(int quarterTurns) const;
    /// A texture of upright turned by quarterTurns at density; 0 on failure.
    int makeTurned(SDL_Surface* upright, int quarterTurns, double density) const;

    Display* display_;
    bool rotatable_;
    int rotation_ = 0;
    int homeIndex_ = 0;
    /// Upright first; a turned one stays 0 until it is asked for.
    mutable int textures_[kOrientations] = {};
    Sector* homeSector_;
};
