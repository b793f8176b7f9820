#include "game/library/PicturePackages.h"

#include "Core/FileLayout.h"
#include "Core/IniFile.h"
#include "Core/ResourceManager.h"
#include "Core/StringTokenizer.h"
#include "UI/List.h"
#include "game/library/CDirEnumeration.h"

const char* const kPicturePackagePattern = "*.picpak";

namespace {

const char* const kManifestSuffix = "\\manifest.ini";
const char* const kManifestSection = "Package";
const char* const kFilesKey = "Files";
const char* const kFileSeparators = " ,\r\n\t";
const int kPackageItemData = -1;

} // namespace

std::string packageNameOf(const std::string& fileName)
{
    return fileName.substr(0, fileName.find('.'));
}

void discoverPackages(List& packageList)
{
    for (const std::string& folder : FileLayout::current().picturePackageFolders()) {
        CDirEnumeration packageFiles(folder, kPicturePackagePattern);
        while (packageFiles.hasMore()) {
            const std::string fileName = packageFiles.next();
            ResourceManager::addPackage(FileLayout::inFolder(folder, fileName));
            packageList.addItem(kPackageItemData, packageNameOf(fileName));
        }
    }
}

std::vector<std::string> loadManifest(const std::string& packageName)
{
    IniFile manifest(packageName + kManifestSuffix);
    manifest.load();
    return StringTokenizer(manifest.section(kManifestSection).value(kFilesKey), kFileSeparators).tokens();
}
