#pragma once

#include "UI/Canvas.h"
#include "game/library/MainMenuDlg.h"

#include <SDL.h>

#include <cstdint>
#include <string>

/// The picture shown while the game loads: a canvas that holds its own
/// texture, loaded by name, and draws it at the top-left corner of the
/// screen at the texture's size. The texture is released with the splash.
class SplashPicture : public Canvas {
public:
    /// Loads imageName on display, which must outlive the splash; a missing
    /// image or a null display leaves the splash empty (the display logs a
    /// missing image).
    SplashPicture(Display* display, const std::string& imageName);
    /// Releases the texture on the display it was loaded on.
    ~SplashPicture() override;

    SplashPicture(const SplashPicture&) = delete;
    SplashPicture& operator=(const SplashPicture&) = delete;

    std::string getTypeName() const override;
    /// The texture at the screen position (0, 0), wherever the splash lies.
    void draw(Display& display) override;

private:
    Display* display_;
};

/// The splash laid over the main menu once loading is done: it fades from
/// opaque to nothing over kFadeMs of the game clock, counted from its first
/// drawing, while the menu under it already answers (see MenuCover).
class SplashFade : public MenuCover {
public:
    static constexpr std::uint32_t kFadeMs = 600;
    /// Steps of opacity the fade goes through; a texture is made per step.
    static constexpr int kSteps = 24;

    /// Decodes imageName for display, which must outlive the fade; a missing
    /// image fades nothing (the image gate logs it).
    SplashFade(Display* display, const std::string& imageName);
    ~SplashFade() override;
    SplashFade(const SplashFade&) = delete;
    SplashFade& operator=(const SplashFade&) = delete;

    bool draw(Display& display) override;
    /// The opacity (255 opaque) the fade has after elapsedMs.
    static int opacityAfter(std::uint32_t elapsedMs);

private:
    Display* display_;
    SDL_Surface* picture_ = nullptr;
    int texture_ = 0;
    int textureOpacity_ = -1;
    bool started_ = false;
    std::uint32_t start_ = 0;
};
