#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

/// Equality and order of names inside a package: "\\" and "/" are the same
/// separator and letter case does not matter.
struct PakNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct PakEntry {
    std::string name;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

/// One "skpk" package file: a 12-byte header ("skpk", directory offset,
/// directory size), raw file data, and a directory of 136-byte entries (a
/// NUL-terminated name of up to 127 characters, offset, size), all integers
/// unsigned 32-bit little-endian. Packages are outside input: entries that
/// would read outside the file are left out with an Error line.
class PakFile {
public:
    static const std::size_t kNameBytes = 128;
    static const std::size_t kEntryBytes = 136;
    static const std::size_t kHeaderBytes = 12;

    explicit PakFile(const std::string& path);

    void readDirectory();
    bool contains(const std::string& name) const;
    std::uint32_t size(const std::string& name) const;
    /// A stream at the entry's first byte; the caller reads at most size(name)
    /// bytes and closes it. Null when absent or when the package cannot open.
    std::FILE* open(const std::string& name) const;
    /// Reads the entry into buffer, which holds at least size(name) bytes.
    bool read(const std::string& name, char* buffer) const;

    const std::string& path() const { return path_; }
    const std::map<std::string, PakEntry, PakNameLess>& directory() const { return directory_; }
    std::uint32_t directoryOffset() const { return directoryOffset_; }
    std::uint32_t directorySize() const { return directorySize_; }

private:
    const PakEntry* find(const std::string& name) const;

    std::string path_;
    std::map<std::string, PakEntry, PakNameLess> directory_;
    std::uint32_t directoryOffset_ = 0;
    std::uint32_t directorySize_ = 0;
};
