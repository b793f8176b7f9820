/*
 * Wraps POSIX and stdio file calls so that names with backslashes or the wrong letter case still
 * reach the right entry on disk. Paths go through resolvePath first, which walks them component by
 * component and searches a folder only where the written spelling does not exist. Opening for
 * reading adds a second stage: kindOf classifies the resolved path before the open, and fstat
 * confirms the result on the descriptor afterwards. Nothing is cached between calls, so each one
 * sees the disk as it is then.
 */
#include "Core/Files/FileSystem.h"

#include "Core/MaintLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

// Uses stat, which follows links, so a link whose target is gone counts as absent.
bool existsOnDisk(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name ignoring case, or "".
std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    // resolvePath passes an empty folder for the first component of a relative path; opendir would
    // fail on an empty name, so the current directory is searched instead.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string match;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            // The name is copied because the entry belongs to dir and is gone after closedir. With
            // several names differing only in case, the first one readdir delivers wins.
            match = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return match;
}

const char* const kNotRegularMessage = "%s - not a regular file, skipped";
const char* const kLinkChainMessage = "%s - a link to a link, skipped";

enum class Kind { Missing, Regular, Other, LinkChain };

// What a resolved path names: a regular file directly or through one
// symbolic link, something else, or a link whose target is a link again.
Kind kindOf(const std::string& resolved)
{
    struct stat info;
    if (::lstat(resolved.c_str(), &info) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        // readlink adds no terminator, so the string below is built from the returned length.
        const ssize_t length = ::readlink(resolved.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return Kind::Missing;
        std::string targetPath(target, static_cast<std::size_t>(length));
        const std::size_t slash = resolved.rfind('/');
        // A relative target counts from the folder of the link, not from the current directory:
        // the link "data/a.pak" with target "b.pak" leads to "data/b.pak". A link named without a
        // slash lies in the current directory, so its target is used unchanged.
        if (targetPath[0] != '/' && slash != std::string::npos)
            targetPath = resolved.substr(0, slash + 1) + targetPath;
        if (::lstat(targetPath.c_str(), &info) != 0)
            return Kind::Missing;
        if (S_ISLNK(info.st_mode))
            return Kind::LinkChain;
    }
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

} // namespace

std::string resolvePath(const std::string& path)
{
    std::string unixPath = path;
    std::replace(unixPath.begin(), unixPath.end(), '\\', '/');
    // A path that exists as spelled wins over any other letter case and costs no folder scan.
    if (unixPath.empty() || existsOnDisk(unixPath))
        return unixPath;

    std::string resolved = unixPath[0] == '/' ? "/" : "";
    std::size_t start = resolved.size();
    // With "Data/Sub/x.txt" on a disk holding "data/sub", resolved grows from "" to "data/", then
    // to "data/sub/", and the last component is looked up there. Empty components from doubled
    // slashes are dropped, and a trailing slash is kept.
    while (start <= unixPath.size()) {
        std::size_t end = unixPath.find('/', start);
        if (end == std::string::npos)
            end = unixPath.size();
        std::string component = unixPath.substr(start, end - start);
        bool last = end == unixPath.size();
        if (!component.empty()) {
            std::string candidate = resolved + component;
            if (component != "." && component != ".." && !existsOnDisk(candidate)) {
                std::string match = findEntryIgnoringCase(resolved, component);
                if (match.empty())
                    return resolved + unixPath.substr(start);
                candidate = resolved + match;
            }
            resolved = candidate;
            if (!last)
                resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}

FileStatus fileStatus(const std::string& path)
{
    FileStatus status;
    struct stat info;
    if (::stat(resolvePath(path).c_str(), &info) != 0)
        return status;
    status.exists = true;
    status.directory = S_ISDIR(info.st_mode);
    status.regular = S_ISREG(info.st_mode);
    status.size = info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
    status.modified = info.st_mtime;
    return status;
}

std::string currentDirectory()
{
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool setCurrentDirectory(const std::string& path)
{
    return ::chdir(resolvePath(path).c_str()) == 0;
}

int createDirectory(const std::string& path)
{
    // errno is read in the same expression, before the temporary path string is destroyed and
    // could disturb it.
    return ::mkdir(resolvePath(path).c_str(), 0755) == 0 ? 0 : errno;
}

bool isRegularFile(const std::string& path)
{
    return kindOf(resolvePath(path)) == Kind::Regular;
}

std::FILE* openRegularFile(const std::string& path, std::uint64_t* size)
{
    const std::string resolved = resolvePath(path);
    switch (kindOf(resolved)) {
    case Kind::Missing:
        return nullptr;
    case Kind::LinkChain:
        maintLog(Warning, kLinkChainMessage, path.c_str());
        return nullptr;
    case Kind::Other:
        maintLog(Warning, kNotRegularMessage, path.c_str());
        return nullptr;
    case Kind::Regular:
        break;
    }
    // Without O_NONBLOCK, a FIFO put in place after the kindOf check would hang this open.
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of programs started by exec.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        maintLog(Warning, kNotRegularMessage, path.c_str());
        return nullptr;
    }
    // A regular file never blocks; the flag only guarded the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    // No stream has taken over the descriptor when fdopen fails, so it is closed by hand.
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    if (size)
        *size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

std::FILE* openFile(const std::string& path, const char* mode)
{
    // "r+" also writes, which the read-only descriptor of openRegularFile could not do, so it
    // takes the fopen path.
    if (mode && mode[0] == 'r' && !std::strchr(mode, '+'))
        return openRegularFile(path);
    return std::fopen(resolvePath(path).c_str(), mode);
}

bool renameFile(const std::string& from, const std::string& to)
{
    return std::rename(resolvePath(from).c_str(), resolvePath(to).c_str()) == 0;
}

bool matchesPattern(const std::string& name, const std::string& pattern)
{
    std::size_t n = 0, p = 0;
    // The latest star in the pattern and the name position up to which it has swallowed
    // characters; a mismatch falls back to these.
    std::size_t starPattern = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' ||
                    std::toupper(static_cast<unsigned char>(pattern[p])) ==
                        std::toupper(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starPattern != std::string::npos) {
            // Let the star swallow one more character and retry. For "xaab" against "*ab" the star
            // first takes "x", fails on the second "a", then takes "xa" and matches "ab". Only the
            // latest star needs retrying, which avoids recursion.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the name match nothing, so "abc" fits "abc**".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> listFolder(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    std::string resolved = resolvePath(folder);
    DIR* dir = ::opendir(resolved.empty() ? "." : resolved.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && matchesPattern(name, pattern))
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no fixed order. This sort compares bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zel
