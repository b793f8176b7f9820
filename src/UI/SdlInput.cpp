#include "UI/UISystem.h"

#include "UI/KeyEvent.h"
#include "UI/MouseEvent.h"

namespace {

MouseEvent buttonEvent(const SDL_MouseButtonEvent& button, std::uint16_t modifiers)
{
    MouseEvent event;
    event.modifiers = modifiers;
    event.x = button.x;
    event.y = button.y;
    event.button = button.button;
    return event;
}

} // namespace

void UISystem::inputEvent(const SDL_Event& event, std::uint16_t key, std::uint16_t modifiers, bool clicked)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        KeyEvent pressed;
        pressed.modifiers = modifiers;
        pressed.key = key;
        pressed.rawKey = static_cast<std::uint16_t>(event.key.keysym.sym);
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
        motion.x = event.motion.x;
        motion.y = event.motion.y;
        motion.xrel = event.motion.xrel;
        motion.yrel = event.motion.yrel;
        motion.buttons = event.motion.state;
        mouseMoved(motion);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        mousePressed(buttonEvent(event.button, modifiers));
        break;
    case SDL_MOUSEBUTTONUP:
        mouseReleased(buttonEvent(event.button, modifiers));
        if (clicked) {
            // A click carries no modifiers.
            mouseClicked(buttonEvent(event.button, 0));
        }
        break;
    default:
        break;
    }
}
