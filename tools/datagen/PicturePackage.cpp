/*
 * Paints the pictures of a package recipe and stores each result twice: as a loose file below a
 * folder and as an entry of one package file. The loose files carry plain titles, while the
 * package entries carry names prefixed with the package name. The manifest is built last, from the
 * names gathered while painting, so its order is the order of the recipe.
 */
#include "PicturePackage.h"

#include "ImageEncoding.h"
#include "OutputFile.h"
#include "PackageWriter.h"

#include "Graphics/ScaleVariants.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

const char* const kManifestName = "manifest.ini";
const char* const kPictureExtension = ".jpg";
const int kPictureQuality = 92;
/// The detailed variants keep well at a lower quality: each of their
/// artefacts covers a sixteenth of a board pixel.
const int kDetailedPictureQuality = 85;

} // namespace

std::vector<PicturePackageRecipe> picturePackages()
{
    return {{"Landscapes", landscapePictures()},
            {"Patterns", patternPictures()},
            {"Fractals", fractalPictures()},
            {"Animals", animalPictures()}};
}

std::string pictureResourceName(const std::string& packageName, const std::string& title)
{
    // The separator is a backslash on every platform, because this is a name inside the package
    // and not a path on disk.
    return packageName + "\\" + title + kPictureExtension;
}

std::string manifestResourceName(const std::string& packageName)
{
    return packageName + "\\" + kManifestName;
}

std::string manifestText(const std::vector<std::string>& pictureNames)
{
    // One name "Animals\\Cat.jpg" gives the four lines "[Package]", "Files = <pre>", the name and
    // "</pre>"; an empty list leaves the block empty.
    std::string text = "[Package]\nFiles = <pre>\n";
    for (const std::string& name : pictureNames)
        text += name + "\n";
    return text + "</pre>\n";
}

bool writePicturePackage(const PicturePackageRecipe& recipe, const std::string& folder, const std::string& packagePath)
{
    namespace fs = std::filesystem;
    const fs::path pictureFolder = fs::path(folder) / recipe.name;
    std::error_code error;
    // With an error_code a failure is reported here instead of thrown, and a folder that already
    // exists counts as success.
    fs::create_directories(pictureFolder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s\n", pictureFolder.string().c_str());
        return false;
    }
    PackageWriter package;
    std::vector<std::string> names;
    for (const PictureRecipe& picture : recipe.pictures) {
        const std::string name = pictureResourceName(recipe.name, picture.title);
        for (int scale : {1, kPictureDetailScale}) {
            const std::string title = zel::scaleVariantName(picture.title, scale) + kPictureExtension;
            const std::string jpeg =
                encodeJpeg(picture.paint(scale), scale == 1 ? kPictureQuality : kDetailedPictureQuality);
            if (!writeOutputFile((pictureFolder / title).string(), jpeg) ||
                !package.add(zel::scaleVariantName(name, scale), jpeg))
                return false;
        }
        // Added once per picture, after both scales succeeded, so the manifest never lists the
        // detailed variant.
        names.push_back(name);
    }
    const fs::path manifest = pictureFolder / kManifestName;
    const std::string text = manifestText(names);
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << text;
    if (!package.add(manifestResourceName(recipe.name), text) || !package.write(packagePath)) {
        std::fprintf(stderr, "cannot write %s\n", packagePath.c_str());
        return false;
    }
    return true;
}
