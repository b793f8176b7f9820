#pragma once

#include <cstdint>
#include <string>

namespace zel {

/// Writes bytes to path so that a crash or a kill at any moment leaves
/// either the old file or the new one, whole: the bytes go to a temporary
/// file beside path, are flushed to the disk, and the temporary file is then
/// renamed over path. A failure writes an Error line, removes the temporary
/// file, leaves path as it was and returns false, with the cause in words
/// (writeFailureInWords) in reason when one is given.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* reason = nullptr);

/// Why a write failed, for the player, from its errno: "the disk is full"
/// (ENOSPC, EDQUOT), "the disk is read-only" (EROFS), "the folder may not be
/// written" (EACCES, EPERM), otherwise the system's own text (strerror).
std::string writeFailureInWords(int error);

/// The most readWholeFile takes in: the player's own files are small.
const std::uint64_t kMaxWholeFileBytes = 64ull << 20;

/// The whole content of the regular file at path (not a resource, opened
/// with openRegularFile); false when it cannot be opened or read or is
/// larger than kMaxWholeFileBytes (with an Error line).
bool readWholeFile(const std::string& path, std::string& bytes);

} // namespace zel
