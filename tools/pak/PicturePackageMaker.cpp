/*
 * Turns a folder of photos into JPEG entries of a package and keeps a list of the names they were
 * stored under. Each photo passes through checks of its bytes, decoding and fitting, encoding and
 * naming, and the first step that fails supplies the reason printed for skipping it. The list of
 * names serves both to avoid duplicates and to write the manifest, so a name enters it only once
 * the package writer has taken the picture. The manifest is made when the package is written,
 * after the photos have been added.
 */
#include "PicturePackageMaker.h"

#include "Core/Files/Paths.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceLock.h"
#include "Graphics/SurfaceUtilities.h"
#include "JpegCheck.h"
#include "JpegEncoder.h"
#include "game/library/PhotoFolders.h"
#include "game/puzzle/Picture.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

const char* const kManifestSuffix = "\\manifest.ini";
const char* const kPictureExtension = ".jpg";
// write() sets the names in the manifest apart by line breaks and blanks, so none of these may
// remain inside a name.
const char* const kUnsafeCharacters = " ,\t\r\n\\/";

/// The surface's pixels as RGB rows for the JPEG encoder.
std::vector<std::uint8_t> rgbRows(SDL_Surface* surface)
{
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(surface->w) * surface->h * 3);
    SurfaceLock lock(surface);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            // SDL_GetRGB converts from the surface's own pixel format, so the rows come out as R,
            // G, B whatever layout the surface has.
            SDL_GetRGB(readPixel(surface, x, y), surface->format, &r, &g, &b);
            rows.insert(rows.end(), {r, g, b});
        }
    return rows;
}

} // namespace

// The picture folder becomes part of each listed name and is made safe once here. The package name
// is kept as given, since it only names the manifest itself and does not appear in the list.
PicturePackageMaker::PicturePackageMaker(const std::string& packageName, const std::string& pictureFolder,
                                         std::FILE* messages)
    : packageName_(packageName), pictureFolder_(manifestSafe(pictureFolder)), messages_(messages)
{
}

// Replaces character by character without merging neighbours, so the length stays the same: "my
// cat, 2" becomes "my_cat__2".
std::string PicturePackageMaker::manifestSafe(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe)
        if (std::string(kUnsafeCharacters).find(c) != std::string::npos)
            c = '_';
    return safe;
}

void PicturePackageMaker::addFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path().filename().string());
    std::sort(entries.begin(), entries.end(), naturalLess);
    const int photos = static_cast<int>(std::count_if(entries.begin(), entries.end(), isPhotoFileName));
    int number = 0;
    for (const std::string& entry : entries) {
        const std::string path = (fs::path(folder) / entry).string();
        std::string why;
        std::string counted;
        if (fs::is_directory(path, error)) {
            why = "a folder, not a photo";
        } else if (!isPhotoFileName(entry)) {
            why = "not a JPEG, PNG or BMP file";
        } else {
            // The number rises for each photo tried, not for each one stored: if the second of
            // three fails, the lines still read [1/3], [2/3] and [3/3].
            counted = "[" + std::to_string(++number) + "/" + std::to_string(photos) + "] ";
            // On success addPhoto has just appended the stored name, which is why back() is the
            // right one to print.
            if (addPhoto(path, entry, why)) {
                std::fprintf(messages_, "pixaroon-pak: %s%s -> %s\n", counted.c_str(), entry.c_str(),
                             pictureNames_.back().c_str());
                continue;
            }
        }
        std::fprintf(messages_, "pixaroon-pak: %sskipped %s: %s\n", counted.c_str(), entry.c_str(), why.c_str());
    }
}

bool PicturePackageMaker::addPhoto(const std::string& path, const std::string& fileName, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    // This catches a file that did not open. An empty file opens normally and gets its own message
    // further down.
    if (!in && !in.eof()) {
        why = "it cannot be read";
        return false;
    }
    ImageGate::Header header;
    const ImageRefusal refusal = ImageGate::inspect(bytes.data(), bytes.size(), header);
    if (bytes.empty() || refusal != ImageRefusal::None) {
        why = bytes.empty() ? "the file is empty" : ImageGate::refusalText(refusal);
        return false;
    }
    // libjpeg only warns when data end early and fills in the rest, so a successful decode below
    // would not prove the JPEG whole.
    if (header.type == ImageType::Jpeg && !jpegDecodesWhole(bytes.data(), bytes.size())) {
        why = "it is cut short or damaged";
        return false;
    }
    FitFailure failure = FitFailure::None;
    // The surface belongs to this method from here on and is freed right after encoding, before
    // any of the later returns.
    SDL_Surface* fitted =
        decodeFittedSurface(bytes.data(), bytes.size(), fileName, Picture::kWidth, Picture::kHeight, &failure);
    if (!fitted) {
        why = failure == FitFailure::Unfittable ? "it cannot be fitted to the board" : "it does not decode";
        return false;
    }
    const std::string jpeg = encodeJpeg(fitted->w, fitted->h, 3, rgbRows(fitted), kJpegQuality);
    SDL_FreeSurface(fitted);
    // The name is chosen before the writer is asked because PackageWriter accepts the same name
    // twice without complaint. It joins pictureNames_ only after add succeeds, so the manifest
    // lists no picture that the package lacks.
    const std::string name = uniqueName(fileTitle(fileName));
    if (jpeg.empty() || !writer_.add(name, jpeg)) {
        why = jpeg.empty() ? "it cannot be encoded" : "its name is too long for a package";
        return false;
    }
    pictureNames_.push_back(name);
    return true;
}

// Compares against the names already stored. In a folder "pets", the titles "my cat" and then
// "My_Cat" give "pets\my_cat.jpg" and "pets\My_Cat-2.jpg".
std::string PicturePackageMaker::uniqueName(const std::string& title) const
{
    const std::string base = pictureFolder_ + "\\" + manifestSafe(title);
    std::string name = base + kPictureExtension;
    // Names inside a package are told apart without regard to letter case.
    auto taken = [this](const std::string& wanted) {
        return std::any_of(pictureNames_.begin(), pictureNames_.end(), [&](const std::string& name) {
            return name.size() == wanted.size() &&
                   std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
                       // toupper is undefined for negative values, which a plain char can hold for
                       // letters outside ASCII; hence the casts.
                       return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
                   });
        });
    };
    // Counting starts at 2 because the name without a number stands for the first copy. The loop
    // ends, as only finitely many names are taken.
    for (int copy = 2; taken(name); ++copy)
        name = base + "-" + std::to_string(copy) + kPictureExtension;
    return name;
}

bool PicturePackageMaker::write(const std::string& packagePath)
{
    std::string manifest = "[Package]\nFiles = <pre>\n";
    for (const std::string& name : pictureNames_)
        manifest += "    " + name + "\n";
    manifest += "</pre>\n";
    // The manifest goes into a copy, so writer_ holds pictures only. Writing again, even after
    // adding more photos, then produces one up-to-date manifest instead of a second entry beside
    // the old one.
    PackageWriter package = writer_;
    return package.add(packageName_ + kManifestSuffix, manifest) && package.write(packagePath);
}
