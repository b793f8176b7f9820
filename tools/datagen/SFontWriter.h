#pragma once

#include "Image.h"
#include "TrueTypeFont.h"

#include <string>
#include <vector>

/// Marker pixels of the font strip's top row: pure magenta.
extern const Colour kSFontMarker;
/// The value of every background pixel, also found at the bottom-left corner,
/// which is where a reader takes the transparent colour from.
extern const Colour kSFontTransparent;

const int kSFontFirstCharacter = 33;
const int kSFontLastCharacter = 126;
/// The widest a band of a font image may be at its largest factor, within
/// what the game reads (images of at most 16384 pixels a side).
const int kSFontMaxBandWidth = 16000;
/// Font images are made at the factors 1 to this.
const int kSFontLargestFactor = 4;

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

/// The characters the game's fonts carry after 33 to 126: Latin-1, Latin
/// Extended-A, Greek, Cyrillic, typographic punctuation and the
/// replacement character, in code point order.
std::u32string sfontExtraCharacters();

/// One font made at the factors 1 to kSFontLargestFactor.
struct SFontSet {
    /// images[f - 1] is the image of factor f; empty when the face cannot
    /// be opened.
    std::vector<Image> images;
    /// The characters of the glyphs in order, UTF-8, one line per band.
    std::string characterList;
};

/// Renders 33 to 126 and then every character of extra that the face has
/// into bands of glyphs stacked from the top. The first band of the factor-1
/// image starts with exactly the glyphs makeSFont makes, and every band is
/// as high as makeSFont's strip; ink of the further characters that reaches
/// past the ink of 33 to 126 may use the marker row and the spacing row and
/// is cut beyond them. A band ends where the next glyph would make it wider
/// than kSFontMaxBandWidth at the largest factor; row 0 of a band is marker
/// after its last glyph.
///
/// The factor-f image renders the face at f times the point size (and the
/// style's offsets and spacing at f times theirs) into cells of exactly f
/// times the factor-1 cell's width and height, baselines matched, with one
/// marker column between glyphs as at factor 1.
SFontSet makeSFontSet(const std::string& facePath, int pointSize, const SFontStyle& style,
                      const std::u32string& extra);

/// Where the game looks for the character list of a font image: the image's
/// name with ".chars" for its extension.
std::string sfontCharacterListName(const std::string& imageName);

/// The UTF-8 bytes of a code point.
std::string utf8Of(char32_t codePoint);
