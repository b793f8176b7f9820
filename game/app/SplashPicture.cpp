/*
 * Shows the loading picture and later fades it out over the menu. SplashPicture keeps one texture
 * for its whole life. SplashFade keeps the decoded surface instead and makes a new texture from it
 * whenever the opacity step changes; its draw returns false once there is nothing left to show.
 */
#include "game/app/SplashPicture.h"

#include "Core/Loop/Clock.h"
#include "Graphics/Display.h"
#include "Graphics/SurfaceUtilities.h"

#include <algorithm>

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

SplashFade::SplashFade(Display* display, const std::string& imageName)
    : display_(display), picture_(display ? loadSurface(imageName) : nullptr)
{
}

SplashFade::~SplashFade()
{
    if (texture_ != 0 && display_)
        display_->releaseTexture(texture_);
    if (picture_)
        SDL_FreeSurface(picture_);
}

int SplashFade::opacityAfter(std::uint32_t elapsedMs)
{
    // Also keeps the unsigned subtraction below from wrapping round.
    if (elapsedMs >= kFadeMs)
        return 0;
    // Rounded down to a step, so that a step is never more opaque than the
    // time says.
    const int step = static_cast<int>((kFadeMs - elapsedMs) * kSteps / kFadeMs);
    // After 100 ms, 500 * 24 / 600 gives step 20 and an opacity of 212. After 575 ms the step is 1
    // and the opacity 10; from 576 ms on it is 0.
    return std::clamp(step * SDL_ALPHA_OPAQUE / kSteps, 0, static_cast<int>(SDL_ALPHA_OPAQUE));
}

bool SplashFade::draw(Display& display)
{
    const std::uint32_t now = zel::milliseconds();
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    const int opacity = opacityAfter(now - start_);
    // The texture belongs to display_, so it is not drawn on another display.
    if (opacity == 0 || !picture_ || &display != display_)
        return false;
    // textureOpacity_ starts at -1, which no opacity equals, so the first drawing makes a texture.
    if (opacity != textureOpacity_) {
        if (texture_ != 0)
            display_->releaseTexture(texture_);
        SDL_SetAlpha(picture_, opacity == SDL_ALPHA_OPAQUE ? 0 : SDL_SRCALPHA, static_cast<Uint8>(opacity));
        texture_ = display_->prepareTexture(picture_, std::string());
        textureOpacity_ = opacity;
    }
    if (texture_ != 0)
        display.draw(texture_, 0, 0);
    return true;
}
