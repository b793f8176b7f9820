#include "UI/Font.h"

#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"

#include <boost/format.hpp>

#include <algorithm>
#include <climits>

namespace {

const char* const kLoadFailedFormat = "Unable to load SFont: %s";
const char* const kNotLoadedMessage = "The font has not been loaded!";
const char* const kGlyphTextureNameFormat = "%s %d";
const unsigned char kSpace = 32;
const unsigned char kFirstGlyphCharacter = 33;

Sint16 coordinate(int value)
{
    return static_cast<Sint16>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

} // namespace

Font::Font(const std::string& name, Display* display) : name_(name), display_(display)
{
    loaded_ = true;
    image_ = loadSurface(name);
    if (!image_) {
        maintLog(Error, kLoadFailedFormat, name.c_str());
        loaded_ = false;
        return;
    }
    byteSize_ = image_->pitch * image_->h;
    height_ = image_->h;
    cutGlyphs();
}

Font::~Font()
{
    for (const Glyph& glyph : glyphs_)
        if (glyph.texture && display_)
            display_->releaseTexture(glyph.texture);
    if (image_)
        SDL_FreeSurface(image_);
}

void Font::cutGlyphs()
{
    if (!image_) {
        maintLog(Error, "%s", kNotLoadedMessage);
        return;
    }
    const int w = image_->w;
    Uint32 transparent = 0;
    {
        SurfaceLock lock(image_);
        const Uint32 marker = SDL_MapRGB(image_->format, 255, 0, 255);
        auto isMarker = [&](int x) { return readPixel(image_, x, 0) == marker; };
        int x = 0;
        while (x < w) {
            while (x < w - 1 && isMarker(x))
                ++x;
            const int start = x;
            glyphStarts_.push_back(start);
            int width = 0;
            do {
                ++x;
                ++width;
            } while (x < w - 1 && !isMarker(x));
            glyphs_.push_back(Glyph{0, start, width});
        }
        if (image_->h > 0)
            transparent = readPixel(image_, 0, image_->h - 1);
    }
    if (display_ && display_->type == Display::kOpenGLDisplayType)
        makeGlyphTextures(*display_, transparent);
    else
        SDL_SetColorKey(image_, SDL_SRCCOLORKEY, transparent);
}

void Font::makeGlyphTextures(Display& display, Uint32 transparent)
{
    Uint8 r, g, b;
    SDL_GetRGB(transparent, image_->format, &r, &g, &b);
    SDL_SetColorKey(image_, 0, 0);
    SDL_SetAlpha(image_, 0, SDL_ALPHA_OPAQUE);
    for (std::size_t index = 0; index < glyphs_.size(); ++index) {
        Glyph& glyph = glyphs_[index];
        SDL_Surface* cut = display.createSurface(glyph.width, height_);
        if (!cut)
            continue;
        SDL_Rect columns = {coordinate(glyph.x), 0, static_cast<Uint16>(glyph.width),
                            static_cast<Uint16>(height_)};
        SDL_BlitSurface(image_, &columns, cut, nullptr);
        SDL_SetColorKey(cut, SDL_SRCCOLORKEY, SDL_MapRGB(cut->format, r, g, b));
        const std::string textureName =
            (boost::format(kGlyphTextureNameFormat) % name_ % static_cast<int>(index)).str();
        glyph.texture = display.prepareTexture(cut, textureName);
        SDL_FreeSurface(cut);
    }
}

const Glyph* Font::glyphFor(unsigned char c) const
{
    if (c < kFirstGlyphCharacter)
        return nullptr;
    const std::size_t index = c - kFirstGlyphCharacter;
    return index < glyphs_.size() ? &glyphs_[index] : nullptr;
}

int Font::advance(unsigned char c) const
{
    if (c == kSpace)
        return glyphs_.empty() ? 0 : glyphs_[0].width;
    const Glyph* glyph = glyphFor(c);
    return glyph ? glyph->width : 0;
}

int Font::textWidth(const std::string& text, int first, int count) const
{
    if (!loaded_)
        return -1;
    const long begin = std::max(0L, static_cast<long>(first));
    const long end = std::min(static_cast<long>(text.size()), static_cast<long>(first) + count);
    int width = 0;
    for (long i = begin; i < end; ++i)
        width += advance(static_cast<unsigned char>(text[i]));
    return width;
}

int Font::textWidth(const std::string& text) const
{
    return textWidth(text, 0, static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)));
}

int Font::getHeight() const
{
    return loaded_ ? height_ : -1;
}

int Font::drawText(const std::string& text, int x, int y) const
{
    return drawText(display_, text, x, y, false);
}

int Font::drawText(Display* display, const std::string& text, int x, int y, bool centred) const
{
    if (!loaded_)
        return -1;
    if (centred) {
        x -= textWidth(text) / 2;
        y -= height_ / 2;
    }
    SDL_Surface* target = display ? display->surface() : nullptr;
    int pen = x;
    for (char character : text) {
        const unsigned char c = static_cast<unsigned char>(character);
        const Glyph* glyph = c == kSpace ? nullptr : glyphFor(c);
        if (glyph && display) {
            if (glyph->texture) {
                display->draw(glyph->texture, pen, y);
            } else if (target) {
                SDL_Rect source = {coordinate(glyph->x), 0, static_cast<Uint16>(glyph->width),
                                   static_cast<Uint16>(height_)};
                SDL_Rect at = {coordinate(pen), coordinate(y), 0, 0};
                SDL_UpperBlit(image_, &source, target, &at);
            }
        }
        pen += advance(c);
    }
    return pen;
}
