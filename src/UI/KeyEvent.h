#pragma once

#include <cstdint>

class UIThing;

/// A key event as it travels down the widget tree. source and id are filled
/// in by the widget that handles the event, before it notifies its listeners.
struct KeyEvent {
    UIThing* source = nullptr;
    int id = 0;
    std::uint16_t modifiers = 0;
    /// The translated key: keypad digits become '0'...'9', keypad Enter
    /// becomes Return.
    std::uint16_t key = 0;
    /// The SDL key symbol as it arrived.
    std::uint16_t rawKey = 0;
    /// The character the key types on the player's keyboard layout, as SDL
    /// reports it; 0 for none (key releases, keys that type nothing).
    char32_t character = 0;
};
