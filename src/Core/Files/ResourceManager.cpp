#include "Core/Files/ResourceManager.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <boost/format.hpp>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

const std::size_t kChunkBytes = 1024;
const int kHighestPackage = 9;

struct PackageList {
    std::vector<boost::shared_ptr<PakFile>> packages;
    bool scanned = false;
};

PackageList& packageList()
{
    static auto* list = new PackageList;
    return *list;
}

const char* const kUnsafeNameMessage = "%s - resource name leaves the game's folders, refused";

bool hasParentComponent(const std::string& name)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Logs and answers true when name must not be looked up. Besides relative
// names, the absolute paths of the player's own folders (options, thumbnails
// in the installed layout) are read here.
bool refused(const std::string& name)
{
    if (ResourceManager::isSafeName(name))
        return false;
    if (!name.empty() && name[0] == '/' && !hasParentComponent(name) &&
        FileLayout::current().isPlayerPath(name))
        return false;
    maintLog(Error, kUnsafeNameMessage, name.c_str());
    return true;
}

void ensureScanned()
{
    if (!packageList().scanned)
        ResourceManager::scanPackages();
}

/// Where a loose file of that name lies: in the layout's data folder.
std::string diskPath(const std::string& name)
{
    return FileLayout::current().dataPath(name);
}

boost::shared_ptr<PakFile> packageContaining(const std::string& name)
{
    ensureScanned();
    for (const auto& package : packageList().packages)
        if (package->contains(name))
            return package;
    return {};
}

} // namespace

namespace ResourceManager {

bool isSafeName(const std::string& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return !hasParentComponent(name);
}

void scanPackages()
{
    packageList().scanned = true;
    for (int number = kHighestPackage; number >= 1; --number)
        addPackage(diskPath((boost::format("pak%d.package") % number).str()));
}

void addPackage(const std::string& path)
{
    if (!fileExists(path))
        return;
    boost::shared_ptr<PakFile> package(new PakFile(path));
    maintLog(Inform, "Loaded: " + path);
    packageList().packages.push_back(package);
}

bool exists(const std::string& name)
{
    if (refused(name))
        return false;
    ensureScanned();
    return fileExists(diskPath(name)) || packageContaining(name);
}

int size(const std::string& name)
{
    if (refused(name))
        return 0;
    ensureScanned();
    const std::string path = diskPath(name);
    if (fileExists(path))
        return static_cast<int>(zel::fileStatus(path).size);
    boost::shared_ptr<PakFile> package = packageContaining(name);
    return package ? static_cast<int>(package->size(name)) : 0;
}

std::FILE* open(const std::string& name)
{
    if (refused(name))
        return nullptr;
    ensureScanned();
    const std::string path = diskPath(name);
    if (fileExists(path)) {
        maintLog(Debug, "loading %s from disk", name.c_str());
        return zel::openFile(path, "rb");
    }
    if (boost::shared_ptr<PakFile> package = packageContaining(name))
        return package->open(name);
    maintLog(Error, "%s - file not found", name.c_str());
    return nullptr;
}

int read(const std::string& name, char*& buffer)
{
    if (refused(name))
        return 0;
    ensureScanned();
    const std::string path = diskPath(name);
    if (fileExists(path)) {
        maintLog(Debug, "loading %s from disk", name.c_str());
        return readDiskFile(path, buffer);
    }
    if (boost::shared_ptr<PakFile> package = packageContaining(name)) {
        std::size_t entrySize = package->size(name);
        if (entrySize == 0)
            return 0;
        char* data = static_cast<char*>(std::calloc(entrySize + 1, 1));
        if (!data)
            return 0;
        package->read(name, data);
        buffer = data;
        return static_cast<int>(entrySize);
    }
    maintLog(Error, "%s - file not found", name.c_str());
    return 0;
}

std::time_t modified(const std::string& name)
{
    ensureScanned();
    if (fileExists(name))
        return zel::fileStatus(name).modified;
    boost::shared_ptr<PakFile> package = packageContaining(name);
    return package ? zel::fileStatus(package->path()).modified : 0;
}

const std::vector<boost::shared_ptr<PakFile>>& packages()
{
    return packageList().packages;
}

} // namespace ResourceManager

bool fileExists(const std::string& path)
{
    return zel::fileStatus(path).exists;
}

int readDiskFile(const std::string& path, char*& buffer)
{
    std::FILE* file = zel::openFile(path, "rb");
    if (!file)
        return 0;
    const int size = static_cast<int>(zel::fileStatus(path).size);
    if (size <= 0) {
        std::fclose(file);
        return 0;
    }
    char* data = static_cast<char*>(std::calloc(static_cast<std::size_t>(size) + 1, 1));
    if (!data) {
        std::fclose(file);
        return 0;
    }
    std::size_t done = 0;
    while (done < static_cast<std::size_t>(size)) {
        std::size_t chunk = std::min<std::size_t>(kChunkBytes, size - done);
        std::size_t got = std::fread(data + done, 1, chunk, file);
        if (got == 0) {
            std::free(data);
            std::fclose(file);
            return 0;
        }
        done += got;
    }
    std::fclose(file);
    buffer = data;
    return size;
}
