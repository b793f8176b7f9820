#pragma once

#include <cstdint>

class UIThing;

/// A mouse event as it travels down the widget tree. source and id are
/// filled in by the widget that handles the event, before it notifies its
/// listeners. x and y are screen coordinates.
struct MouseEvent {
    UIThing* source = nullptr;
    int id = 0;
    /// SDL modifier state of the most recent key event.
    std::uint16_t modifiers = 0;
    int x = 0;
    int y = 0;
    /// Button events: 1 left, 2 middle, 3 right (SDL numbering).
    int button = 0;
    /// Movement events: the motion since the previous one.
    int xrel = 0;
    int yrel = 0;
    /// Movement events: the buttons held, as SDL's button mask
    /// (SDL_BUTTON(1) for the left button).
    std::uint8_t buttons = 0;
};
