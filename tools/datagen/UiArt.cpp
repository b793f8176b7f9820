/*
 * Paints each widget part in layers from back to front, so a later shape covers those before it
 * and the order of the calls matters. A part starts from Image::atScale and is then described in
 * art units, whatever the scale. Shapes are distance fields, below zero inside and above zero
 * outside, which draw::paint fills with a flat colour or a vertical gradient. Buttons take their
 * colours from coloursFor and finish with drawIcon, and both cursors go through cursorImage. The
 * functions share no changing state.
 */
#include "UiArt.h"

#include "Drawing.h"

#include <algorithm>
#include <cmath>

namespace ui_art {

namespace {

const float kPi = 3.14159265f;

struct LookColours {
    Colour top, bottom, border, gloss;
};

// Pressed has its dark end at the top and its light end at the bottom, the reverse of the other
// looks, which makes the button appear sunk. Focus shares the colours of Normal; button() tells it
// apart by a ring.
LookColours coloursFor(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Hover:
        return {{66, 112, 172}, {40, 72, 128}, {22, 38, 74}, {255, 255, 255, 36}};
    case ButtonLook::Pressed:
        return {{28, 56, 106}, {62, 112, 176}, {12, 22, 46}, {255, 255, 255, 20}};
    case ButtonLook::Disabled:
        return {{128, 132, 140, 200}, {90, 94, 102, 200}, {58, 60, 66, 200}, {255, 255, 255, 30}};
    case ButtonLook::Normal:
    case ButtonLook::Focus:
        break;
    }
    // Dark enough that the light button text stands out at 4.5:1 or more.
    return {{48, 90, 148}, {26, 52, 100}, {18, 32, 64}, {255, 255, 255, 28}};
}

Colour iconColour(ButtonLook look)
{
    return look == ButtonLook::Disabled ? Colour{200, 202, 208, 220} : Colour{244, 244, 250};
}

void drawIcon(Image& image, ButtonIcon icon, ButtonLook look)
{
    const float cx = image.artWidth() / 2.0f;
    const float cy = image.artHeight() / 2.0f + (look == ButtonLook::Pressed ? 1.0f : 0.0f);
    // s is half the icon's extent: a 120 by 30 button gives 30 * 0.22 = 6.6 units.
    const float s = std::min(image.artWidth(), image.artHeight()) * 0.22f;
    const Colour colour = iconColour(look);
    const Colour shadow{0, 0, 0, 90};
    // Runs the drawing twice, first as a shadow one unit right and down, then in the icon's colour
    // on top.
    auto both = [&](auto paintAt) {
        paintAt(1.0f, shadow);
        paintAt(0.0f, colour);
    };
    switch (icon) {
    case ButtonIcon::None:
        return;
    case ButtonIcon::Left:
    case ButtonIcon::Right: {
        // d mirrors the triangle about cx. For Right with s = 5 the tip is at cx + 5 and the base
        // at cx - 4, reaching 5.5 above and below cy.
        const float d = icon == ButtonIcon::Left ? -1.0f : 1.0f;
        both([&](float o, Colour c) {
            draw::fillPolygon(image, {{cx + d * s + o, cy + o}, {cx - d * s * 0.8f + o, cy - s * 1.1f + o},
                                      {cx - d * s * 0.8f + o, cy + s * 1.1f + o}},
                              c);
        });
        return;
    }
    case ButtonIcon::Plus:
    case ButtonIcon::Minus:
        both([&](float o, Colour c) {
            draw::line(image, {cx - s + o, cy + o}, {cx + s + o, cy + o}, s * 0.55f, c);
            if (icon == ButtonIcon::Plus)
                draw::line(image, {cx + o, cy - s + o}, {cx + o, cy + s + o}, s * 0.55f, c);
        });
        return;
    case ButtonIcon::Cycle: {
        const float r = std::min(image.artWidth(), image.artHeight()) * 0.3f;
        both([&](float o, Colour c) {
            const float ox = cx + o, oy = cy + o;
            // Three quarters of a ring, open at the top right, with an arrow head.
            auto arc = [=](float x, float y) {
                // The distance to the circle of radius r, less half the band's width, is below
                // zero within the band: r = 10 covers radii 7.8 to 12.2.
                const float ring = std::fabs(std::hypot(x - ox, y - oy) - r) - r * 0.22f;
                const float angle = std::atan2(y - oy, x - ox);
                // y grows downwards, so angles between -pi / 2 and 0 are the top right quarter.
                // Raising the field to at least 2 there puts it outside the shape and leaves the
                // gap.
                return angle > -kPi / 2 && angle < 0.0f ? std::max(ring, 2.0f) : ring;
            };
            draw::paint(image, arc, c);
            // The arrow head sits at the top of the ring, where the gap begins, and points right
            // into it.
            const float tipX = ox, tipY = oy - r;
            draw::fillPolygon(image, {{tipX + r * 0.7f, tipY}, {tipX - r * 0.15f, tipY - r * 0.6f},
                                      {tipX - r * 0.15f, tipY + r * 0.6f}},
                              c);
        });
        return;
    }
    }
}

// A point is inside the union when it is inside either shape, so the smaller distance decides. The
// lambda owns both fields, so the result can outlive the arguments.
DistanceField unite(DistanceField a, DistanceField b)
{
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

DistanceField grow(DistanceField shape, float amount)
{
    return [shape = std::move(shape), amount](float x, float y) { return shape(x, y) - amount; };
}

// The shape moves by (dx, dy) because the lookup moves the other way: with dx = 1.5, x = 5 asks
// the original at 3.5.
DistanceField shift(DistanceField shape, float dx, float dy)
{
    return [shape = std::move(shape), dx, dy](float x, float y) { return shape(x - dx, y - dy); };
}

/// A white cursor shape with a black edge and a soft shadow below right.
Image cursorImage(int width, int height, const DistanceField& shape, int scale)
{
    Image image = Image::atScale(width, height, scale);
    // The shadow reaches 2.5 units beyond the shape to the right and below, the black edge 1.1
    // units all round. A shape has to leave that much room within width and height, or it is cut
    // off.
    draw::paint(image, grow(shift(shape, 1.5f, 1.5f), 1.0f), Colour{0, 0, 0, 60});
    draw::paint(image, grow(shape, 1.1f), Colour{0, 0, 0});
    draw::paint(image, shape, Colour{255, 255, 255});
    return image;
}

} // namespace

Image button(int width, int height, ButtonLook look, ButtonIcon icon, int scale)
{
    Image image = Image::atScale(width, height, scale);
    const LookColours colours = coloursFor(look);
    // Low buttons get smaller corners: height 18 gives 6, and from height 24 on the radius stays
    // 8.
    const float radius = std::min(8.0f, height / 3.0f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (look == ButtonLook::Focus)
        draw::paint(image, draw::roundedRect(0, 0, w, h, radius + 1), Colour{255, 204, 84});
    // The gold shape fills the whole button and the layers above it are inset by 1.5, so a ring
    // stays visible and the outer size is the same for every look.
    const float inset = look == ButtonLook::Focus ? 1.5f : 0.0f;
    draw::paint(image, draw::roundedRect(inset, inset, w - 2 * inset, h - 2 * inset, radius), colours.border);
    const float bodyInset = inset + 1.0f;
    draw::paint(image, Box{0, 0, width, height},
                draw::roundedRect(bodyInset, bodyInset, w - 2 * bodyInset, h - 2 * bodyInset, radius - 1),
                [&](float, float y) { return draw::mix(colours.top, colours.bottom, y / h); });
    // At height 30 without focus the gloss shape spans y 2 to 16 and the box ends it at 15, so
    // only the upper half is lit.
    draw::paint(image, Box{0, 0, width, height / 2},
                draw::roundedRect(bodyInset + 1, bodyInset + 1, w - 2 * bodyInset - 2, h / 2 - bodyInset, radius - 2),
                colours.gloss);
    drawIcon(image, icon, look);
    return image;
}

Image checkBox(bool checked, bool enabled, int scale)
{
    Image image = Image::atScale(20, 20, scale);
    const Colour border = enabled ? Colour{26, 36, 68} : Colour{96, 98, 104, 220};
    const Colour top = enabled ? Colour{240, 242, 248} : Colour{160, 162, 168, 220};
    const Colour bottom = enabled ? Colour{196, 204, 222} : Colour{132, 134, 140, 220};
    draw::paint(image, draw::roundedRect(1, 1, 18, 18, 4), border);
    draw::paint(image, Box{0, 0, 20, 20}, draw::roundedRect(2.5f, 2.5f, 15, 15, 3),
                [&](float, float y) { return draw::mix(top, bottom, y / 20.0f); });
    if (checked) {
        const Colour tick = enabled ? Colour{32, 132, 72} : Colour{88, 92, 100};
        // Both strokes share the point (8.5, 14), which closes the tick's corner. A disabled box
        // that is checked gets the tick too, in grey.
        draw::line(image, {5.5f, 10.5f}, {8.5f, 14.0f}, 2.6f, tick);
        draw::line(image, {8.5f, 14.0f}, {14.5f, 5.5f}, 2.6f, tick);
    }
    return image;
}

Image radioButton(bool checked, bool enabled, int scale)
{
    Image image = Image::atScale(20, 20, scale);
    const Colour border = enabled ? Colour{26, 36, 68} : Colour{96, 98, 104, 220};
    const Colour top = enabled ? Colour{240, 242, 248} : Colour{160, 162, 168, 220};
    const Colour bottom = enabled ? Colour{196, 204, 222} : Colour{132, 134, 140, 220};
    draw::fillCircle(image, 10, 10, 9, border);
    draw::paint(image, draw::circleBox(10, 10, 8), draw::circle(10, 10, 7.6f),
                [&](float, float y) { return draw::mix(top, bottom, y / 20.0f); });
    if (checked)
        draw::fillCircle(image, 10, 10, 4.2f, enabled ? Colour{40, 92, 176} : Colour{88, 92, 100});
    return image;
}

Image scrollArrow(bool up, int scale)
{
    Image image = Image::atScale(10, 10, scale);
    draw::paint(image, draw::roundedRect(0, 0, 10, 10, 2.5f), Colour{18, 28, 58});
    draw::paint(image, Box{0, 0, 10, 10}, draw::roundedRect(1, 1, 8, 8, 2),
                [](float, float y) { return draw::mix(Colour{96, 140, 204}, Colour{48, 82, 140}, y / 10); });
    // The down arrow mirrors the up arrow about the middle: 10 - 2.6 = 7.4 and 10 - 6.8 = 3.2.
    const float tip = up ? 2.6f : 7.4f, base = up ? 6.8f : 3.2f;
    draw::fillPolygon(image, {{5, tip}, {8, base}, {2, base}}, Colour{240, 244, 252});
    return image;
}

Image scrollKnob(int scale)
{
    Image image = Image::atScale(10, 10, scale);
    draw::paint(image, draw::roundedRect(0, 0, 10, 10, 3), Colour{84, 60, 14});
    draw::paint(image, Box{0, 0, 10, 10}, draw::roundedRect(1, 1, 8, 8, 2.5f),
                [](float, float y) { return draw::mix(Colour{255, 222, 128}, Colour{206, 150, 44}, y / 10); });
    for (float y : {3.5f, 5.5f})
        draw::line(image, {3, y}, {7, y}, 0.9f, Colour{120, 84, 20, 200});
    return image;
}

Image sliderKnob(int scale)
{
    Image image = Image::atScale(14, 22, scale);
    draw::paint(image, draw::roundedRect(0, 0, 14, 22, 4), Colour{84, 56, 10});
    draw::paint(image, Box{0, 0, 14, 22}, draw::roundedRect(1, 1, 12, 20, 3.5f),
                [](float, float y) { return draw::mix(Colour{255, 224, 132}, Colour{200, 142, 40}, y / 22); });
    for (float x : {4.5f, 7.0f, 9.5f})
        draw::line(image, {x, 7}, {x, 15}, 1.0f, Colour{120, 80, 18, 210});
    return image;
}

Image sliderTrack(int width, int height, int scale)
{
    Image image = Image::atScale(width, height, scale);
    const float mid = height / 2.0f;
    const float w = static_cast<float>(width);
    // The light strip is the groove's shape one unit lower, so only its bottom edge shows. At
    // height 22 the strip spans y 9 to 15 and the groove 8 to 14. A height below 8 would cut the
    // strip.
    draw::paint(image, draw::roundedRect(1, mid - 2, w - 2, 6, 3), Colour{255, 255, 255, 60});
    draw::paint(image, draw::roundedRect(1, mid - 3, w - 2, 6, 3), Colour{12, 16, 34});
    draw::paint(image, draw::roundedRect(2, mid - 2, (w - 4) * 0.999f, 4, 2), Colour{44, 54, 90});
    return image;
}

Image listHighlight(int width, int height, int scale)
{
    Image image = Image::atScale(width, height, scale);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Nearly opaque, under the dark text of the selected row.
    draw::paint(image, draw::roundedRect(0, 0, w, h, std::min(5.0f, h / 3)), Colour{255, 214, 96, 235});
    draw::paint(image, draw::roundedRect(1, 1, w - 2, h - 2, std::min(4.0f, h / 3)), Colour{255, 226, 140, 64});
    return image;
}

Image arrowCursor(int scale)
{
    // The tip at (1.2, 1.2) leaves room for the 1.1 edge and lies in the unit square that
    // kArrowHotSpot names, so the two have to change together.
    const std::vector<Point> arrow = {{1.2f, 1.2f},  {1.2f, 17.5f}, {5.2f, 13.8f}, {8.0f, 20.0f},
                                      {10.6f, 18.8f}, {7.8f, 12.8f}, {13.0f, 12.8f}};
    return cursorImage(16, 24, draw::polygon(arrow), scale);
}

Image handCursor(int scale)
{
    // The parts are united before painting, so the black edge runs around the whole hand. Painted
    // one by one, each part would draw its edge across its neighbours. The top end of this first
    // capsule belongs to kHandHotSpot.
    DistanceField hand = draw::capsule({7.5f, 3.0f}, {7.5f, 12.0f}, 3.6f);
    hand = unite(hand, draw::roundedRect(4.5f, 10.0f, 12.0f, 10.5f, 3.5f));
    hand = unite(hand, draw::capsule({10.6f, 10.5f}, {10.6f, 12.5f}, 3.2f));
    hand = unite(hand, draw::capsule({13.4f, 11.2f}, {13.4f, 13.0f}, 3.0f));
    hand = unite(hand, draw::capsule({5.0f, 16.5f}, {2.4f, 12.6f}, 3.2f));
    return cursorImage(20, 24, hand, scale);
}

Image placeholder(int width, int height, int scale)
{
    Image image = Image::atScale(width, height, scale);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    draw::paint(image, draw::roundedRect(0, 0, w, h, 5), Colour{16, 20, 40});
    draw::paint(image, Box{0, 0, width, height}, draw::roundedRect(1, 1, w - 2, h - 2, 4),
                [&](float, float y) { return draw::mix(Colour{58, 66, 96}, Colour{36, 42, 66}, y / h); });
    const Colour muted{104, 116, 150};
    draw::fillCircle(image, w * 0.68f, h * 0.32f, h * 0.1f, Colour{150, 156, 176});
    draw::fillPolygon(image, {{w * 0.16f, h * 0.78f}, {w * 0.38f, h * 0.42f}, {w * 0.52f, h * 0.62f},
                              {w * 0.62f, h * 0.5f}, {w * 0.84f, h * 0.78f}},
                      muted);
    // The dots keep a fixed spacing while the shapes above stretch with the size: w = 100 puts
    // them at 42, 50 and 58.
    for (int i = 0; i < 3; ++i)
        draw::fillCircle(image, w / 2 + (i - 1) * 8.0f, h * 0.9f, 1.8f, Colour{150, 156, 176});
    return image;
}

Image brokenPicture(int width, int height, int scale)
{
    Image image = Image::atScale(width, height, scale);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    draw::paint(image, draw::roundedRect(0, 0, w, h, 5), Colour{40, 16, 22});
    draw::paint(image, Box{0, 0, width, height}, draw::roundedRect(1, 1, w - 2, h - 2, 4),
                [&](float, float y) { return draw::mix(Colour{88, 52, 62}, Colour{58, 34, 44}, y / h); });
    const Colour paper{150, 132, 140};
    // The facing edges of the two halves zigzag in parallel, 0.06 of the width apart: 0.50 and
    // 0.56 at the top, 0.44 and 0.50 in the middle, 0.52 and 0.58 at the bottom.
    draw::fillPolygon(image, {{w * 0.22f, h * 0.2f}, {w * 0.5f, h * 0.2f}, {w * 0.44f, h * 0.48f},
                              {w * 0.52f, h * 0.8f}, {w * 0.22f, h * 0.8f}},
                      paper);
    draw::fillPolygon(image, {{w * 0.56f, h * 0.2f}, {w * 0.78f, h * 0.2f}, {w * 0.78f, h * 0.8f},
                              {w * 0.58f, h * 0.8f}, {w * 0.5f, h * 0.48f}},
                      paper);
    const Colour cross{230, 60, 60};
    draw::line(image, {w * 0.36f, h * 0.3f}, {w * 0.64f, h * 0.7f}, 3.0f, cross);
    draw::line(image, {w * 0.64f, h * 0.3f}, {w * 0.36f, h * 0.7f}, 3.0f, cross);
    return image;
}

} // namespace ui_art
