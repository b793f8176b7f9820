#include "SFontWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

const Colour kSFontMarker{255, 0, 255, 255};
const Colour kSFontTransparent{0, 0, 0, 0};

namespace {

/// The halo of shadow around its glyph, all at once: each cell pixel is
/// covered by the shadow shifted by every offset within the radius but
/// (0, 0), one over the other, which leaves the shadow's colour at an alpha
/// of 1 minus the product of (1 - alpha) over those shifts. The product is
/// a sum of logarithms over a square window, taken one direction at a time.
void paintHalo(Image& cell, const Image& shadow, int left, int top, int radius, Colour colour)
{
    const int w = cell.width(), h = cell.height();
    // Per cell pixel, the logarithm of (1 - alpha) of the unshifted shadow.
    std::vector<double> logs(static_cast<std::size_t>(w) * h, 0.0);
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x) {
            const int cx = left + x, cy = top + y;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h)
                continue;
            const double alpha = shadow.pixel(x, y).a / 255.0;
            logs[static_cast<std::size_t>(cy) * w + cx] = std::log(std::max(1e-9, 1.0 - alpha));
        }
    std::vector<double> rows(logs.size(), 0.0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int dx = -radius; dx <= radius; ++dx)
                if (x - dx >= 0 && x - dx < w)
                    sum += logs[static_cast<std::size_t>(y) * w + x - dx];
            rows[static_cast<std::size_t>(y) * w + x] = sum;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                if (y - dy >= 0 && y - dy < h)
                    sum += rows[static_cast<std::size_t>(y - dy) * w + x];
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            const double alpha = 1.0 - std::exp(sum - logs[at]);
            if (alpha > 0.5 / 255.0)
                cell.setPixel(x, y, Colour{colour.r, colour.g, colour.b,
                                           static_cast<std::uint8_t>(std::lround(std::min(1.0, alpha) * 255.0))});
        }
}

Image glyphCell(const TrueTypeFont& face, const std::string& text, const SFontStyle& style,
                bool quickHalo = false)
{
    const Image fill = face.render(text, style.colour);
    const bool shadowed = style.shadow.a > 0;
    const int offset = shadowed ? style.shadowOffset : 0;
    // A drop shadow falls into the glyph's own right-side bearing, so it adds
    // no width and the text keeps its natural spacing; a halo needs a little
    // room on both sides.
    const int margin = style.halo ? (offset + 1) / 2 : 0;
    const int width = std::max(1, fill.width() + (style.halo ? offset : 0) + style.letterSpacing);
    const int height = face.height() + (style.halo ? 2 * offset : offset);
    Image cell(width, height, kSFontTransparent);
    if (shadowed) {
        const Image shadow = face.render(text, style.shadow);
        if (style.halo && quickHalo) {
            paintHalo(cell, shadow, margin, offset, offset, style.shadow);
        } else if (style.halo) {
            for (int dy = -offset; dy <= offset; ++dy)
                for (int dx = -offset; dx <= offset; ++dx)
                    if (dx != 0 || dy != 0)
                        cell.blendImage(shadow, margin + dx, offset + dy);
        } else {
            cell.blendImage(shadow, offset, offset);
        }
    }
    cell.blendImage(fill, margin, style.halo ? offset : 0);
    return cell;
}

/// Rows of the cell from the top of the face's line to where the fill
/// starts: a halo pushes the fill down by its offset.
int fillTop(const SFontStyle& style)
{
    return style.halo && style.shadow.a > 0 ? style.shadowOffset : 0;
}

/// Copies the ink of cell into image with the cell's (0, 0) at (x, y),
/// keeping to the columns x to right - 1 and the rows top to bottom - 1.
/// Ink never takes the transparent value.
void placeInk(Image& image, const Image& cell, int x, int y, int right, int top, int bottom)
{
    for (int cy = 0; cy < cell.height(); ++cy) {
        const int row = y + cy;
        if (row < top || row >= bottom)
            continue;
        for (int cx = 0; cx < cell.width() && x + cx < right; ++cx) {
            Colour colour = cell.pixel(cx, cy);
            if (colour.a == 0)
                continue;
            if (colour.r == kSFontTransparent.r && colour.g == kSFontTransparent.g &&
                colour.b == kSFontTransparent.b)
                colour.r = colour.g = colour.b = 1;
            image.setPixel(x + cx, row, colour);
        }
    }
}

/// Row of the ink's top, and the row below its bottom, over cells; bottom
/// below 0 when nothing has ink.
void inkRows(const std::vector<Image>& cells, int& top, int& bottom)
{
    top = 1 << 30;
    bottom = -1;
    for (const Image& cell : cells)
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y).a > 0) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
}

void appendUtf8(std::string& bytes, char32_t c)
{
    bytes += utf8Of(c);
}

} // namespace

