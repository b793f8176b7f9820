#pragma once

#include <string>

// Path helpers. Both "\\" and "/" separate components; doubled, leading and
// trailing separators vanish.

bool isDirectory(const std::string& path);

/// Creates a, a/b, a/b/c ... for the components of path, relative to the
/// current directory. True when the last one was created or already existed;
/// otherwise the errno of the last failure in error, when one is given.
bool makeDirectoryChain(const std::string& path, int* error = nullptr);

/// Creates path with every missing parent, starting from the deepest part
/// that already exists. The current directory is left alone, so any thread
/// may call it.
/// On failure the errno of the last directory that could not be made is in
/// error, when one is given.
bool makeDirectories(const std::string& path, int* error = nullptr);

/// The last component of path, cut before its last ".".
std::string fileTitle(const std::string& path);
