#pragma once

#include <SDL.h>

#include <string>
#include <vector>

class Display;

/// One glyph of a font image: columns x to x + width - 1 of every row.
/// texture is the glyph's own display texture on the OpenGL display, else 0.
struct Glyph {
    int texture = 0;
    int x = 0;
    int width = 0;
};

/// A bitmap font in the SFont image format. Row 0 of the image marks glyph
/// boundaries with pure magenta (255, 0, 255); the runs of other pixels are
/// the glyphs for characters 33, 34, ... in order. The space advances by
/// the width of glyph 0. The bottom-left pixel is the transparent colour.
///
/// Characters without a glyph (control characters, and codes past the glyph
/// list) are skipped: they measure 0 and draw nothing.
///
/// The virtual operations are declared in their fixed slot order; new ones
/// go after them.
class Font {
public:
    /// Loads and cuts the font image for display (on an OpenGL display each
    /// glyph becomes a texture; null makes none and draws nowhere by
    /// default); a missing or unreadable image writes an Error line and
    /// leaves the font not loaded.
    explicit Font(const std::string& name, Display* display = nullptr);

    /// Width of count characters of text from index first; the part of
    /// that range outside the text counts nothing. -1 when not loaded.
    virtual int textWidth(const std::string& text, int first, int count) const;
    virtual int textWidth(const std::string& text) const;
    /// -1 when not loaded.
    virtual int getHeight() const;
    /// Draws on the display the font was made for; see the overload below.
    virtual int drawText(const std::string& text, int x, int y) const;
    /// Draws text with the first character's top-left at (x, y), or centred
    /// on (x, y). Returns the pen x after the last character, -1 when not
    /// loaded. Costs one rectangle copy per drawn character.
    virtual int drawText(Display* display, const std::string& text, int x, int y,
                         bool centred) const;
    /// Frees the image and releases the glyph textures.
    virtual ~Font();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool isLoaded() const { return loaded_; }
    /// Decoded bytes held, as the asset cache counts them.
    int byteSize() const { return byteSize_; }
    const std::vector<int>& glyphStarts() const { return glyphStarts_; }
    const std::vector<Glyph>& glyphs() const { return glyphs_; }
    SDL_Surface* image() const { return image_; }

private:
    void cutGlyphs();
    void makeGlyphTextures(Display& display, Uint32 transparent);
    /// The glyph drawn for c, or null when c draws nothing.
    const Glyph* glyphFor(unsigned char c) const;
    /// How far c moves the pen.
    int advance(unsigned char c) const;

    std::string name_;
    /// Not owned; may be null.
    Display* display_ = nullptr;
    int byteSize_ = 0;
    bool loaded_ = false;
    SDL_Surface* image_ = nullptr;
    int height_ = 0;
    std::vector<int> glyphStarts_;
    std::vector<Glyph> glyphs_;
};
