/*
 * Paints the game's screens, dialogs, splash picture and icon in code. A screen starts as a
 * backdrop, on which the title and then recessed and raised areas are blended, so the order of
 * calls decides what covers what. Shapes are given in art units, while fonts measure in pixels of
 * the enlarged picture; the text helpers convert between the two. Randomness comes from generators
 * with fixed seeds, created anew for each picture.
 */
#include "ScreenArt.h"

#include "Drawing.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

namespace screen_art {

namespace {

const float kPi = 3.14159265f;
const Colour kGold{255, 212, 96};
const Colour kGoldDeep{214, 142, 38};
const Colour kInk{10, 8, 24, 230};
const Colour kText{236, 236, 244};

const char* const kGameTitle = "Pixaroon!";

/// A vertical gradient with soft translucent discs of light and darkened edges.
Image backdrop(int width, int height, Colour top, Colour bottom, float hue, std::uint64_t seed, int scale)
{
    Image image = Image::atScale(width, height, scale);
    draw::verticalGradient(image, 0, 0, width, height, top, bottom);
    Random random(seed);
    // The discs are placed within the width and height in art units, so their number and layout do
    // not depend on the scale.
    for (int i = 0; i < 26; ++i) {
        const float cx = static_cast<float>(random.range(0, width));
        const float cy = static_cast<float>(random.range(0, height));
        const float radius = static_cast<float>(random.range(14, 70));
        const Colour colour = draw::hsv(hue + static_cast<float>(random.range(-40, 40)), 0.6f, 1.0f,
                                        static_cast<int>(random.range(10, 30)));
        draw::paint(image, draw::circleBox(cx, cy, radius), draw::circle(cx, cy, radius), [&](float x, float y) {
            // The falloff is 1 at the centre and 0 at the rim, where 0.4 of the alpha remains: a
            // disc of alpha 20 fades to 8 and still ends in a faint visible edge.
            const float falloff = 1.0f - std::min(1.0f, std::hypot(x - cx, y - cy) / radius);
            return draw::withAlpha(colour, static_cast<int>(colour.a * (0.4f + 0.6f * falloff)));
        });
    }
    const float cx = width / 2.0f, cy = height / 2.0f;
    // The distance from the centre to a corner, 400 for a 640 by 480 picture, so that d below runs
    // from 0 to 1.
    const float reach = std::hypot(cx, cy);
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const float x = draw::artCoordinate(image, px), y = draw::artCoordinate(image, py);
            // Squaring keeps the middle clear and darkens mostly the rim: a corner gets alpha 150,
            // the middle of the left edge of a 640 by 480 picture (d = 0.8) about 96.
            const float d = std::hypot(x - cx, y - cy) / reach;
            image.blendPixel(px, py, Colour{0, 0, 0, static_cast<std::uint8_t>(std::clamp(d * d * 150.0f, 0.0f, 150.0f))});
        }
    return image;
}

/// A recessed area: a dark translucent well with a shadowed top and a lit bottom edge.
void well(Image& image, const Area& area, float radius = 6)
{
    const float x = static_cast<float>(area.x), y = static_cast<float>(area.y);
    const float w = static_cast<float>(area.w), h = static_cast<float>(area.h);
    // The order of the three layers makes the edges. This light one ends at y + h + 4, the dark
    // one over it at y + h + 2, so a light strip 2 units high stays visible at the bottom, while
    // at the top the dark one reaches 1 unit further.
    draw::paint(image, draw::roundedRect(x - 3, y - 2, w + 6, h + 6, radius + 2), Colour{255, 255, 255, 34});
    draw::paint(image, draw::roundedRect(x - 3, y - 3, w + 6, h + 5, radius + 2), Colour{0, 0, 0, 120});
    draw::paint(image, draw::roundedRect(x - 1, y - 1, w + 2, h + 2, radius), Colour{6, 8, 22, 200});
}

/// A gold frame around an area that a picture will fill.
void frame(Image& image, const Area& area)
{
    // The outlined rectangle lies 4 units outside the area on every side, to keep the line clear
    // of the picture.
    draw::paint(image, draw::outline(draw::roundedRect(area.x - 4.0f, area.y - 4.0f, area.w + 8.0f, area.h + 8.0f, 6), 3.0f),
                kGoldDeep);
}

/// A slightly lighter raised area with a faint edge.
void raised(Image& image, const Area& area, float radius = 10)
{
    const float x = static_cast<float>(area.x), y = static_cast<float>(area.y);
    const float w = static_cast<float>(area.w), h = static_cast<float>(area.h);
    draw::paint(image, draw::roundedRect(x, y, w, h, radius), Colour{255, 255, 255, 40});
    // Inset by 1 unit, so the lighter layer below shows as a rim; the radius shrinks by the same
    // unit to keep that rim even around the corners.
    draw::paint(image, draw::roundedRect(x + 1, y + 1, w - 2, h - 2, radius - 1), Colour{18, 22, 48, 150});
}

/// The height of a face in art units when it was opened at the picture's
/// scale times its art size.
int artHeight(const Image& image, const TrueTypeFont& font)
{
    // Rounds to the nearest unit: at scale 4 a height of 49 pixels gives 12 and 50 gives 13.
    return (font.height() + image.scale() / 2) / image.scale();
}

/// Text filled with a top-to-bottom gradient over a dark halo, with its
/// top-left corner at the pixel (x, y); the halo's radius is in art units.
void gradientTextAtPixel(Image& image, const TrueTypeFont& font, const std::string& text, int x, int y, Colour top,
                         Colour bottom, int halo)
{
    const int scale = image.scale();
    // Only the alpha of this rendering is used, as coverage; the colour comes from the gradient.
    const Image glyphs = font.render(text, Colour{255, 255, 255});
    const Image shadow = font.render(text, kInk);
    const int reach = halo * scale;
    // Blends the dark text once per offset within a disc, moved right by one unit and down by two
    // so the halo also reads as a drop shadow. The extra scale * scale rounds the disc: with halo
    // 2 at scale 1 the limit is 5, which admits (2, 1) but not (2, 2).
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= reach * reach + scale * scale)
                image.blendImage(shadow, x + dx + scale, y + dy + 2 * scale);
    for (int row = 0; row < glyphs.height(); ++row) {
        // The first row is exactly the top colour; the last stops just short of the bottom one, at
        // 39/40 for 40 rows.
        const Colour colour = draw::mix(top, bottom, static_cast<float>(row) / glyphs.height());
        for (int column = 0; column < glyphs.width(); ++column) {
            const std::uint8_t coverage = glyphs.pixel(column, row).a;
            if (coverage > 0)
                image.blendPixel(x + column, y + row, colour, coverage / 255.0f);
        }
    }
}

