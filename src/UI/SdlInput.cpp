/*
 * Turns one SDL event into the widget events of the UI system. Pointer positions are mapped from
 * window pixels to the logical plane first, while key and modifiers come ready from the caller,
 * which also decides whether a button release counts as a click. A resize repaints everything and
 * refreshes the hover state; other event types are ignored.
 */
#include "UI/UISystem.h"

#include "Graphics/Display.h"
#include "UI/KeyEvent.h"
#include "UI/MouseEvent.h"

namespace {

/// The window pixel (x, y) as a point of the logical plane.
void toPlane(const Display* display, int x, int y, int& planeX, int& planeY)
{
    // Without a display there is no mapping, and window pixels pass unchanged.
    planeX = display ? display->mapping().logicalX(x) : x;
    planeY = display ? display->mapping().logicalY(y) : y;
}

MouseEvent buttonEvent(const Display* display, const SDL_MouseButtonEvent& button, std::uint16_t modifiers)
{
    MouseEvent event;
    event.modifiers = modifiers;
    toPlane(display, button.x, button.y, event.x, event.y);
    event.button = button.button;
    return event;
}

} // namespace

void UISystem::inputEvent(const SDL_Event& event, std::uint16_t key, std::uint16_t modifiers, bool clicked)
{
    // Widgets hear the pointer in the logical plane, wherever the window
    // shows it.
    const Display* display = context().display;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyEvent pressed;
        pressed.modifiers = modifiers;
        pressed.key = key;
        pressed.rawKey = static_cast<std::uint16_t>(event.key.keysym.sym);
        // SDL fills in unicode only for a key press, so a release keeps the event's default
        // character.
        if (event.type == SDL_KEYDOWN)
            pressed.character = event.key.keysym.unicode;
        if (event.type == SDL_KEYDOWN)
            keyPressed(pressed);
        else
            keyReleased(pressed);
        break;
    }
    case SDL_MOUSEMOTION: {
        MouseEvent motion;
        motion.modifiers = modifiers;
        toPlane(display, event.motion.x, event.motion.y, motion.x, motion.y);
        int fromX = 0;
        int fromY = 0;
        // The step is the difference of two mapped points, not a mapped step, so rounding does not
        // add up over many small moves. Were the mapping to halve pixels and round down, a move
        // from 3 to 4 would give 2 - 1 = 1, where halving the step alone would give 0.
        toPlane(display, event.motion.x - event.motion.xrel, event.motion.y - event.motion.yrel, fromX, fromY);
        motion.xrel = motion.x - fromX;
        motion.yrel = motion.y - fromY;
        // A mask of all buttons held, unlike the single button number in buttonEvent.
        motion.buttons = event.motion.state;
        mouseMoved(motion);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        mousePressed(buttonEvent(display, event.button, modifiers));
        break;
    case SDL_MOUSEBUTTONUP:
        mouseReleased(buttonEvent(display, event.button, modifiers));
        // The release is delivered before the click it completes.
        if (clicked) {
            // A click carries no modifiers.
            mouseClicked(buttonEvent(display, event.button, 0));
        }
        break;
    case SDL_VIDEORESIZE:
        // The window was given its new size: everything is shown again.
        repaintAll();
        forgetPresented();
        refreshHover();
        break;
    default:
        break;
    }
}
