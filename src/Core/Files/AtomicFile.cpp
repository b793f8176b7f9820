/*
 * Replaces a file by way of a temporary one, and reads small files whole. Writing keeps a fixed
 * order: write, flush, close, rename, then flush the folder. A failure up to the rename ends in
 * one cleanup branch, which reports the errno saved at the failing step. Reading checks the size
 * before it allocates.
 */
#include "Core/Files/AtomicFile.h"

#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace zel {

namespace {

const char* const kWriteFailedMessage = "%s - cannot be written: %s";

/// Writes all of bytes to fd, continuing after short writes.
bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

/// Makes the rename itself durable; a folder that cannot be opened is no
/// failure of the write.
void syncFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept so that "/options.ini" gives "/" and not an empty folder name.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string writeFailureInWords(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "the folder may not be written";
    default:
        return std::strerror(error);
    }
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* reason)
{
    // The temporary name is built from the resolved path, which puts it in the target's folder:
    // rename cannot cross file systems. The process id keeps two running processes from writing to
    // the same temporary file.
    const std::string target = resolvePath(path);
    std::ostringstream temporaryName;
    temporaryName << target << ".writing-" << ::getpid();
    const std::string temporary = temporaryName.str();
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        // Copied before logging, since later calls may change errno.
        const int error = errno;
        maintLog(Error, kWriteFailedMessage, path.c_str(), std::strerror(error));
        if (reason)
            *reason = writeFailureInWords(error);
        return false;
    }
    // The bytes must reach the disk before the rename, otherwise a crash could leave the final
    // name on an incomplete file. After a failed write fsync is skipped, which leaves the errno of
    // the write in place.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    // The descriptor is closed in either case, but an error of close counts only when no earlier
    // step failed, so the first cause is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        maintLog(Error, kWriteFailedMessage, path.c_str(), std::strerror(error));
        if (reason)
            *reason = writeFailureInWords(error);
        return false;
    }
    syncFolderOf(target);
    return true;
}

bool readWholeFile(const std::string& path, std::string& bytes)
{
    std::uint64_t size = 0;
    std::FILE* file = openRegularFile(path, &size);
    if (!file)
        return false;
    // Refused before the buffer is allocated, with bytes left untouched. A file of exactly 64 MiB
    // is still read.
    if (size > kMaxWholeFileBytes) {
        std::fclose(file);
        maintLog(Error, "%s - %llu bytes, more than the %llu read whole, refused", path.c_str(),
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(kMaxWholeFileBytes));
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    const std::size_t got = bytes.empty() ? 0 : std::fread(&bytes[0], 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A file that shrank after its size was taken gives fewer bytes and still succeeds. After a
    // read error bytes holds the part that was read, although the result is false.
    bytes.resize(got);
    return !failed;
}

} // namespace zel
