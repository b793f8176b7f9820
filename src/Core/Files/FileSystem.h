#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// The file-system layer under the engine. The game names files with "\\" as
// the separator and expects letter case not to matter; these functions take
// such names and find what is on disk.
namespace zel {

/// Maps "\\" to "/" and, where a component does not exist as written, matches
/// it against the directory's entries without regard to letter case. The part
/// from the first component that matches nothing on stays as written.
std::string resolvePath(const std::string& path);

struct FileStatus {
    bool exists = false;
    bool directory = false;
    std::int64_t size = 0;
    std::time_t modified = 0;
};

FileStatus fileStatus(const std::string& path);

std::string currentDirectory();
bool setCurrentDirectory(const std::string& path);

/// Creates one directory. Returns 0 on success, otherwise the errno value.
int createDirectory(const std::string& path);

/// fopen over resolvePath, so an existing file is found (and written over)
/// whatever the letter case of the name.
std::FILE* openFile(const std::string& path, const char* mode);

/// Renames over an existing target; both names are resolved first.
bool renameFile(const std::string& from, const std::string& to);

/// Wildcard match with "*" and "?", ignoring letter case.
bool matchesPattern(const std::string& name, const std::string& pattern);

/// The names (not paths) of the entries of folder whose names match pattern,
/// sorted, without "." and "..".
std::vector<std::string> listFolder(const std::string& folder, const std::string& pattern);

} // namespace zel
