#pragma once

#include "Core/Noncopyable.h"

class Display;

/// One place-mode piece: a square of the picture's place grid with its home cell
/// and its orientation. Owned by the Picture it was cut from.
class Piece : private zel::Noncopyable {
public:
    static constexpr int kOrientations = 4;

    /// The square's upright texture stays the picture's. A rotatable piece
    /// starts in a random orientation (rand() % 4) and makes each turned
    /// copy on display, which must outlive it, from the surface behind that
    /// texture the first time the copy is asked for, so only the
    /// orientations a piece is shown in are held; a piece without a display
    /// (the rules alone) or whose texture has no surface behind it cannot
    /// turn.
    Piece(Display* display, int textureId, int homeColumn, int homeRow, bool rotatable);
    /// Releases the turned copies on the display they were made on; the
    /// upright texture is the picture's.
    virtual ~Piece();

    /// A quarter turn clockwise, from 3 back to 0; nothing when not rotatable.
    void rotate();
    /// The texture of the current orientation, made when first asked for.
    int currentTexture() const;
    void draw(Display& display, int x, int y) const;

    int homeColumn() const { return homeColumn_; }
    int homeRow() const { return homeRow_; }
    /// Quarter turns clockwise from upright, 0...3.
    int rotation() const { return rotation_; }
    bool isRotatable() const { return rotatable_; }
    /// The texture turned by quarterTurns (0...3) clockwise; 0 outside that
    /// range and for the turned ones of a piece that cannot turn. A turned
    /// copy is made when first asked for.
    int texture(int quarterTurns) const;
    /// How many of the turned copies have been made so far.
    int turnedCopies() const;

private:
    /// The texture turned by quarterTurns (0...3), made when missing.
    int turnedTexture(int quarterTurns) const;

    Display* display_;
    int homeColumn_;
    int homeRow_;
    int rotation_ = 0;
    bool rotatable_;
    /// Upright first; a turned one stays 0 until it is asked for.
    mutable int textures_[kOrientations] = {};
};
