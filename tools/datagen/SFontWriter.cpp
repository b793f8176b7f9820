#include "SFontWriter.h"

#include <algorithm>
#include <vector>

const Colour kSFontMarker{255, 0, 255, 255};
const Colour kSFontTransparent{0, 0, 0, 0};

namespace {

Image glyphCell(const TrueTypeFont& face, char character, const SFontStyle& style)
{
    const std::string text(1, character);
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
        if (style.halo) {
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

} // namespace

Image makeSFont(const TrueTypeFont& face, const SFontStyle& style)
{
    if (!face.isOpen())
        return Image();
    std::vector<Image> cells;
    int inkTop = 1 << 30, inkBottom = -1, width = 1;
    for (int character = kSFontFirstCharacter; character <= kSFontLastCharacter; ++character) {
        cells.push_back(glyphCell(face, static_cast<char>(character), style));
        const Image& cell = cells.back();
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y).a > 0) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
        width += cell.width() + 1;
    }
    if (inkBottom < 0)
        return Image();

    const int inkHeight = inkBottom - inkTop + 1;
    Image strip(width, inkHeight + 2, kSFontTransparent);
    int x = 0;
    strip.setPixel(x++, 0, kSFontMarker);
    for (const Image& cell : cells) {
        for (int cy = inkTop; cy <= inkBottom; ++cy)
            for (int cx = 0; cx < cell.width(); ++cx) {
                Colour colour = cell.pixel(cx, cy);
                if (colour.a == 0)
                    continue;
                if (colour.r == kSFontTransparent.r && colour.g == kSFontTransparent.g &&
                    colour.b == kSFontTransparent.b)
                    colour.r = colour.g = colour.b = 1;
                strip.setPixel(x + cx, 1 + cy - inkTop, colour);
            }
        x += cell.width();
        strip.setPixel(x++, 0, kSFontMarker);
    }
    return strip;
}
