#pragma once

#include "Image.h"
#include "TrueTypeFont.h"

/// Marker pixels of the font strip's top row: pure magenta.
extern const Colour kSFontMarker;
/// The value of every background pixel, also found at the bottom-left corner,
/// which is where a reader takes the transparent colour from.
extern const Colour kSFontTransparent;

const int kSFontFirstCharacter = 33;
const int kSFontLastCharacter = 126;

struct SFontStyle {
    Colour colour{255, 255, 255, 255};
    /// Alpha 0 means no shadow.
    Colour shadow{0, 0, 0, 0};
    int shadowOffset = 1;
    /// Draws the shadow all around each glyph (a halo) instead of below right.
    bool halo = false;
    /// Transparent columns added right of each glyph.
    int letterSpacing = 0;
};

/// Renders the characters 33 to 126 of face into one strip: row 0 is the
/// marker row, with a marker pixel in column 0, between every two glyphs and
/// in the last column; every other pixel of row 0 and of the marker columns
/// is kSFontTransparent. Each glyph is as wide as its rendered advance plus
/// the letter spacing (and the shadow offset for a halo); the strip is as high as the ink of all glyphs
/// plus the marker row and one spacing row at the bottom. Glyph pixels never
/// take the transparent value or the marker colour.
Image makeSFont(const TrueTypeFont& face, const SFontStyle& style);
