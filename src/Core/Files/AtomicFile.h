#pragma once

#include <string>

namespace zel {

/// Writes bytes to path so that a crash or a kill at any moment leaves
/// either the old file or the new one, whole: the bytes go to a temporary
/// file beside path, are flushed to the disk, and the temporary file is then
/// renamed over path. A failure writes an Error line, removes the temporary
/// file, leaves path as it was and returns false.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

/// The whole content of the file at path (a plain file, not a resource);
/// false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes);

} // namespace zel
