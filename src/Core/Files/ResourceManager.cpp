/*
 * Turns a resource name into a size, a stream, bytes or a time by looking on disk first and then
 * through one process-wide list of packages. The lookups for existence, size and content have the
 * name vetted by refused before they touch the disk. The package list is filled on the first
 * lookup, and its order decides which package serves a name that several of them hold. Whole reads
 * go through a zero-filled buffer that passes to the caller only on success.
 */
#include "Core/Files/ResourceManager.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <boost/format.hpp>

#include <algorithm>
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
    // Never freed, so the list remains usable while other static objects are being destroyed at
    // exit.
    static auto* list = new PackageList;
    return *list;
}

const char* const kTooLargeMessage = "%s - %llu bytes, more than the %llu read at once, refused";
const char* const kUnsafeNameMessage = "%s - resource name leaves the game's folders, refused";

// Compares whole components, so "a/../b" is caught while "a..b" passes. For the last component end
// is the name's size, so start becomes size + 1 and the loop ends.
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
    // isSafeName turns down absolute paths and ".." alike, so the parent check is made again here:
    // without it, a path that begins in a player folder could climb out of it.
    if (!name.empty() && name[0] == '/' && !hasParentComponent(name) &&
        FileLayout::current().isPlayerPath(name))
        return false;
    maintLog(Error, kUnsafeNameMessage, name.c_str());
    return true;
}

void ensureScanned()
{
    // The flag decides, not the list's length: when no package was found, later lookups do not
    // scan again.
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
    // Catches "c:x" as well as "c:\x". The cast is needed because isalpha is undefined for
    // negative char values.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return !hasParentComponent(name);
}

void scanPackages()
{
    packageList().scanned = true;
    // Counts down because packageContaining takes the first match: a file in pak9.package hides
    // its namesake in pak3.package.
    for (int number = kHighestPackage; number >= 1; --number)
        addPackage(diskPath((boost::format("pak%d.package") % number).str()));
}

void addPackage(const std::string& path)
{
    const zel::FileStatus status = zel::fileStatus(path);
    if (!status.exists)
        return;
    // Existence alone would also let a directory or a FIFO through to PakFile.
    if (!zel::isRegularFile(path)) {
        maintLog(Warning, "%s - not a regular file, not loaded as a package", path.c_str());
        return;
    }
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

std::uint64_t size(const std::string& name)
{
    if (refused(name))
        return 0;
    ensureScanned();
    const std::string path = diskPath(name);
    if (fileExists(path)) {
        const zel::FileStatus status = zel::fileStatus(path);
        // A loose path hides the packages even when it is not a regular file: the answer is then
        // 0, not the size of a packaged namesake. open and read settle on the disk path in the
        // same way.
        return status.regular ? status.size : 0;
    }
    boost::shared_ptr<PakFile> package = packageContaining(name);
    return package ? package->size(name) : 0;
}

std::FILE* open(const std::string& name)
{
    if (refused(name))
        return nullptr;
    ensureScanned();
    const std::string path = diskPath(name);
    if (fileExists(path)) {
        maintLog(Debug, "loading %s from disk", name.c_str());
        return zel::openRegularFile(path);
    }
    if (boost::shared_ptr<PakFile> package = packageContaining(name))
        return package->open(name);
    maintLog(Error, "%s - file not found", name.c_str());
    return nullptr;
}

std::uint64_t read(const std::string& name, char*& buffer, std::uint64_t limit)
{
    if (refused(name))
        return 0;
    ensureScanned();
    const std::string path = diskPath(name);
    if (fileExists(path)) {
        maintLog(Debug, "loading %s from disk", name.c_str());
        return readDiskFile(path, buffer, limit);
    }
    if (boost::shared_ptr<PakFile> package = packageContaining(name)) {
        const std::uint64_t entrySize = package->size(name);
        if (entrySize == 0)
            return 0;
        if (entrySize > limit) {
            maintLog(Error, kTooLargeMessage, name.c_str(), static_cast<unsigned long long>(entrySize),
                     static_cast<unsigned long long>(limit));
            return 0;
        }
        // The extra byte stays zero and ends the data for callers that treat it as text; the
        // returned count leaves it out, so a 10-byte entry allocates 11 and returns 10.
        char* data = static_cast<char*>(std::calloc(entrySize + 1, 1));
        if (!data)
            return 0;
        package->read(name, data);
        buffer = data;
        return entrySize;
    }
    maintLog(Error, "%s - file not found", name.c_str());
    return 0;
}

bool readStart(const std::string& name, std::string& bytes, std::size_t count)
{
    bytes.clear();
    // The size bounds the read below, because a package's stream runs on into whatever follows the
    // entry: asking for 64 bytes of a 10-byte entry must stop at 10.
    const std::uint64_t available = size(name);
    std::FILE* file = open(name);
    if (!file)
        return false;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(count, available)));
    // Cuts bytes to what fread delivered, so a short read leaves no zero padding. An empty
    // resource skips fread and still returns true, as only a failed open counts as failure.
    bytes.resize(bytes.empty() ? 0 : std::fread(&bytes[0], 1, bytes.size(), file));
    std::fclose(file);
    return true;
}

std::time_t modified(const std::string& name)
{
    ensureScanned();
    if (fileExists(name))
        return zel::fileStatus(name).modified;
    boost::shared_ptr<PakFile> package = packageContaining(name);
    // Package entries carry no time of their own, so the time of the package file stands in for
    // theirs.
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

std::uint64_t readDiskFile(const std::string& path, char*& buffer, std::uint64_t limit)
{
    std::uint64_t size = 0;
    std::FILE* file = zel::openRegularFile(path, &size);
    if (!file)
        return 0;
    if (size == 0) {
        std::fclose(file);
        return 0;
    }
    if (size > limit) {
        std::fclose(file);
        maintLog(Error, kTooLargeMessage, path.c_str(), static_cast<unsigned long long>(size),
                 static_cast<unsigned long long>(limit));
        return 0;
    }
    char* data = static_cast<char*>(std::calloc(static_cast<std::size_t>(size) + 1, 1));
    if (!data) {
        std::fclose(file);
        return 0;
    }
    std::uint64_t done = 0;
    while (done < size) {
        // A file of 2500 bytes is asked for as 1024, 1024 and 452 when each request is met in
        // full.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, size - done));
        const std::size_t got = std::fread(data + done, 1, chunk, file);
        // No progress before size bytes means an early end or a read error. The partial data is
        // dropped, so the caller gets the whole file or nothing.
        if (got == 0) {
            std::free(data);
            std::fclose(file);
            return 0;
        }
        // A short read is no failure: done advances by what arrived, and the next turn asks for
        // the rest.
        done += got;
    }
    std::fclose(file);
    // Assigned only once the read is complete, so after any failure the caller has nothing to
    // free.
    buffer = data;
    return size;
}
