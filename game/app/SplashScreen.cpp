/*
 * Loads one texture on the display that is current at construction, draws it at the top-left
 * corner, and releases it on the display current at destruction; without a texture nothing is
 * drawn.
 */
#include "game/app/SplashScreen.h"

#include "Graphics/Display.h"

namespace {

const char* const kTypeName = "SplashScreen";

} // namespace

SplashScreen::SplashScreen(const std::string& imageName)
{
    if (Display::current)
        texture = Display::current->loadTexture(imageName);
}

SplashScreen::~SplashScreen()
{
    if (texture != 0 && Display::current)
        Display::current->releaseTexture(texture);
}

std::string SplashScreen::getTypeName() const
{
    return kTypeName;
}

void SplashScreen::draw(Display& display)
{
    if (texture != 0)
        display.draw(texture, 0, 0);
}
