/*
 * Turns an SFont image into glyphs and draws UTF-8 text with them, from a sharper image where the
 * display's scale calls for one and it fits. The constructor reads the character list, cuts the
 * base image and works out the box for missing characters, in that order, as each step uses the
 * one before. Later, drawText picks a factor, makes the textures it lacks and draws them; layout
 * comes from the base glyph widths at every factor. variants_ holds each factor's image, glyphs
 * and textures and is filled on demand, even by const methods.
 */
#include "UI/Font.h"

#include "Core/Files/ResourceManager.h"
#include "Core/MaintLog.h"
#include "Graphics/Display.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"
#include "UI/FontText.h"

#include <boost/format.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kLoadFailedFormat = "Unable to load SFont: %s";
const char* const kNotLoadedMessage = "The font has not been loaded!";
const char* const kGlyphTextureNameFormat = "%s %d";
const char* const kListMisfitFormat = "The character list %s does not fit the font image %s";
const char* const kShortBandFormat = "The font image %s has %d glyphs for the %d characters of band %d";
const char* const kVariantMisfitFormat = "The font image %s does not match %s; its glyphs are not used";
const char* const kVariantChangedFormat = "The font image %s has changed since it was read; its glyphs are not used";
const char* const kMissingGlyphFormat = "The font %s has no glyph for U+%04X";
const char* const kCharacterListExtension = ".chars";
const char32_t kSpace = 32;
const char32_t kNoBreakSpace = 0xA0;
const char32_t kFirstGlyphCharacter = 33;
/// The last character of the classic 33-to-126 font images.
const char32_t kLastClassicCharacter = 126;
/// A character list is text of a few kilobytes; anything far larger is not one.
const std::uint64_t kMaxCharacterListBytes = 1 << 20;

