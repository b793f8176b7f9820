#pragma once

#include "UI/Canvas.h"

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
