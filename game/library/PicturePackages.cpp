/*
 * Finds the picture packages on disk, mounts them, reads which pictures each one lists and makes
 * picture titles readable. The name cut from a package's file name ties the steps together: it
 * becomes the row text in the list and the folder part of the manifest path. Nothing is cached
 * here.
 */
#include "game/library/PicturePackages.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "Core/StringTokenizer.h"
#include "UI/List.h"
#include "game/library/CDirEnumeration.h"

#include <cctype>

const char* const kPicturePackagePattern = "*.picpak";

namespace {

const char* const kManifestSuffix = "\\manifest.ini";
const char* const kManifestSection = "Package";
const char* const kFilesKey = "Files";
const char* const kFileSeparators = " ,\r\n\t";
const int kPackageItemData = -1;
const char* const kNamelessPackageMessage = "%s - picture package without a name, not listed";

} // namespace

std::string packageNameOf(const std::string& fileName)
{
    // Without a dot, find gives npos and substr returns the whole file name.
    return fileName.substr(0, fileName.find('.'));
}

void discoverPackages(List& packageList)
{
    for (const std::string& folder : FileLayout::current().picturePackageFolders()) {
        CDirEnumeration packageFiles(folder, kPicturePackagePattern);
        while (packageFiles.hasMore()) {
            const std::string fileName = packageFiles.next();
            const std::string packageName = packageNameOf(fileName);
            // ".picpak" or "..picpak" would make a blank row whose manifest
            // name starts at the root folder.
            if (packageName.empty()) {
                maintLog(Warning, kNamelessPackageMessage, fileName.c_str());
                continue;
            }
            ResourceManager::addPackage(FileLayout::inFolder(folder, fileName));
            // Duplicates are not filtered: "Nature.a.picpak" and "Nature.b.picpak" are both
            // mounted and give two rows "Nature".
            packageList.addItem(kPackageItemData, packageName);
        }
    }
}

std::vector<std::string> loadManifest(const std::string& packageName)
{
    IniFile manifest(packageName + kManifestSuffix);
    manifest.load();
    return StringTokenizer(manifest.section(kManifestSection).value(kFilesKey), kFileSeparators).tokens();
}

std::string pictureDisplayName(const std::string& title)
{
    std::string words;
    char before = ' ';
    for (const char c : title) {
        // The casts matter: isupper and islower are undefined for a negative char, which an
        // accented letter can be.
        const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool afterWord = std::islower(static_cast<unsigned char>(before)) != 0;
        if (c == '_' || c == ' ') {
            // Leading separators are dropped and a run of them gives one space, so "__Red__Fox"
            // becomes "Red Fox".
            if (!words.empty() && words.back() != ' ')
                words += ' ';
        } else {
            // Only a small letter before the capital splits, so "USAMap" and "Fox2Cub" stay whole.
            if (capital && afterWord)
                words += ' ';
            words += c;
        }
        before = c;
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    return words;
}