Sint16 coordinate(int value)
{
    return static_cast<Sint16>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

// Covers U+0000 to U+001F and U+007F to U+009F, tab and line feed among them; advance gives these
// no width and drawText skips them, so a line break in a text has no effect.
bool isControl(char32_t c)
{
    return c < kSpace || (c >= 0x7F && c < 0xA0);
}

/// A copy of the columns of glyph in image: the same pixel format, palette,
/// colour key and alpha, so that drawing it puts the pixels a copy from the
/// image would.
SDL_Surface* copyGlyph(SDL_Surface* image, const Glyph& glyph, int height)
{
    const SDL_PixelFormat* format = image->format;
    SDL_Surface* cut = SDL_CreateRGBSurface(SDL_SWSURFACE, glyph.width, height, format->BitsPerPixel,
                                            format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (!cut)
        return nullptr;
    if (format->palette && cut->format->palette)
        SDL_SetColors(cut, format->palette->colors, 0, format->palette->ncolors);
    {
        SurfaceLock imageLock(image);
        SurfaceLock cutLock(cut);
        const int bytes = format->BytesPerPixel;
        // Rows are copied one by one because the two surfaces can have different pitches. A glyph
        // at x 10 with 2 bytes a pixel starts 20 bytes into its row.
        for (int row = 0; row < height; ++row)
            std::memcpy(static_cast<Uint8*>(cut->pixels) + row * cut->pitch,
                        static_cast<const Uint8*>(image->pixels) + (glyph.y + row) * image->pitch +
                            glyph.x * bytes,
                        static_cast<std::size_t>(glyph.width) * bytes);
    }
    SDL_SetColorKey(cut, image->flags & SDL_SRCCOLORKEY, format->colorkey);
    SDL_SetAlpha(cut, image->flags & SDL_SRCALPHA, format->alpha);
    return cut;
}

/// The glyph as the OpenGL display takes it: opaque pixels in the screen's
/// format, keyed with the transparent colour.
SDL_Surface* glyphForTextures(Display& display, SDL_Surface* image, const Glyph& glyph, int height)
{
    SDL_Surface* cut = display.createSurface(glyph.width, height);
    if (!cut)
        return nullptr;
    const Uint32 flags = image->flags;
    const Uint32 key = image->format->colorkey;
    const Uint8 alpha = image->format->alpha;
    Uint8 r, g, b;
    SDL_GetRGB(key, image->format, &r, &g, &b);
    // Key and alpha are switched off for the blit, so that pixels of the transparent colour are
    // copied too and nothing is blended. Both are put back afterwards, as the image is still
    // needed for other glyphs.
    SDL_SetColorKey(image, 0, 0);
    SDL_SetAlpha(image, 0, SDL_ALPHA_OPAQUE);
    SDL_Rect columns = {coordinate(glyph.x), coordinate(glyph.y), static_cast<Uint16>(glyph.width),
                        static_cast<Uint16>(height)};
    SDL_BlitSurface(image, &columns, cut, nullptr);
    SDL_SetColorKey(image, flags & SDL_SRCCOLORKEY, key);
    SDL_SetAlpha(image, flags & SDL_SRCALPHA, alpha);
    SDL_SetColorKey(cut, SDL_SRCCOLORKEY, SDL_MapRGB(cut->format, r, g, b));
    return cut;
}

} // namespace

std::string Font::characterListName(const std::string& imageName)
{
    const std::size_t folder = imageName.find_last_of("\\/");
    const std::size_t dot = imageName.rfind('.');
    // A dot counts only after the last slash: fonts/main.png gives fonts/main.chars, while
    // a.b/main has no extension and gives a.b/main.chars.
    const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
    return (hasExtension ? imageName.substr(0, dot) : imageName) + kCharacterListExtension;
}

Font::Font(const std::string& name, Display* display) : name_(name), display_(display)
{
    loaded_ = true;
    SDL_Surface* image = loadSurface(name);
    if (!image) {
        maintLog(Error, kLoadFailedFormat, name.c_str());
        loaded_ = false;
        return;
    }
    Variant& base = variants_[0];
    base.tried = base.usable = true;
    base.image = image;
    base.name = name;
    byteSize_ = image->pitch * image->h;
    // Sets bands_, which the next line divides by: a 60 pixel image with three listed bands has a
    // line height of 20.
    readCharacterList();
    height_ = image->h / bands_;
    cutGlyphs();
    findBoxLook();
    // The empty text asks for no glyph of the base image. It matters for a sharper variant, whose
    // image drawingFactor has just loaded: its common glyphs are made and the image is freed.
    if (display_)
        makeTextures(drawingFactor(*display_), *display_, "");
}

Font::~Font()
{
    // Textures go back through display_, so a display that still holds some must outlive the font.
    releaseTextures();
    for (Variant& variant : variants_)
        if (variant.image)
            SDL_FreeSurface(variant.image);
}

void Font::readCharacterList()
{
    const std::string listName = characterListName(name_);
    if (!ResourceManager::exists(listName))
        return;
    char* buffer = nullptr;
    const std::uint64_t size = ResourceManager::read(listName, buffer, kMaxCharacterListBytes);
    const std::string text(buffer ? buffer : "", static_cast<std::size_t>(size));
    std::free(buffer);

    std::vector<std::string> lines;
    std::size_t start = 0;
    // A line break at the very end adds no band, but an empty line in between counts as a band
    // without characters. The carriage return of a CRLF file is dropped.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    const int imageHeight = variants_[0].image->h;
    // Each line is one band and all bands are equally high: 60 pixels fit 3 lines but not 7. A
    // list that does not fit is ignored as a whole, and glyphs are then numbered from character
    // 33.
    if (lines.empty() || static_cast<int>(lines.size()) > imageHeight ||
        imageHeight % static_cast<int>(lines.size()) != 0) {
        maintLog(Warning, kListMisfitFormat, listName.c_str(), name_.c_str());
        return;
    }
    for (const std::string& line : lines) {
        std::u32string band;
        for (std::size_t pos = 0; pos < line.size();)
            band.push_back(zel::decodeUtf8(line, pos));
        bandCharacters_.push_back(band);
    }
    bands_ = static_cast<int>(lines.size());
    listed_ = true;
}

// Cuts one band by the pixel row at top, where magenta marks the gaps between glyphs. With M for
// magenta, a row starting M G G M gives a glyph at 1 of width 2. A glyph is at least one column
// wide, and the last column is never tested for the marker. Both callers hold the image's lock
// while pixels are read.
void Font::cutBand(SDL_Surface* image, int top, std::vector<Glyph>& glyphs)
{
    const int w = image->w;
    const Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    auto isMarker = [&](int x) { return readPixel(image, x, top) == marker; };
    int x = 0;
    while (x < w) {
        while (x < w - 1 && isMarker(x))
            ++x;
        const int start = x;
        int width = 0;
        do {
            ++x;
            ++width;
        } while (x < w - 1 && !isMarker(x));
        glyphs.push_back(Glyph{0, start, top, width});
    }
}

void Font::cutGlyphs()
{
    SDL_Surface* image = variants_[0].image;
    if (!image) {
        maintLog(Error, "%s", kNotLoadedMessage);
        return;
    }
    std::vector<Glyph>& glyphs = variants_[0].glyphs;
    {
        SurfaceLock lock(image);
        for (int band = 0; band < bands_; ++band) {
            std::vector<Glyph> cut;
            cutBand(image, band * height_, cut);
            if (listed_) {
                const std::u32string& listed = bandCharacters_[band];
                if (cut.size() < listed.size())
                    maintLog(Warning, kShortBandFormat, name_.c_str(), static_cast<int>(cut.size()),
                             static_cast<int>(listed.size()), band + 1);
                // Glyphs beyond the list are dropped. Characters beyond the glyphs get no entry
                // from this band and, unless another band has them, are drawn as boxes.
                cut.resize(std::min(cut.size(), listed.size()));
                for (std::size_t index = 0; index < cut.size(); ++index) {
                    characters_.push_back(listed[index]);
                    // glyphs does not hold this band yet, so its size is the offset: after 94
                    // earlier glyphs, index 2 becomes 96. A character listed twice keeps its first
                    // glyph, since emplace does not replace.
                    glyphByCharacter_.emplace(listed[index], static_cast<int>(glyphs.size() + index));
                }
            }
            bandSizes_.push_back(cut.size());
            glyphs.insert(glyphs.end(), cut.begin(), cut.end());
        }
        if (image->h > 0)
            SDL_SetColorKey(image, SDL_SRCCOLORKEY, readPixel(image, 0, image->h - 1));
    }
    bandCharacters_.clear();
    // Without a list the position is the character: glyph 0 is 33 and glyph 32 is 65, the letter
    // A.
    if (!listed_)
        for (std::size_t index = 0; index < glyphs.size(); ++index)
            characters_.push_back(kFirstGlyphCharacter + static_cast<char32_t>(index));
    for (const Glyph& glyph : glyphs)
        glyphStarts_.push_back(glyph.x);
}

void Font::findBoxLook()
{
    const std::vector<Glyph>& glyphs = variants_[0].glyphs;
    if (glyphs.empty())
        return;
    std::vector<int> widths;
    for (const Glyph& glyph : glyphs)
        widths.push_back(glyph.width);
    // The median, so that a few very wide or narrow glyphs do not set the box: widths 3, 5 and 20
    // give 5. Of an even number the upper middle one is taken.
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    boxWidth_ = widths[widths.size() / 2];

    // The box takes the colour most glyph pixels have: the letters' fill.
    SDL_Surface* image = variants_[0].image;
    SurfaceLock lock(image);
    const Uint32 key = image->format->colorkey;
    const Uint32 marker = SDL_MapRGB(image->format, 255, 0, 255);
    std::unordered_map<Uint32, int> counts;
    // Starts one row down, as the first row of a band carries the markers. Background pixels and
    // those not fully opaque do not count.
    for (const Glyph& glyph : glyphs)
        for (int y = glyph.y + 1; y < glyph.y + height_; ++y)
            for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
                const Uint32 pixel = readPixel(image, x, y);
                if (pixel == key || pixel == marker)
                    continue;
                Uint8 r, g, b, a;
                SDL_GetRGBA(pixel, image->format, &r, &g, &b, &a);
                if (a == SDL_ALPHA_OPAQUE)
                    ++counts[(Uint32(r) << 16) | (Uint32(g) << 8) | b];
            }
    int best = 0;
    // Equal counts go to the smaller RGB value, so the result does not depend on the map's
    // unspecified order. Without a counted pixel boxColour_ stays as it was.
    for (const auto& [rgb, count] : counts)
        if (count > best || (count == best && rgb < ((Uint32(boxColour_.r) << 16) |
                                                     (Uint32(boxColour_.g) << 8) | boxColour_.b))) {
            best = count;
            boxColour_ = SDL_Color{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 0};
        }
}

