#pragma once

#include "UI/MouseEvent.h"

/// Told of the mouse events a widget handles itself, by the operation of
/// the same name.
class MouseListener {
public:
    virtual ~MouseListener() = default;
    virtual void mousePressed(const MouseEvent& /*event*/) {}
    virtual void mouseReleased(const MouseEvent& /*event*/) {}
    virtual void mouseClicked(const MouseEvent& /*event*/) {}
    virtual void mouseDoubleClicked(const MouseEvent& /*event*/) {}
    virtual void mouseMoved(const MouseEvent& /*event*/) {}
    virtual void mouseEntered(const MouseEvent& /*event*/) {}
    virtual void mouseExited(const MouseEvent& /*event*/) {}
};
