#pragma once

class Display;
class UIThing;

/// The marker of the control that has the keyboard focus: a gold line one
/// pixel wide just inside the control's rectangle, with a dark line inside
/// it so that the gold stands out on light and dark art alike. Drawn by
/// UIThing::paint after the control itself, never outside its rectangle, so
/// the control's own damage covers it.
namespace FocusFrame {

/// The gold of the outer line, 0xRRGGBB.
constexpr unsigned kGold = 0xf0c040;
/// The dark of the inner line, 0xRRGGBB.
constexpr unsigned kShade = 0x281408;

/// Draws the frame over widget when it has the focus, the player steers
/// with the keys (FocusHandler::keysSteer) and the widget shows the frame
/// (UIThing::showsFocusFrame); nothing for a widget smaller than 4 x 4.
void drawFor(Display& display, const UIThing& widget);

} // namespace FocusFrame
