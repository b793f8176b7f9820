#pragma once

#include "Core/Files/PakFile.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

/// Every named data file is found here: a loose file in the data folder of the
/// file layout (the working directory when portable) wins, then the packages
/// in the order they were added (the first lookup adds pak9.package down to
/// pak1.package from the data folder). Resource names use "\\" as the
/// separator and are relative by construction: a name that could leave the
/// data folder (see isSafeName) is refused by every lookup with an Error
/// line, as if it did not exist. An absolute name is a file on disk, let
/// through only inside the player's own folders (FileLayout::isPlayerPath,
/// without "..").
///
/// Loose files are opened only when they are regular files
/// (zel::openRegularFile): a FIFO, a device or a socket under a resource's
/// name is refused with a Warning line, as if it could not be read. Sizes
/// are 64-bit throughout; a whole read is bounded (kMaxReadBytes, or a
/// smaller limit its caller owns) and a larger resource is refused with an
/// Error line before anything is allocated.
namespace ResourceManager {

/// The most a whole read takes in by default: decoders are handed the bytes
/// through SDL_RWops, whose sizes are ints.
const std::uint64_t kMaxReadBytes = 1ull << 30;

/// False for a name with a ".." component, a drive ("C:") or a leading "/"
/// or "\\"; names come from packages and definitions of any origin.
bool isSafeName(const std::string& name);

void scanPackages();
/// Appends the package at path to the search list when the file exists.
void addPackage(const std::string& path);

bool exists(const std::string& name);
/// The resource's size in bytes; 0 when it is nowhere or is not a regular
/// file.
std::uint64_t size(const std::string& name);
/// A stream at the resource's first byte, or null with an Error line. The
/// caller reads at most size(name) bytes and closes the stream.
std::FILE* open(const std::string& name);
/// Reads the whole resource into a malloc'ed buffer with one extra zero byte,
/// which the caller frees with free(). Returns the byte count; 0 (also for
/// an empty resource) leaves buffer untouched and allocates nothing. A
/// resource larger than limit is refused with an Error line naming its size.
std::uint64_t read(const std::string& name, char*& buffer, std::uint64_t limit = kMaxReadBytes);
/// Up to count bytes from the resource's start, for a look at its header
/// before it is read whole; false when it cannot be opened.
bool readStart(const std::string& name, std::string& bytes, std::size_t count);

/// When the resource last changed: a loose file's modification time, else
/// that of the first package holding it; 0 when it is nowhere.
std::time_t modified(const std::string& name);

const std::vector<boost::shared_ptr<PakFile>>& packages();

} // namespace ResourceManager

/// True when the path names a file or a directory.
bool fileExists(const std::string& path);

/// Reads a regular file on disk whole, as ResourceManager::read does; 0 on
/// any failure.
std::uint64_t readDiskFile(const std::string& path, char*& buffer,
                           std::uint64_t limit = ResourceManager::kMaxReadBytes);
