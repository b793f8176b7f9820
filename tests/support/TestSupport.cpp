#include "TestSupport.h"

#include "Core/MaintLog.h"
#include "PackageWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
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
    MaintLog::get(kMaintenanceLogName).flush();
    return readFile(kMaintenanceLogName);
}

int runCommand(const std::string& command, const std::string& outputPath)
{
    std::string line = command;
    if (!outputPath.empty())
        line += " > '" + outputPath + "' 2>&1";
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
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
    ok_ = given && !error && ::setegid(kPlayerGroup) == 0 && ::seteuid(kPlayerUser) == 0;
    switched_ = ::geteuid() == kPlayerUser;
}

ActingAsPlayer::~ActingAsPlayer()
{
    if (!switched_)
        return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        std::abort();
}

} // namespace testing_support
