/*
 * Wraps an SDL_ttf face so that text can be measured, rendered to an Image and drawn onto another
 * picture. The constructor and destructor count faces in openFaces, which decides when the library
 * starts and stops. drawText asks render for a coverage picture in the wanted colour and blends
 * it; centring and wrapping measure with textWidth first and then go through drawText. A face that
 * failed to open keeps font_ null, and measuring and rendering then give 0, false or an empty
 * Image.
 */
#include "TrueTypeFont.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <sstream>
#include <vector>

namespace {

// SDL_ttf is started with the first open face and stopped with the last.
int openFaces = 0;

// Each true result must be paired with one stopLibrary call. A failed TTF_Init leaves the count at
// 0, so the next face tries again.
bool startLibrary()
{
    if (openFaces == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "SDL_ttf: %s\n", TTF_GetError());
        return false;
    }
    ++openFaces;
    return true;
}

void stopLibrary()
{
    if (--openFaces == 0)
        TTF_Quit();
}

} // namespace

TrueTypeFont::TrueTypeFont(const std::string& path, int pointSize, bool bold, int outline) : path_(path)
{
    if (!startLibrary())
        return;
    font_ = TTF_OpenFont(path.c_str(), pointSize);
    if (!font_) {
        std::fprintf(stderr, "cannot open font %s: %s\n", path.c_str(), TTF_GetError());
        // The count is given back here because the destructor returns early while font_ is null.
        stopLibrary();
        return;
    }
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    if (bold)
        TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
    if (outline > 0)
        TTF_SetFontOutline(font_, outline);
}

TrueTypeFont::~TrueTypeFont()
{
    if (!font_)
        return;
    // The face is closed before the count drops, since TTF_Quit may follow at once.
    TTF_CloseFont(font_);
    stopLibrary();
}

int TrueTypeFont::height() const
{
    return font_ ? TTF_FontHeight(font_) : 0;
}

int TrueTypeFont::ascent() const
{
    return font_ ? TTF_FontAscent(font_) : 0;
}

int TrueTypeFont::textWidth(const std::string& text) const
{
    int w = 0, h = 0;
    if (!font_ || text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

bool TrueTypeFont::hasGlyph(char32_t codePoint) const
{
    // SDL_ttf looks glyphs up by 16-bit code.
    return font_ && codePoint <= 0xFFFF && TTF_GlyphIsProvided(font_, static_cast<Uint16>(codePoint)) != 0;
}

Image TrueTypeFont::render(const std::string& text, Colour colour) const
{
    if (!font_ || text.empty())
        return Image();
    // Only the surface's alpha is used below, so this colour does not reach the result's RGB.
    SDL_Color white{255, 255, 255, 0};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
    if (!surface)
        return Image();
    Image out(surface->w, surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                            static_cast<std::size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            // Coverage 128 with colour.a 90 gives 128 * 90 / 255 = 45.
            const int alpha = a * colour.a / 255;
            out.setPixel(x, y, Colour{colour.r, colour.g, colour.b, static_cast<std::uint8_t>(alpha)});
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return out;
}

int drawText(Image& image, const TrueTypeFont& font, const std::string& text, int x, int y, Colour colour,
             Colour shadow, int shadowOffset)
{
    if (shadow.a > 0)
        image.blendImage(font.render(text, shadow), x + shadowOffset, y + shadowOffset);
    const Image glyphs = font.render(text, colour);
    image.blendImage(glyphs, x, y);
    return glyphs.width();
}

void drawTextCentred(Image& image, const TrueTypeFont& font, const std::string& text, int centreX, int y,
                     Colour colour, Colour shadow, int shadowOffset)
{
    drawText(image, font, text, centreX - font.textWidth(text) / 2, y, colour, shadow, shadowOffset);
}

int drawWrappedText(Image& image, const TrueTypeFont& font, const std::string& text, int x, int y, int width,
                    Colour colour, Colour shadow)
{
    // Reading with >> treats every run of blanks and line breaks as one gap, so line breaks in
    // text are not kept.
    std::istringstream words(text);
    std::string word, line;
    auto flush = [&]() {
        if (!line.empty())
            drawText(image, font, line, x, y, colour, shadow);
        y += font.height();
        line.clear();
    };
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // A break is made only when line already holds something, so a word wider than width gets
        // a line of its own and overruns it.
        if (!line.empty() && font.textWidth(candidate) > width)
            flush(), line = word;
        else
            line = candidate;
    }
    if (!line.empty())
        flush();
    return y;
}
