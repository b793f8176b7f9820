/*
 * Draws whatever texture the derived skin reports for the moment, and passes animation events on
 * to the listeners.
 */
#include "Graphics/Skin.h"

#include "Graphics/Display.h"
#include "Graphics/SkinListener.h"

void Skin::draw(Display& display, int x, int y, bool centred)
{
    const int texture = currentTexture();
    if (texture == 0)
        return;
    if (!centred) {
        display.draw(texture, x, y);
        return;
    }
    // Centring needs the size, so it is asked for only once the texture is known.
    if (!display.hasTexture(texture))
        return;
    const TextureSize size = display.textureSize(texture);
    // Halves round down: a 5 pixel wide frame centred on x = 10 starts at 8.
    display.draw(texture, x - size.width / 2, y - size.height / 2);
}

void Skin::addListener(SkinListener* listener)
{
    listeners.add(listener);
}

void Skin::removeListener(SkinListener* listener)
{
    listeners.remove(listener);
}

void Skin::notifyAnimationLooped()
{
    listeners.notify(&SkinListener::animationLooped);
}

void Skin::notifyFrameChanged()
{
    listeners.notify(&SkinListener::frameChanged);
}
