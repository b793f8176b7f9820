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
    auto size = display.textureSizes.find(texture);
    if (size == display.textureSizes.end())
        return;
    display.draw(texture, x - size->second.width / 2, y - size->second.height / 2);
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