bool Font::loadVariant(int factor) const
{
    Variant& variant = variants_[factor - 1];
    if (variant.tried)
        return variant.usable;
    // Set before any check can fail, so that a missing or unfit file is looked for only once;
    // later calls return usable, still false.
    variant.tried = true;
    variant.name = zel::scaleVariantName(name_, factor);
    if (!ResourceManager::exists(variant.name))
        return false;
    SDL_Surface* image = loadSurface(variant.name);
    if (!image)
        return false;
    const std::vector<Glyph>& base = variants_[0].glyphs;
    const int bandHeight = height_ * factor;
    std::vector<Glyph> glyphs;
    bool fits = image->h == bandHeight * bands_;
    if (fits) {
        SurfaceLock lock(image);
        for (int band = 0; band < bands_ && fits; ++band) {
            std::vector<Glyph> cut;
            cutBand(image, band * bandHeight, cut);
            // Surplus glyphs are cut off per band, so that an index means the same character at
            // every factor.
            fits = cut.size() >= bandSizes_[band];
            cut.resize(std::min(cut.size(), bandSizes_[band]));
            glyphs.insert(glyphs.end(), cut.begin(), cut.end());
        }
        // Widths must match exactly, 7 to 14 at factor 2, because the pen moves by base widths;
        // otherwise letters would overlap or leave gaps. fits is tested first, as only then are
        // both lists equally long.
        for (std::size_t index = 0; fits && index < glyphs.size(); ++index)
            fits = glyphs[index].width == base[index].width * factor;
        if (fits)
            SDL_SetColorKey(image, SDL_SRCCOLORKEY, readPixel(image, 0, image->h - 1));
    }
    if (!fits) {
        maintLog(Warning, kVariantMisfitFormat, variant.name.c_str(), name_.c_str());
        SDL_FreeSurface(image);
        return false;
    }
    variant.image = image;
    variant.width = image->w;
    variant.height = image->h;
    variant.glyphs = std::move(glyphs);
    variant.usable = true;
    return true;
}

