#include "TestSupport.h"

#include "Core/MaintLog.h"
#include "PackageWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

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

} // namespace testing_support