/// Text filled with a gradient over a dark halo, its top-left corner at (x, y) in art units.
void gradientText(Image& image, const TrueTypeFont& font, const std::string& text, int x, int y, Colour top,
                  Colour bottom, int halo)
{
    gradientTextAtPixel(image, font, text, x * image.scale(), y * image.scale(), top, bottom, halo);
}

// Takes centreX and y in art units. The text width is already in pixels, so it is halved and
// subtracted after centreX is scaled: 320 at scale 4 is 1280, and a text 301 pixels wide starts at
// 1130. This centres to the pixel, not to the art unit.
void centredGradientText(Image& image, const TrueTypeFont& font, const std::string& text, int centreX, int y,
                         Colour top, Colour bottom, int halo)
{
    gradientTextAtPixel(image, font, text, centreX * image.scale() - font.textWidth(text) / 2, y * image.scale(), top,
                        bottom, halo);
}

/// A jigsaw piece: a square with a knob on the right and below and a socket
/// on the left and above.
DistanceField jigsawPiece(float x, float y, float size)
{
    // Knobs and sockets share this radius, and their centres lie 0.6 of it beyond the right and
    // lower edges or inside the left and upper ones. A piece placed one size further right
    // therefore has its socket exactly where this one has its knob.
    const float knob = size * 0.17f;
    DistanceField body = draw::roundedRect(x, y, size, size, size * 0.08f);
    DistanceField right = draw::circle(x + size + knob * 0.6f, y + size / 2, knob);
    DistanceField down = draw::circle(x + size / 2, y + size + knob * 0.6f, knob);
    DistanceField left = draw::circle(x + knob * 0.6f, y + size / 2, knob);
    DistanceField up = draw::circle(x + size / 2, y + knob * 0.6f, knob);
    // The fields are captured by value because the returned function outlives these locals.
    return [=](float px, float py) {
        // Distances are negative inside a shape, so the minimum joins the square and its knobs,
        // and the maximum with a negated circle cuts that circle out as a socket.
        const float solid = std::min({body(px, py), right(px, py), down(px, py)});
        return std::max({solid, -left(px, py), -up(px, py)});
    };
}

