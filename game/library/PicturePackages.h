#pragma once

#include <string>
#include <vector>

class List;

/// The file-name pattern of picture packages.
extern const char* const kPicturePackagePattern;

/// The package's name taken back from its file name: the text up to the
/// first ".", so "Nature.Pack.picpak" is the package Nature.
std::string packageNameOf(const std::string& fileName);

/// The name a picture is shown by, in the menu as in the preview, from its
/// title (the last component of its resource name or path without the
/// extension, as fileTitle gives it and Picture::name holds): words split at
/// underscores and spaces and where a capital follows a small letter
/// ("RedFox_cub" is "Red Fox cub").
std::string pictureDisplayName(const std::string& title);

/// Mounts every picture package of the file layout's package folders (the
/// working directory when portable; the shipped ones, then the player's own
/// when installed) with the resource manager, folder by folder in the order
/// the folder listing gives them, and adds one item
/// (data -1, text = the package's name) per package to packageList. A file
/// that cannot be opened as a package is still listed; a file without a name
/// before its first "." (".picpak") is neither mounted nor listed. Packages stay
/// mounted for the rest of the process.
void discoverPackages(List& packageList);

/// The picture names the package's manifest ("<name>\\manifest.ini",
/// section "Package", key "Files") lists, in order; a name listed twice
/// comes twice. Empty for a missing manifest or key. Read anew on every call.
std::vector<std::string> loadManifest(const std::string& packageName);
