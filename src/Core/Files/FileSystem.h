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
    /// A regular file: not a folder, FIFO, device or socket.
    bool regular = false;
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

/// What the path names, following symbolic links.
FileStatus fileStatus(const std::string& path);

/// True when path (resolved) is a regular file, or a symbolic link to one
/// whose target is not a link itself. FIFOs, devices and sockets are not
/// files the game reads: opening a FIFO waits for a writer for ever.
bool isRegularFile(const std::string& path);

/// The one way the engine opens a file to read it (packages, loose
/// resources, photos, the player's files): the path is resolved, and only a
/// regular file as isRegularFile tells is opened, without blocking
/// (O_NONBLOCK) and checked again with fstat on the open descriptor, so a
/// file swapped for a FIFO meanwhile is refused too. Anything else that
/// exists is skipped with one Warning line naming it; a missing or
/// unreadable file gives null silently. size, when given, receives the
/// file's size. The caller closes the stream.
std::FILE* openRegularFile(const std::string& path, std::uint64_t* size = nullptr);

std::string currentDirectory();
bool setCurrentDirectory(const std::string& path);

/// Creates one directory. Returns 0 on success, otherwise the errno value.
int createDirectory(const std::string& path);

/// fopen over resolvePath, so an existing file is found (and written over)
/// whatever the letter case of the name. Reading modes ("r...") go through
/// openRegularFile.
std::FILE* openFile(const std::string& path, const char* mode);

/// Renames over an existing target; both names are resolved first.
bool renameFile(const std::string& from, const std::string& to);

/// Wildcard match with "*" and "?", ignoring letter case.
bool matchesPattern(const std::string& name, const std::string& pattern);

/// The names (not paths) of the entries of folder whose names match pattern,
/// sorted, without "." and "..".
std::vector<std::string> listFolder(const std::string& folder, const std::string& pattern);

} // namespace zel
