#include "game/app/SplashPicture.h"

#include "Graphics/Display.h"

namespace {

const char* const kTypeName = "SplashPicture";

} // namespace

SplashPicture::SplashPicture(const std::string& imageName)
{
    if (Display::current)
        texture = Display::current->loadTexture(imageName);
}

SplashPicture::~SplashPicture()
{
    if (texture != 0 && Display::current)
        Display::current->releaseTexture(texture);
}

std::string SplashPicture::getTypeName() const
{
    return kTypeName;
}

void SplashPicture::draw(Display& display)
{
    if (texture != 0)
        display.draw(texture, 0, 0);
}
