#include "game/app/SplashPicture.h"

#include "Graphics/Display.h"

namespace {

const char* const kTypeName = "SplashPicture";

} // namespace

SplashPicture::SplashPicture(Display* display, const std::string& imageName) : display_(display)
{
    if (display_)
        texture = display_->loadTexture(imageName);
}

SplashPicture::~SplashPicture()
{
    if (texture != 0 && display_)
        display_->releaseTexture(texture);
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
