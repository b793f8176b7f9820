#pragma once

#include "PackageWriter.h"

#include <cstdio>
#include <string>
#include <vector>

/// Makes a picture package the game lists from a folder of photos: every
/// JPEG, PNG or BMP file directly in the folder, in natural file-name order,
/// is fitted to the board as the game fits a picture (turned upright,
/// scaled to cover 400 x 300 and cut around its centre), stored as a JPEG of
/// quality 90 under "<picture folder>\\<file title>.jpg", and listed in the
/// manifest "<package name>\\manifest.ini". Names in a manifest cannot hold
/// blanks or commas, so those become "_" in the stored names. Nothing that
/// cannot be used stops the work: it is reported by name and skipped.
class PicturePackageMaker {
public:
    static constexpr int kJpegQuality = 90;

    /// packageName is what the game lists the package as (its file name up
    /// to the first "."); pictureFolder the folder the pictures are stored
    /// in inside the package. Progress and skipped entries are reported,
    /// one line each, to messages.
    PicturePackageMaker(const std::string& packageName, const std::string& pictureFolder, std::FILE* messages);

    /// Adds the photos of folder. Subfolders, other files and photos that
    /// cannot be read, decoded or fitted are reported and skipped; so is a
    /// JPEG that does not decode whole (cut short or damaged), which the
    /// game would show with a grey part.
    void addFolder(const std::string& folder);

    int pictureCount() const { return static_cast<int>(pictureNames_.size()); }
    /// The stored names of the pictures, in manifest order.
    const std::vector<std::string>& pictureNames() const { return pictureNames_; }

    /// Writes the package with the manifest; false when it cannot be written.
    bool write(const std::string& packagePath);

    /// text with every blank, comma, tab, line break and folder separator
    /// replaced by "_", fit for a manifest's list of names.
    static std::string manifestSafe(const std::string& text);

private:
    /// Fits and stores one photo; false, with the reason in why, when it
    /// cannot be used.
    bool addPhoto(const std::string& path, const std::string& fileName, std::string& why);
    /// A stored name for the title that no earlier picture has.
    std::string uniqueName(const std::string& title) const;

    std::string packageName_;
    std::string pictureFolder_;
    std::FILE* messages_;
    PackageWriter writer_;
    std::vector<std::string> pictureNames_;
};