const std::vector<Glyph>& Font::glyphs(int factor) const
{
    static const std::vector<Glyph> none;
    if (factor < 1 || factor > zel::kLargestScaleVariant)
        return none;
    return variants_[factor - 1].glyphs;
}

int Font::drawingFactor(const Display& display) const
{
    if (!loaded_)
        return 1;
    const int factor = zel::scaleVariantFactor(display.scale());
    // Loads the variant on first use. When it is missing or unfit the base glyphs are used,
    // without trying a factor in between.
    return factor > 1 && loadVariant(factor) ? factor : 1;
}

bool Font::readVariantAgain(int factor) const
{
    Variant& variant = variants_[factor - 1];
    SDL_Surface* image = loadSurface(variant.name);
    // The glyph rectangles of the first reading are reused, so an image of another size would be
    // cut in the wrong places or beyond its edge.
    if (!image || image->w != variant.width || image->h != variant.height) {
        maintLog(Warning, kVariantChangedFormat, variant.name.c_str());
        if (image)
            SDL_FreeSurface(image);
        return false;
    }
    {
        SurfaceLock lock(image);
        SDL_SetColorKey(image, SDL_SRCCOLORKEY, readPixel(image, 0, image->h - 1));
    }
    variant.image = image;
    return true;
}

bool Font::makeTextures(int factor, Display& display, const std::string& text) const
{
    Variant& variant = variants_[factor - 1];
    std::vector<int> wanted;
    auto want = [&](char32_t c) {
        // Lists each glyph once, and only if it exists and has no texture yet, so text drawn
        // before needs no new textures.
        const int index = glyphIndex(c);
        if (index >= 0 && !variant.glyphs[index].texture &&
            std::find(wanted.begin(), wanted.end(), index) == wanted.end())
            wanted.push_back(index);
    };
    for (std::size_t pos = 0; pos < text.size();)
        want(zel::decodeUtf8(text, pos));
    // A sharper variant's image is not kept; while it is decoded, the
    // glyphs nearly every text needs are made too, so that few texts read
    // it again.
    const bool sharper = factor > 1;
    // A sharper image still in memory is worked through even if nothing is wanted, since the end
    // of this method is what frees it.
    if (wanted.empty() && !(sharper && variant.image))
        return true;
    if (sharper)
        for (char32_t c = kFirstGlyphCharacter; c <= kLastClassicCharacter; ++c)
            want(c);
    // False comes back only when a wanted glyph needs the image and it cannot be read again;
    // drawText then falls back to factor 1, whose image is kept as long as the font.
    if (!variant.image && (wanted.empty() || !readVariantAgain(factor)))
        return wanted.empty();
    const int height = height_ * factor;
    for (int index : wanted) {
        Glyph& glyph = variant.glyphs[index];
        SDL_Surface* cut = display.type == Display::kOpenGLDisplayType
                               ? glyphForTextures(display, variant.image, glyph, height)
                               : copyGlyph(variant.image, glyph, height);
        if (!cut)
            continue;
        const std::string textureName = (boost::format(kGlyphTextureNameFormat) % variant.name % index).str();
        glyph.texture = display.prepareTexture(cut, textureName, factor);
        SDL_FreeSurface(cut);
    }
    if (sharper) {
        SDL_FreeSurface(variant.image);
        variant.image = nullptr;
    }
    return true;
}

int Font::textureCount(int factor) const
{
    if (factor < 1 || factor > zel::kLargestScaleVariant)
        return 0;
    int count = 0;
    for (const Glyph& glyph : variants_[factor - 1].glyphs)
        count += glyph.texture != 0;
    return count;
}

