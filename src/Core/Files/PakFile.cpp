/*
 * Reads the directory of a package file into a map and serves entries by name. The constructor
 * runs readDirectory once, checking each entry against the file's length, and the lookups then
 * work from that map alone. No stream is kept: open and read each open the package again and seek
 * to the entry, so separate readers do not disturb each other's position.
 */
#include "Core/Files/PakFile.h"

#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

const char kMagic[4] = {'s', 'k', 'p', 'k'};
const std::size_t kChunkBytes = 1024;

int foldName(char c)
{
    // Both separators and both letter cases fold to one value, so "UI\a.bmp" and "ui/A.BMP" are
    // the same key in the directory.
    if (c == '\\')
        c = '/';
    return std::toupper(static_cast<unsigned char>(c));
}

std::uint32_t readU32(const unsigned char* bytes)
{
    // Least significant byte first: 00 04 00 00 gives 1024. Each byte is widened before its shift,
    // because shifting a promoted int by 24 could reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int64_t fileLength(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return 0;
    std::int64_t length = ftello(file);
    // Back to the start, since readDirectory reads the header next.
    fseeko(file, 0, SEEK_SET);
    return length < 0 ? 0 : length;
}

} // namespace

bool PakNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return foldName(x) < foldName(y); });
}

PakFile::PakFile(const std::string& path) : path_(path)
{
    readDirectory();
}

void PakFile::readDirectory()
{
    directory_.clear();
    std::FILE* file = zel::openRegularFile(path_);
    if (!file)
        return;
    const std::int64_t length = fileLength(file);

    unsigned char header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file) != kHeaderBytes ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0) {
        std::fclose(file);
        return;
    }
    directoryOffset_ = readU32(header + 4);
    directorySize_ = readU32(header + 8);

    // A directory that is cut short is still used as far as it goes: with length 1000, offset 900
    // and a stated size of 200, the 100 bytes present are read. An offset past the end gives a
    // negative value, raised to 0.
    std::int64_t available = length - static_cast<std::int64_t>(directoryOffset_);
    if (available < static_cast<std::int64_t>(directorySize_)) {
        maintLog(Error, "%s - package directory runs past the end of the file", path_.c_str());
        available = std::max<std::int64_t>(available, 0);
    } else {
        available = directorySize_;
    }
    // The division drops an incomplete entry at the end.
    const std::int64_t entryCount = available / static_cast<std::int64_t>(kEntryBytes);
    if (entryCount > 0 && fseeko(file, directoryOffset_, SEEK_SET) != 0) {
        std::fclose(file);
        return;
    }

    for (std::int64_t index = 0; index < entryCount; ++index) {
        unsigned char raw[kEntryBytes] = {};
        if (std::fread(raw, 1, kEntryBytes, file) != kEntryBytes)
            break;
        const char* nameBytes = reinterpret_cast<const char*>(raw);
        // The search is limited to the name field; without a zero byte inside it, building the
        // string would run on into the offset and size.
        const void* terminator = std::memchr(nameBytes, '\0', kNameBytes);
        if (!terminator) {
            maintLog(Error, "%s - entry %lld has no terminated name, left out", path_.c_str(),
                     static_cast<long long>(index));
            continue;
        }
        PakEntry entry;
        entry.name.assign(nameBytes, static_cast<const char*>(terminator) - nameBytes);
        entry.offset = readU32(raw + kNameBytes);
        entry.size = readU32(raw + kNameBytes + 4);
        // Added in 64 bits, because two large 32-bit values could wrap around and pass as a small
        // end position.
        if (static_cast<std::int64_t>(entry.offset) + entry.size > length) {
            maintLog(Error, "%s - entry %s runs past the end of the file, left out", path_.c_str(),
                     entry.name.c_str());
            continue;
        }
        // When a name occurs twice, the later entry replaces the earlier one.
        directory_[entry.name] = entry;
    }
    std::fclose(file);
}

const PakEntry* PakFile::find(const std::string& name) const
{
    // The pointer returned points into directory_ and lasts until readDirectory clears it.
    auto found = directory_.find(name);
    return found == directory_.end() ? nullptr : &found->second;
}

bool PakFile::contains(const std::string& name) const
{
    return find(name) != nullptr;
}

std::uint32_t PakFile::size(const std::string& name) const
{
    const PakEntry* entry = find(name);
    // An empty entry also gives 0; contains tells the two cases apart.
    return entry ? entry->size : 0;
}

std::FILE* PakFile::open(const std::string& name) const
{
    const PakEntry* entry = find(name);
    if (!entry)
        return nullptr;
    std::FILE* file = zel::openRegularFile(path_);
    if (file && fseeko(file, entry->offset, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    // Nothing in the stream marks where the entry ends, so the caller has to stop after size(name)
    // bytes, and closes the stream.
    return file;
}

bool PakFile::read(const std::string& name, char* buffer) const
{
    const PakEntry* entry = find(name);
    std::FILE* file = open(name);
    if (!file)
        return false;
    std::size_t done = 0;
    // The buffer must hold size(name) bytes. An entry of 2500 bytes is requested as 1024, 1024 and
    // 452. Using entry here relies on open having failed already for an unknown name.
    while (done < entry->size) {
        std::size_t chunk = std::min<std::size_t>(kChunkBytes, entry->size - done);
        std::size_t got = std::fread(buffer + done, 1, chunk, file);
        if (got == 0)
            break;
        done += got;
    }
    std::fclose(file);
    return true;
}
