#pragma once

#include <SDL.h>

#include "Graphics/ScaleVariants.h"

#include <array>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class Display;

/// One glyph of a font image: columns x to x + width - 1 of the rows of its
/// band, which starts at row y. texture is the glyph's display texture, 0
/// until the font first draws the glyph at that factor.
struct Glyph {
    int texture = 0;
    int x = 0;
    int y = 0;
    int width = 0;
};

/// A bitmap font in the SFont image format, drawn from UTF-8 text.
///
/// The image is one or more bands of equal height stacked from the top.
/// Row 0 of each band marks glyph boundaries with pure magenta
/// (255, 0, 255); the runs of other pixels are the band's glyphs, each
/// spanning all rows of the band. The bottom-left pixel is the transparent
/// colour.
///
/// Which character each glyph stands for is read from the character list
/// beside the image (characterListName): UTF-8 text with one line per band,
/// the characters of the band's glyphs in order. An image without a list is
/// one band whose glyphs stand for the code points 33, 34, ... in order (the
/// classic SFont image of 33 to 126).
///
/// The space and the no-break space advance by the width of the first
/// glyph and draw nothing; control characters measure 0 and draw nothing.
/// Any other character without a glyph is drawn as an outlined box as wide
/// as a typical glyph, with one Warning naming its code point the first
/// time this font meets it. Invalid UTF-8 reads as the replacement
/// character (FontText.h).
///
/// Sharper images of the same font may lie beside the image under
/// zel::scaleVariantName (factors 2 to 4): every glyph cell exactly factor
/// times the factor-1 cell in both directions, the same bands and glyph
/// order. On a display of scale s the font draws the glyphs of the variant
/// zel::scaleVariantFactor(s) as textures of that density, so the text keeps
/// the factor-1 metrics everywhere; without that variant it draws its
/// factor-1 glyphs. Every glyph is drawn as a display texture, made the
/// first time the glyph is drawn at its factor and kept until the font goes
/// or draws on another display. The factor-1 image is kept; a sharper
/// variant's image is decoded only while glyph textures are made from it (it
/// is read again for glyphs first drawn later, together with every missing
/// glyph of the characters 33 to 126), since held whole it would cost as
/// much as all its glyphs.
///
/// The virtual operations are declared in their fixed slot order; new ones
/// go after them.
class Font {
public:
    /// Loads and cuts the font image for display (null: the first display
    /// drawn on); a missing or unreadable image writes an Error line and
    /// leaves the font not loaded. The display must outlive the font.
    explicit Font(const std::string& name, Display* display = nullptr);

    /// Width of the characters in bytes first to first + count - 1 of text;
    /// the part of that range outside the text counts nothing, and a range
    /// that cuts a character reads the cut bytes as invalid. -1 when not
    /// loaded.
    virtual int textWidth(const std::string& text, int first, int count) const;
    virtual int textWidth(const std::string& text) const;
    /// Height of a band. -1 when not loaded.
    virtual int getHeight() const;
    /// Draws on the display the font was made for; see the overload below.
    virtual int drawText(const std::string& text, int x, int y) const;
    /// Draws text with the first character's top-left at (x, y), or centred
    /// on (x, y). Returns the pen x after the last character, -1 when not
    /// loaded. Costs one texture draw per drawn character.
    virtual int drawText(Display* display, const std::string& text, int x, int y,
                         bool centred) const;
    /// Frees the images and releases the glyph textures.
    virtual ~Font();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool isLoaded() const { return loaded_; }
    /// Decoded bytes of the factor-1 image, as the asset cache counts them.
    int byteSize() const { return byteSize_; }
    /// Start column of every glyph cut from the image, in order.
    const std::vector<int>& glyphStarts() const { return glyphStarts_; }
    /// The factor-1 glyphs, in order.
    const std::vector<Glyph>& glyphs() const { return variants_[0].glyphs; }
    /// The glyphs of a factor's image; empty for a factor the font has not
    /// loaded.
    const std::vector<Glyph>& glyphs(int factor) const;
    /// The factor-1 image.
    SDL_Surface* image() const { return variants_[0].image; }
    /// The characters the glyphs stand for, in glyph order.
    const std::u32string& characters() const { return characters_; }
    /// Whether c has a glyph of its own.
    bool hasGlyph(char32_t c) const { return glyphIndex(c) >= 0; }
    /// How many glyphs of a factor have a texture now.
    int textureCount(int factor) const;
    /// Whether the image of a factor is held decoded.
    bool holdsImage(int factor) const;
    /// The factor whose glyphs the font draws on display; 1 when the
    /// variant for its scale is missing or does not fit.
    int drawingFactor(const Display& display) const;

    /// Where the character list of a font image lies: the image's name with
    /// its extension replaced by ".chars" ("fonts\\Expo.png" ->
    /// "fonts\\Expo.chars").
    static std::string characterListName(const std::string& imageName);

private:
    /// The glyphs of one factor's image.
    struct Variant {
        bool tried = false;
        bool usable = false;
        SDL_Surface* image = nullptr;
        /// The image's size when its glyphs were cut.
        int width = 0;
        int height = 0;
        std::string name;
        std::vector<Glyph> glyphs;
    };

    void readCharacterList();
    /// Cuts the glyphs of one band of image (the classic SFont rules).
    static void cutBand(SDL_Surface* image, int top, std::vector<Glyph>& glyphs);
    void cutGlyphs();
    void findBoxLook();
    /// Loads and checks the variant of factor; false when it cannot be used.
    bool loadVariant(int factor) const;
    /// Makes on display the missing textures of the variant's glyphs for
    /// the characters of text (and, when a sharper variant's image is decoded
    /// for it, those of 33 to 126); false when the image is needed but can
    /// no longer be read.
    bool makeTextures(int factor, Display& display, const std::string& text) const;
    /// Decodes a sharper variant's image again; false, with a Warning, when
    /// it is gone or no longer the size its glyphs were cut from.
    bool readVariantAgain(int factor) const;
    void releaseTextures() const;
    /// The glyph index for c, -1 without one.
    int glyphIndex(char32_t c) const;
    /// How far c moves the pen.
    int advance(char32_t c) const;
    void drawBox(Display& display, int x, int y) const;
    void warnMissing(char32_t c) const;

    std::string name_;
    /// Not owned; may be null until the first draw.
    mutable Display* display_ = nullptr;
    int byteSize_ = 0;
    bool loaded_ = false;
    int bands_ = 1;
    int height_ = 0;
    bool listed_ = false;
    std::u32string characters_;
    /// The characters of each band as listed, while the glyphs are cut.
    std::vector<std::u32string> bandCharacters_;
    /// Glyphs per band.
    std::vector<std::size_t> bandSizes_;
    std::unordered_map<char32_t, int> glyphByCharacter_;
    std::vector<int> glyphStarts_;
    int boxWidth_ = 0;
    SDL_Color boxColour_ = {255, 255, 255, 0};
    mutable std::array<Variant, zel::kLargestScaleVariant> variants_;
    mutable std::set<char32_t> warned_;
};
