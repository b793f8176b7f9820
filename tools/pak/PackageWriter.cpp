/*
 * Gathers named files in memory and lays them out as one package when it is asked for. Folders are
 * added file by file and files by their content, all ending in add, so its check of the name
 * covers each way in. Content is read at the time of adding; later changes on disk do not reach
 * the package. Building the bytes changes nothing in the writer, so more files can be added
 * afterwards.
 */
#include "PackageWriter.h"

#include "Core/Files/PakFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Writes the lowest byte first whatever the machine's own byte order: 258 becomes the bytes 2, 1,
// 0, 0.
void appendU32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

} // namespace

bool PackageWriter::add(const std::string& name, const std::string& bytes)
{
    // A name must stay shorter than its field, so that at least one zero byte follows it in the
    // directory entry.
    if (name.empty() || name.size() >= PakFile::kNameBytes)
        return false;
    files_.emplace_back(name, bytes);
    return true;
}

bool PackageWriter::addFile(const std::string& name, const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad())
        return false;
    return add(name, bytes);
}

bool PackageWriter::addFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (error)
        return false;
    // Directory iteration has no defined order; sorting gives the same folder the same package
    // order each time.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string name = fs::relative(file, folder).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        // The first failure ends the work, but files added before it stay in the writer.
        if (!addFile(name, file.string()))
            return false;
    }
    return true;
}

std::string PackageWriter::bytes() const
{
    std::string data;
    std::string directory;
    // Offsets count from the start of the package, so kHeaderBytes must equal what is written
    // below: 4 bytes of tag and two 4-byte numbers, 12 in all. Files of 100 and 50 bytes then
    // start at 12 and 112.
    std::uint32_t offset = PakFile::kHeaderBytes;
    for (const auto& [name, content] : files_) {
        std::string entry(PakFile::kNameBytes, '\0');
        std::copy(name.begin(), name.end(), entry.begin());
        appendU32(entry, offset);
        appendU32(entry, static_cast<std::uint32_t>(content.size()));
        directory += entry;
        data += content;
        offset += static_cast<std::uint32_t>(content.size());
    }
    std::string out = "skpk";
    // After the loop offset points just past the last file, which is where the directory begins.
    appendU32(out, offset);
    appendU32(out, static_cast<std::uint32_t>(directory.size()));
    return out + data + directory;
}

bool PackageWriter::write(const std::string& packagePath) const
{
    std::ofstream out(packagePath, std::ios::binary | std::ios::trunc);
    const std::string package = bytes();
    out.write(package.data(), static_cast<std::streamsize>(package.size()));
    // A failed open needs no check of its own: the stream stays failed through the write and gives
    // false here.
    return static_cast<bool>(out);
}