std::string utf8Of(char32_t c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

Image makeSFont(const TrueTypeFont& face, const SFontStyle& style)
{
    if (!face.isOpen())
        return Image();
    std::vector<Image> cells;
    int width = 1;
    for (int character = kSFontFirstCharacter; character <= kSFontLastCharacter; ++character) {
        cells.push_back(glyphCell(face, std::string(1, static_cast<char>(character)), style));
        width += cells.back().width() + 1;
    }
    int inkTop = 0, inkBottom = 0;
    inkRows(cells, inkTop, inkBottom);
    if (inkBottom < 0)
        return Image();

    const int inkHeight = inkBottom - inkTop + 1;
    Image strip(width, inkHeight + 2, kSFontTransparent);
    int x = 0;
    strip.setPixel(x++, 0, kSFontMarker);
    for (const Image& cell : cells) {
        placeInk(strip, cell, x, 1 - inkTop, x + cell.width(), 1, 1 + inkHeight);
        x += cell.width();
        strip.setPixel(x++, 0, kSFontMarker);
    }
    return strip;
}

std::u32string sfontExtraCharacters()
{
    std::u32string characters;
    auto range = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c)
            characters.push_back(c);
    };
    range(0x00A1, 0x017F); // Latin-1 after the no-break space, Latin Extended-A
    range(0x0384, 0x038A); // Greek: tonos, accented capitals
    range(0x038C, 0x038C);
    range(0x038E, 0x03A1);
    range(0x03A3, 0x03CE);
    range(0x0400, 0x045F); // Cyrillic
    range(0x0490, 0x0491);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026,
                       0x20AC, 0x2122, 0xFFFD})
        characters.push_back(c);
    return characters;
}

SFontSet makeSFontSet(const std::string& facePath, int pointSize, const SFontStyle& style,
                      const std::u32string& extra)
{
    SFontSet set;
    const TrueTypeFont face(facePath, pointSize);
    if (!face.isOpen())
        return set;

    std::u32string characters;
    for (char32_t c = kSFontFirstCharacter; c <= kSFontLastCharacter; ++c)
        characters.push_back(c);
    for (char32_t c : extra)
        if (c > kSFontLastCharacter && face.hasGlyph(c))
            characters.push_back(c);

    std::vector<Image> cells;
    for (char32_t c : characters)
        cells.push_back(glyphCell(face, utf8Of(c), style));
    int inkTop = 0, inkBottom = 0;
    inkRows(std::vector<Image>(cells.begin(), cells.begin() + (kSFontLastCharacter - kSFontFirstCharacter + 1)),
            inkTop, inkBottom);
    if (inkBottom < 0)
        return set;
    const int bandHeight = inkBottom - inkTop + 3;

    // Bands: runs of glyphs that stay within the widest band at the largest factor.
    std::vector<std::size_t> bandStarts{0};
    int bandWidth = 1;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const int wider = kSFontLargestFactor * cells[index].width() + 1;
        if (bandWidth + wider > kSFontMaxBandWidth && index > bandStarts.back()) {
            bandStarts.push_back(index);
            bandWidth = 1;
        }
        bandWidth += wider;
    }
    bandStarts.push_back(cells.size());
    const std::size_t bands = bandStarts.size() - 1;
    for (std::size_t band = 0; band < bands; ++band) {
        for (std::size_t index = bandStarts[band]; index < bandStarts[band + 1]; ++index)
            appendUtf8(set.characterList, characters[index]);
        set.characterList += '\n';
    }

    // Strip row of the baseline at factor 1, in units of factor-1 pixels.
    const int baseline = 1 - inkTop + fillTop(style) + face.ascent();
    for (int factor = 1; factor <= kSFontLargestFactor; ++factor) {
        SFontStyle scaled = style;
        scaled.shadowOffset = style.shadowOffset * factor;
        scaled.letterSpacing = style.letterSpacing * factor;
        std::unique_ptr<TrueTypeFont> larger;
        if (factor > 1)
            larger = std::make_unique<TrueTypeFont>(facePath, pointSize * factor);
        const TrueTypeFont& drawn = factor > 1 ? *larger : face;

        int width = 1;
        for (std::size_t band = 0; band < bands; ++band) {
            int wide = 1;
            for (std::size_t index = bandStarts[band]; index < bandStarts[band + 1]; ++index)
                wide += factor * cells[index].width() + 1;
            width = std::max(width, wide);
        }
        const int height = factor * bandHeight;
        Image image(width, height * static_cast<int>(bands), kSFontTransparent);
        for (std::size_t band = 0; band < bands; ++band) {
            const int top = static_cast<int>(band) * height;
            int x = 0;
            image.setPixel(x++, top, kSFontMarker);
            for (std::size_t index = bandStarts[band]; index < bandStarts[band + 1]; ++index) {
                const int cellWidth = factor * cells[index].width();
                if (factor == 1) {
                    placeInk(image, cells[index], x, top + 1 - inkTop, x + cellWidth, top, top + height);
                } else {
                    // The factor-1 halo is the classic one, shift by shift;
                    // the larger ones are summed at once, to the same look.
                    const Image cell = glyphCell(drawn, utf8Of(characters[index]), scaled, true);
                    const int y = top + factor * baseline - fillTop(scaled) - drawn.ascent();
                    placeInk(image, cell, x, y, x + cellWidth, top, top + height);
                }
                x += cellWidth;
                image.setPixel(x++, top, kSFontMarker);
            }
            while (x < width)
                image.setPixel(x++, top, kSFontMarker);
        }
        set.images.push_back(std::move(image));
    }
    return set;
}

std::string sfontCharacterListName(const std::string& imageName)
{
    const std::size_t folder = imageName.find_last_of("\\/");
    const std::size_t dot = imageName.rfind('.');
    const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
    return (hasExtension ? imageName.substr(0, dot) : imageName) + ".chars";
}
