#pragma once

#include "PictureRecipe.h"

#include <string>
#include <vector>

/// The picture packages the game ships, in the order they are written.
std::vector<PicturePackageRecipe> picturePackages();

/// The resource name of a picture inside its package: "Landscapes\\SunsetSea.jpg".
std::string pictureResourceName(const std::string& packageName, const std::string& title);

/// The package's manifest resource name: "Landscapes\\manifest.ini".
std::string manifestResourceName(const std::string& packageName);

/// A manifest listing the pictures in order under the key "Files" of the
/// section "Package".
std::string manifestText(const std::vector<std::string>& pictureNames);

/// Paints every picture of the recipe at scale 1 and at kPictureDetailScale,
/// writes each as a JPEG (the detailed one under its scale variant name,
/// "SunsetSea@4x.jpg") and the manifest, which lists the scale-1 names, below
/// folder (folder/Landscapes/SunsetSea.jpg, for inspection), and packs them
/// into the package file at packagePath. False on the first failure.
bool writePicturePackage(const PicturePackageRecipe& recipe, const std::string& folder, const std::string& packagePath);
