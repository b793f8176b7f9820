#include "Core/Files/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel {

namespace {

bool existsOnDisk(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name ignoring case, or "".
std::string findEntryIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string match;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            match = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return match;
}

} // namespace

std::string resolvePath(const std::string& path)
{
    std::string unixPath = path;
    std::replace(unixPath.begin(), unixPath.end(), '\\', '/');
    if (unixPath.empty() || existsOnDisk(unixPath))
        return unixPath;

    std::string resolved = unixPath[0] == '/' ? "/" : "";
    std::size_t start = resolved.size();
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
    status.size = info.st_size;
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
    return ::mkdir(resolvePath(path).c_str(), 0755) == 0 ? 0 : errno;
}

std::FILE* openFile(const std::string& path, const char* mode)
{
    return std::fopen(resolvePath(path).c_str(), mode);
}

bool renameFile(const std::string& from, const std::string& to)
{
    return std::rename(resolvePath(from).c_str(), resolvePath(to).c_str()) == 0;
}

bool matchesPattern(const std::string& name, const std::string& pattern)
{
    std::size_t n = 0, p = 0;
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
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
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
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zel
