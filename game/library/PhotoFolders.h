#pragma once

#include <string>
#include <vector>

class List;

// The player's own photos: every folder directly under the player's
// pictures folder that holds JPEG, PNG or BMP files is a package of its own
// kind beside the picture packages, named after the folder. Its pictures
// are read from the folder each time they are asked for, in natural
// file-name order; nothing in the folder is written or changed. A folder is
// listed again only when its modification time changed since it was listed
// last, so asking again costs a look at its time stamp.

/// The package list's item data of a photo folder; picture packages carry -1.
constexpr int kPhotoFolderItemData = 1;
/// The item data of a folder of photos the player opened from anywhere (the
/// command line), listed after the others.
constexpr int kOpenedFolderItemData = 2;

/// The folder that holds the player's photo folders: "pictures" in the
/// working directory when the game runs portable, the pictures folder of the
/// player's data folder when installed (see FileLayout::picturesFolder).
std::string playerPicturesFolder();

/// True for a file name ending in ".jpg", ".jpeg", ".png" or ".bmp", in any
/// letter case.
bool isPhotoFileName(const std::string& fileName);

/// The order people expect of file names: letters without regard to case,
/// runs of digits by their value ("IMG 2" before "IMG 10"); bytes beyond
/// ASCII by their value. Names equal in that order fall back to plain byte
/// order, so the order is total.
bool naturalLess(const std::string& a, const std::string& b);

/// The photo folders under the player's pictures folder, in natural order.
std::vector<std::string> findPhotoFolders();

/// Adds an item (data kPhotoFolderItemData, text = the folder's name) for
/// every photo folder that the list does not hold yet, in natural order.
void addPhotoFolders(List& packageList);

/// The resource names of the photos in the named photo folder, in natural
/// order; empty when the folder is gone. Only regular files are photos
/// (findPhotoFolders counts the same ones); any other entry with a photo's
/// name is left out, named in a Warning line the first time it is met.
std::vector<std::string> loadPhotoFolder(const std::string& folderName);

/// loadPhotoFolder for a folder given by its path rather than by its name
/// under the pictures folder.
std::vector<std::string> loadPhotosIn(const std::string& folder);
/// How many times a folder was listed since the start: the pictures folder
/// and the photo folders each count once per listing.
int photoFolderListings();
