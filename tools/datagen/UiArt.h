#pragma once

#include "Image.h"

/// Procedural pictures of the widget toolkit's parts: button looks, check
/// boxes, scroll bar and slider parts, cursors and the thumbnail placeholder.
/// Edges are antialiased into the alpha channel. Sizes are in art units; a
/// part made at scale N is drawn anew at N pixels per unit, N times the size
/// of the scale-1 part.
namespace ui_art {

enum class ButtonLook { Normal, Hover, Pressed, Focus, Disabled };
enum class ButtonIcon { None, Left, Right, Plus, Minus, Cycle };

Image button(int width, int height, ButtonLook look, ButtonIcon icon = ButtonIcon::None, int scale = 1);

/// 20 × 20; a disabled box shows neither state.
Image checkBox(bool checked, bool enabled, int scale = 1);
Image radioButton(bool checked, bool enabled, int scale = 1);

/// The list scroll bar's 10 × 10 parts.
Image scrollArrow(bool up, int scale = 1);
Image scrollKnob(int scale = 1);

Image sliderKnob(int scale = 1);
Image sliderTrack(int width, int height, int scale = 1);
/// A translucent bar laid over a list's selected item.
Image listHighlight(int width, int height, int scale = 1);

/// The arrow's tip is at kArrowHotSpot, the hand's finger tip at kHandHotSpot.
Image arrowCursor(int scale = 1);
Image handCursor(int scale = 1);
const int kArrowHotSpot[2] = {1, 1};
const int kHandHotSpot[2] = {7, 1};

/// Stands for a picture whose thumbnail is not made yet; thumbnail sized.
Image placeholder(int width, int height, int scale = 1);

/// Stands for a picture whose thumbnail cannot be made: a torn frame with a
/// red cross; thumbnail sized.
Image brokenPicture(int width, int height, int scale = 1);

} // namespace ui_art