bool Font::holdsImage(int factor) const
{
    return factor >= 1 && factor <= zel::kLargestScaleVariant && variants_[factor - 1].image;
}

void Font::releaseTextures() const
{
    // Covers all factors. Zero marks a glyph as not made, so makeTextures makes it anew when it is
    // next drawn.
    for (Variant& variant : variants_)
        for (Glyph& glyph : variant.glyphs) {
            if (glyph.texture && display_)
                display_->releaseTexture(glyph.texture);
            glyph.texture = 0;
        }
}

int Font::glyphIndex(char32_t c) const
{
    if (listed_) {
        const auto found = glyphByCharacter_.find(c);
        return found == glyphByCharacter_.end() ? -1 : found->second;
    }
    // Tested before the subtraction, which is unsigned and would wrap to a huge index for smaller
    // characters.
    if (c < kFirstGlyphCharacter)
        return -1;
    const std::size_t index = c - kFirstGlyphCharacter;
    return index < variants_[0].glyphs.size() ? static_cast<int>(index) : -1;
}

int Font::advance(char32_t c) const
{
    // Base widths at all factors, so text keeps its layout when the scale changes. Both spaces
    // take the width of the first glyph, even if a list names them.
    const std::vector<Glyph>& glyphs = variants_[0].glyphs;
    if (c == kSpace || c == kNoBreakSpace)
        return glyphs.empty() ? 0 : glyphs[0].width;
    if (isControl(c))
        return 0;
    const int index = glyphIndex(c);
    return index >= 0 ? glyphs[index].width : boxWidth_;
}

int Font::textWidth(const std::string& text, int first, int count) const
{
    if (!loaded_)
        return -1;
    // first and count are bytes, not characters. The range is cut to the text: first 7 and count 5
    // of 10 bytes end at 10, and first -2 with count 5 covers bytes 0 to 2. An empty range gives
    // 0.
    const long begin = std::max(0L, static_cast<long>(first));
    const long end = std::min(static_cast<long>(text.size()), static_cast<long>(first) + count);
    int width = 0;
    for (std::size_t pos = begin; static_cast<long>(pos) < end;)
        width += advance(zel::decodeUtf8(text, pos, static_cast<std::size_t>(end)));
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
    // The old display's textures are released while display_ still points to it. Drawing in turn
    // to two displays therefore makes them anew each time.
    if (display && display != display_) {
        releaseTextures();
        display_ = display;
    }
    int factor = 1;
    if (display) {
        factor = drawingFactor(*display);
        if (!makeTextures(factor, *display, text)) {
            factor = 1;
            makeTextures(factor, *display, text);
        }
    }
    const std::vector<Glyph>& glyphs = variants_[factor - 1].glyphs;
    int pen = x;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = zel::decodeUtf8(text, pos);
        // With a null display nothing is drawn, but the pen still moves, so the returned end
        // position is the same.
        if (c != kSpace && c != kNoBreakSpace && !isControl(c) && display) {
            const int index = glyphIndex(c);
            if (index < 0) {
                warnMissing(c);
                drawBox(*display, pen, y);
            } else if (glyphs[index].texture) {
                display->draw(glyphs[index].texture, pen, y);
            }
        }
        pen += advance(c);
    }
    return pen;
}

void Font::drawBox(Display& display, int x, int y) const
{
    if (boxWidth_ <= 0 || height_ <= 0)
        return;
    // Inside the cell, clear of its neighbours, where there is room.
    const int inset = boxWidth_ >= 4 ? 1 : 0;
    // At x 10 a box 8 wide has its sides at 11 and 16.
    const int left = x + inset;
    const int right = x + boxWidth_ - 1 - inset;
    const int top = y + (height_ >= 4 ? 1 : 0);
    const int bottom = y + height_ - 1 - (height_ >= 4 ? 1 : 0);
    const SDL_Color& c = boxColour_;
    display.drawHLine(left, top, right - left, c.r, c.g, c.b, SDL_ALPHA_OPAQUE);
    display.drawHLine(left, bottom, right - left, c.r, c.g, c.b, SDL_ALPHA_OPAQUE);
    display.drawVLine(left, top, bottom - top, c.r, c.g, c.b, SDL_ALPHA_OPAQUE);
    display.drawVLine(right, top, bottom - top, c.r, c.g, c.b, SDL_ALPHA_OPAQUE);
}

void Font::warnMissing(char32_t c) const
{
    // insert reports true only for a new character, so each is logged once per font and not on
    // every draw.
    if (warned_.insert(c).second)
        maintLog(Warning, kMissingGlyphFormat, name_.c_str(), static_cast<unsigned>(c));
}