// Corners of a five-pointed star, alternating between the outer radius and 0.45 of it in steps of
// 36 degrees. With turn 0, in radians, the first tip points up, since y grows downwards.
std::vector<Point> star(float cx, float cy, float radius, float turn)
{
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        const float angle = turn + i * kPi / 5 - kPi / 2;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

void logo(Image& image, const TrueTypeFont& font, int centreX, int y)
{
    centredGradientText(image, font, kGameTitle, centreX, y, Colour{255, 240, 170}, kGoldDeep, 2);
}

} // namespace

Image splash(const ScreenFonts& fonts, int width, int height)
{
    // Created without fonts.scale, unlike the menu and play screens: positions here are plain
    // pixels, and the font heights below enter the layout undivided.
    Image image(width, height, Colour{12, 12, 28});
    Random random(1701);
    const int tile = 40;
    // The loops run while a tile still starts inside the picture, so a partial last row or column
    // is covered too: a height of 500 gives 13 rows, the last starting at 480.
    for (int row = 0; row * tile < height; ++row)
        for (int column = 0; column * tile < width; ++column) {
            const float hue = 200.0f + column * 9.0f + row * 14.0f + static_cast<float>(random.range(-12, 12));
            const float value = static_cast<float>(random.range(0.45, 0.8));
            const float x = static_cast<float>(column * tile), y = static_cast<float>(row * tile);
            draw::paint(image, Box{column * tile, row * tile, column * tile + tile, row * tile + tile},
                        draw::roundedRect(x + 2, y + 2, tile - 4.0f, tile - 4.0f, 6), [&](float, float py) {
                            return draw::hsv(hue, 0.55f, value - 0.25f * (py - y) / tile);
                        });
        }
    const float cx = width / 2.0f, cy = height / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = (x - cx) / (width * 0.42f), dy = (y - cy) / (height * 0.3f);
            // An ellipse of darkness behind the title: inside is 1 up to a scaled distance of 0.3
            // and 0 from 1.3 on, so the alpha falls from 230 in the middle to 90 outside.
            const float inside = std::clamp(1.3f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.blendPixel(x, y, Colour{8, 6, 20, static_cast<std::uint8_t>(90 + 140 * inside)});
        }
    const struct {
        // These places do not follow width and height. The piece at (520, 330) reaches to about x
        // 609 and y 419 with its knobs, so a smaller picture would cut it off.
        float x, y, size, hue;
    } pieces[] = {{70, 330, 64, 30}, {500, 60, 56, 130}, {520, 330, 70, 280}, {90, 70, 48, 190}};
    for (const auto& piece : pieces) {
        const DistanceField shape = jigsawPiece(piece.x, piece.y, piece.size);
        // Evaluating the shape at (x - 3, y - 4) moves the shadow 3 right and 4 down, and
        // subtracting 1 from the distance makes it 1 unit larger all around.
        draw::paint(image, [&](float x, float y) { return shape(x - 3, y - 4) - 1; }, Colour{0, 0, 0, 110});
        // The box is the whole picture because the knobs reach beyond the piece's square.
        draw::paint(image, Box{0, 0, width, height}, shape, [&](float, float y) {
            return draw::hsv(piece.hue, 0.7f, 1.0f - 0.4f * (y - piece.y) / piece.size);
        });
        draw::paint(image, draw::outline(shape, 1.5f), Colour{255, 255, 255, 90});
    }
    // Puts the middle of the title 30 above the middle of the picture: a logo 90 high in a height
    // of 480 starts at 165. The subtitle hangs 4 below the logo's height.
    const int titleY = height / 2 - fonts.logo.height() / 2 - 30;
    centredGradientText(image, fonts.logo, kGameTitle, width / 2, titleY, Colour{255, 246, 190}, kGoldDeep, 3);
    drawTextCentred(image, fonts.heading, "A picture puzzle game", width / 2, titleY + fonts.logo.height() + 4,
                    kText, kInk, 2);
    drawTextCentred(image, fonts.body, "Loading...", width / 2, height - 44, Colour{200, 204, 224}, kInk, 1);
    return image;
}

