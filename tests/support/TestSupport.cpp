/*
 * Gives tests whole-file reading and writing, packages, shell commands and two scoped changes to
 * the process's surroundings. Paths are used as given, so relative ones, the log's among them,
 * resolve against the current working directory. ActingAsPlayer and FullDisk change state in their
 * constructors and undo it in their destructors, and both need root to have an effect.
 */
#include "TestSupport.h"

#include "Core/MaintLog.h"
#include "PackageWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writePackage(const PackageFiles& files, const std::string& path)
{
    PackageWriter writer;
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(writer.add(name, bytes)) << name;
    ASSERT_TRUE(writer.write(path)) << path;
}

std::string logText()
{
    // Flushed first, so that lines the log still buffers are in the file when it is read back.
    MaintLog::get(kMaintenanceLogName).flush();
    return readFile(kMaintenanceLogName);
}

int runCommand(const std::string& command, const std::string& outputPath)
{
    std::string line = command;
    if (!outputPath.empty())
        line += " > '" + outputPath + "' 2>&1";
    int status = std::system(line.c_str());
    // A shell ended by a signal has no exit code and gives -1; an exit with 3 gives 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Stepping on by one character finds overlaps: "aa" stands twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string packageToolPath()
{
    return PIXAROON_PAK_TOOL;
}

std::string gamePath()
{
    return PIXAROON_GAME;
}

std::string sourcePath(const std::string& relative)
{
    return std::string(PIXAROON_SOURCE_DIR) + "/" + relative;
}

namespace {

/// The ordinary user and group a test run by root acts as.
const uid_t kPlayerUser = 65534;
const gid_t kPlayerGroup = 65534;

} // namespace

ActingAsPlayer::ActingAsPlayer()
{
    if (::geteuid() != 0)
        return;
    std::error_code error;
    bool given = ::lchown(".", kPlayerUser, kPlayerGroup) == 0;
    for (std::filesystem::recursive_directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error))
        given = ::lchown(entry->path().c_str(), kPlayerUser, kPlayerGroup) == 0 && given;
    // The group goes first: once the effective user is no longer root, setegid would be refused.
    ok_ = given && !error && ::setegid(kPlayerGroup) == 0 && ::seteuid(kPlayerUser) == 0;
    switched_ = ::geteuid() == kPlayerUser;
}

ActingAsPlayer::~ActingAsPlayer()
{
    if (!switched_)
        return;
    // Root comes back in reverse order, the user before the group; the process aborts rather than
    // run on under the wrong identity.
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        std::abort();
}

FullDisk::FullDisk(const std::string& folder) : folder_(folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0;
}

FullDisk::~FullDisk()
{
    // MNT_DETACH takes the mount off the folder even while something still holds a file open
    // there.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

bool FullDisk::written(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure, and so does an error reported only on close.
    const bool whole = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && whole;
}

bool FullDisk::fill()
{
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const std::string block(4096, 'x');
    int lastError = 0;
    for (;;) {
        const ssize_t wrote = ::write(fd, block.data(), block.size());
        if (wrote < 0) {
            lastError = errno;
            break;
        }
        // A short write does not end the loop; only a failing one does, after at most 64 full
        // blocks in 256k.
        if (wrote < static_cast<ssize_t>(block.size()))
            continue;
    }
    ::close(fd);
    return lastError == ENOSPC;
}

} // namespace testing_support
