#pragma once

#include "Image.h"

#include <functional>
#include <string>
#include <vector>

/// The folder the DejaVu faces are installed in on Debian.
extern const char* const kDefaultFontFolder;

/// Writes the game's generated data below an output folder:
/// - content/: fonts, cursors, skins, screen pictures, sounds, the title
///   music, the splash and the placeholder, under their resource names ("fonts\\Expo.png" becomes
///   content/fonts/Expo.png), to be packed into the game's data package;
///   every skin, cursor and screen picture also at the scale variant factors
///   2 to 4, beside it under its variant name;
/// - pictures/: the puzzle pictures and manifests, for inspection;
/// - packages/: one ".picpak" picture package per picture package recipe;
/// - icons/: the desktop icons, icons/hicolor/<N>x<N>/apps/pixaroon.png
///   for N = 48, 128 and 256, laid out as they are installed.
/// Output is the same on every run.
class ContentGenerator {
public:
    ContentGenerator(std::string outputFolder, std::string fontFolder);

    /// Removes what an earlier run wrote, then writes everything. False at the
    /// first failure, which is reported on standard error.
    bool run();

    /// Resource names of everything written to content/, in writing order.
    const std::vector<std::string>& written() const { return written_; }

private:
    bool clearEarlierOutput() const;
    bool writeFonts();
    bool writeWidgets();
    /// The screen pictures, written as palette PNGs (a quarter of the
    /// decoded size of RGBA; pixels with alpha below 128 take the game's
    /// transparent colour), and the splash.
    bool writeScreens();
    bool writeSounds();
    bool writeMusic();
    bool writePictures() const;
    /// The window icon in content/ and the desktop icons in icons/.
    bool writeIcons();

    std::string fontPath(const std::string& fileName) const;
    /// The file for a resource name below content/, with its folders created.
    std::string contentPath(const std::string& resourceName) const;
    /// Writes a resource's encoded bytes below content/ and records its name.
    bool writeContent(const std::string& resourceName, const std::string& bytes);
    bool png(const std::string& resourceName, const Image& image);
    /// Writes a skin image at every scale variant factor, each painted anew
    /// at that scale, under its variant name.
    bool skin(const std::string& resourceName, const std::function<Image(int scale)>& paint);
    bool wav(const std::string& resourceName, const std::vector<float>& samples);

    std::string outputFolder_;
    std::string fontFolder_;
    std::vector<std::string> written_;
    int listItemHeight_ = 0;
};