// Every measure is a fraction of size, so one drawing serves all icon sizes; only the shadow and
// the outline have a lower limit of 1, to stay visible in small icons.
Image icon(int size)
{
    Image image(size, size);
    const float s = static_cast<float>(size);
    const float inset = s * 0.04f;
    draw::paint(image, Box{0, 0, size, size}, draw::roundedRect(inset, inset, s - 2 * inset, s - 2 * inset, s * 0.18f),
                [&](float, float y) { return draw::hsv(222.0f, 0.6f, 0.62f - 0.32f * y / s); });
    const float piece = s * 0.5f;
    // A piece with its knobs spans 1 + 1.6 * 0.17, about 1.27 of its size, so this centres the
    // whole outline and not just the square; it then sits 2 percent lower.
    const float x = (s - piece * 1.27f) / 2, y = (s - piece * 1.27f) / 2 + s * 0.02f;
    const DistanceField shape = jigsawPiece(x, y, piece);
    const float shadow = std::max(1.0f, s / 40);
    draw::paint(image, [&](float px, float py) { return shape(px - shadow, py - shadow * 1.3f) - 0.5f; },
                Colour{0, 0, 0, 120});
    draw::paint(image, Box{0, 0, size, size}, shape,
                [&](float, float py) { return draw::hsv(40.0f, 0.75f, 1.0f - 0.35f * (py - y) / piece); });
    draw::paint(image, draw::outline(shape, std::max(1.0f, s / 48)), Colour{255, 255, 255, 140});
    return image;
}

Image mainMenu(const ScreenFonts& fonts)
{
    // Sizes and areas are in art units; fonts.scale must be the factor the fonts were opened at,
    // or text and areas no longer match.
    Image image = backdrop(640, 480, Colour{26, 40, 86}, Colour{44, 20, 66}, 220, 11, fonts.scale);
    logo(image, fonts.heading, 320, 16);
    well(image, menu_layout::kPackageList);
    well(image, menu_layout::kBrowser);
    raised(image, menu_layout::kButtonBar);
    return image;
}

// Built like the main menu, with the areas taken from credits_layout.
Image credits(const ScreenFonts& fonts)
{
    Image image = backdrop(640, 480, Colour{30, 36, 80}, Colour{40, 22, 62}, 240, 41, fonts.scale);
    logo(image, fonts.heading, 320, 16);
    well(image, credits_layout::kGame);
    well(image, credits_layout::kBuiltWith);
    raised(image, credits_layout::kButtonBar);
    return image;
}

Image playScreen(const ScreenFonts& fonts, bool withBuckets)
{
    // The two variants differ in gradient, disc hue and seed, so a player can tell them apart even
    // before looking at the buckets.
    Image image = withBuckets ? backdrop(640, 480, Colour{18, 56, 78}, Colour{16, 28, 52}, 180, 21, fonts.scale)
                              : backdrop(640, 480, Colour{54, 26, 84}, Colour{22, 18, 52}, 290, 22, fonts.scale);
    gradientText(image, fonts.heading, kGameTitle, 14, 10, Colour{255, 240, 170}, kGoldDeep, 2);
    const Area& board = play_layout::kBoard;
    well(image, board, 2);
    // Comes after the well, whose dark edge reaches 3 units outside the board and would otherwise
    // tint the frame.
    frame(image, board);
    well(image, play_layout::kHint, 2);
    raised(image, play_layout::kInfo);
    if (withBuckets)
        for (int n = 0; n < play_layout::kBuckets; ++n) {
            // Buckets are spaced by the pitch alone, and the count label shares the bucket's x; of
            // kBucket and kCountLabel only y, w and h are used.
            const int x = play_layout::kBucketX + n * play_layout::kBucketPitch;
            well(image, Area{x, play_layout::kBucket.y, play_layout::kBucket.w, play_layout::kBucket.h}, 4);
            raised(image, Area{x, play_layout::kCountLabel.y, play_layout::kCountLabel.w, play_layout::kCountLabel.h},
                   6);
        }
    return image;
}

Image preview(const ScreenFonts& fonts)
{
    Image image = backdrop(640, 480, Colour{24, 44, 84}, Colour{30, 22, 60}, 200, 31, fonts.scale);
    gradientText(image, fonts.heading, kGameTitle, 14, 10, Colour{255, 240, 170}, kGoldDeep, 2);
    well(image, picture_layout::kPreviewPicture, 2);
    // This area and the next both end at x = 624, leaving a margin of 16 on the right.
    raised(image, Area{436, 64, 188, 300});
    raised(image, Area{20, 400, 604, 64});
    return image;
}

Image finished(const ScreenFonts& fonts, const std::string& heading)
{
    // The heading is the caller's text in place of the game's title, so it is centred by its
    // measured width.
    Image image = backdrop(640, 480, Colour{40, 30, 84}, Colour{70, 26, 52}, 40, 41, fonts.scale);
    centredGradientText(image, fonts.heading, heading, 320, 14, Colour{255, 240, 170}, kGoldDeep, 2);
    const Area& picture = picture_layout::kFinishedPicture;
    well(image, picture, 2);
    frame(image, picture);
    raised(image, Area{120, 384, 400, 80});
    return image;
}

