#pragma once

#include "UI/KeyEvent.h"

/// Told of the key events a widget handles itself.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void keyPressed(const KeyEvent& /*event*/) {}
    virtual void keyReleased(const KeyEvent& /*event*/) {}
    /// Kept for the interface's shape; nothing in the toolkit calls it.
    virtual void keyTyped(const KeyEvent& /*event*/) {}
};
