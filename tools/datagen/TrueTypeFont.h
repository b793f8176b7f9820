#pragma once

#include "Image.h"

#include "Core/Noncopyable.h"

#include <string>

typedef struct _TTF_Font TTF_Font;

/// One TrueType face at one size, rendered antialiased through SDL_ttf.
class TrueTypeFont : zel::Noncopyable {
public:
    /// outline > 0 renders the glyphs' outline of that many pixels instead
    /// of their fill. A face that cannot be opened leaves isOpen false.
    TrueTypeFont(const std::string& path, int pointSize, bool bold = false, int outline = 0);
    ~TrueTypeFont();

    bool isOpen() const { return font_ != nullptr; }
    const std::string& path() const { return path_; }
    /// Line height in pixels.
    int height() const;
    int ascent() const;
    int textWidth(const std::string& text) const;
    /// Whether the face has a glyph of its own for the code point.
    bool hasGlyph(char32_t codePoint) const;

    /// The text as coverage in colour: every pixel has colour's RGB and an
    /// alpha of colour.a scaled by the glyphs' coverage. Empty when closed or
    /// for empty text.
    Image render(const std::string& text, Colour colour) const;

private:
    std::string path_;
    TTF_Font* font_ = nullptr;
};

/// Draws text over the picture with its top-left corner at (x, y); a shadow
/// colour with alpha above 0 is drawn first, offset by shadowOffset pixels
/// right and down. Returns the width of the drawn text.
int drawText(Image& image, const TrueTypeFont& font, const std::string& text, int x, int y, Colour colour,
             Colour shadow = Colour{0, 0, 0, 0}, int shadowOffset = 1);
/// Draws text centred horizontally on centreX.
void drawTextCentred(Image& image, const TrueTypeFont& font, const std::string& text, int centreX, int y,
                     Colour colour, Colour shadow = Colour{0, 0, 0, 0}, int shadowOffset = 1);
/// Draws text word-wrapped to width, one font height per line; returns the y
/// below the last line.
int drawWrappedText(Image& image, const TrueTypeFont& font, const std::string& text, int x, int y, int width,
                    Colour colour, Colour shadow = Colour{0, 0, 0, 0});