Image panel(const ScreenFonts& fonts, int width, int height, const std::string& heading,
            const std::vector<std::string>& paragraphs, int* textBottom)
{
    Image image = Image::atScale(width, height, fonts.scale);
    const int scale = fonts.scale;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float radius = 14;
    draw::paint(image, draw::roundedRect(0, 0, w, h, radius), Colour{196, 150, 64});
    // Inset by 2 units, which leaves the gold rectangle below visible as a border.
    draw::paint(image, Box{0, 0, width, height}, draw::roundedRect(2, 2, w - 4, h - 4, radius - 2),
                [&](float, float y) { return draw::mix(Colour{40, 50, 96}, Colour{20, 24, 54}, y / h); });
    // The heading's height plus 8 units above and 8 below, matching the y of 8 at which it is
    // drawn.
    const int band = artHeight(image, fonts.heading) + 16;
    // The rounded rectangle extends a radius below the band but the box ends at the band, so only
    // the upper corners come out rounded.
    draw::paint(image, Box{0, 0, width, band}, draw::roundedRect(2, 2, w - 4, band + radius, radius - 2),
                Colour{0, 0, 0, 70});
    draw::line(image, {14, band + 0.5f}, {w - 14, band + 0.5f}, 1.2f, Colour{196, 150, 64, 160});
    centredGradientText(image, fonts.heading, heading, width / 2, 8, Colour{255, 240, 170}, kGoldDeep, 1);
    // From here y counts pixels, not art units, as the wrapped text is placed and measured in
    // pixels. Each call's result, plus a gap of 6 units, is where the next paragraph starts.
    int y = (band + 14) * scale;
    for (const std::string& paragraph : paragraphs)
        y = drawWrappedText(image, fonts.body, paragraph, 22 * scale, y, (width - 44) * scale, kText,
                            Colour{0, 0, 0, 160}) +
            6 * scale;
    // Optional output in art units, rounded up: at scale 4 a y of 1001 gives 251. It includes the
    // gap after the last paragraph and is not compared with height.
    if (textBottom)
        *textBottom = (y + scale - 1) / scale;
    return image;
}

Image youDidIt(const ScreenFonts& fonts, int width, int height, const std::string& text)
{
    Image image = Image::atScale(width, height, fonts.scale);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float bw = w * 0.8f, bh = h * 0.36f;
    const float bx = (w - bw) / 2, by = (h - bh) / 2;
    draw::paint(image, draw::roundedRect(bx + 3, by + 5, bw, bh, 20), Colour{0, 0, 0, 150});
    draw::paint(image, draw::roundedRect(bx, by, bw, bh, 20), kGold);
    draw::paint(image, Box{0, 0, width, height}, draw::roundedRect(bx + 4, by + 4, bw - 8, bh - 8, 16),
                [&](float, float y) { return draw::mix(Colour{222, 70, 56}, Colour{140, 26, 52}, (y - by) / bh); });
    // The font's height is in pixels while by and bh are in art units, hence the conversion by
    // artHeight before halving.
    centredGradientText(image, fonts.logo, text, width / 2, static_cast<int>(by + bh / 2) - artHeight(image, fonts.logo) / 2,
                        Colour{255, 250, 210}, kGold, 2);
    Random random(777);
    for (int i = 0; i < 14; ++i) {
        float x, y;
        // Draws positions until one falls outside the banner widened by 14 units. The picture must
        // leave room for that: with a height of 200 the banner starts at 64, so stars fit above it
        // from y 16 to 50. With too little space on all sides the loop would not end.
        do {
            x = static_cast<float>(random.range(16, w - 16));
            y = static_cast<float>(random.range(16, h - 16));
        } while (x > bx - 14 && x < bx + bw + 14 && y > by - 14 && y < by + bh + 14);
        const float size = static_cast<float>(random.range(7, 15));
        const float turn = static_cast<float>(random.range(0, kPi));
        // The same star is filled twice with the same turn; the smaller gold one on top leaves the
        // deeper gold as a rim.
        draw::fillPolygon(image, star(x, y, size, turn), kGoldDeep);
        draw::fillPolygon(image, star(x, y, size - 2, turn), kGold);
    }
    return image;
}

} // namespace screen_art
