#pragma once

#include <string>
#include <utility>
#include <vector>

/// Builds an "skpk" package: header, the files' data in the order added, then
/// the directory.
class PackageWriter {
public:
    /// Adds one file under a resource name ("images\\a.png"); false when the
    /// name does not fit the 127 characters of a directory entry.
    bool add(const std::string& name, const std::string& bytes);
    /// Adds a file from disk under a resource name; false for anything but a
    /// readable regular file.
    bool addFile(const std::string& name, const std::string& path);
    /// Adds every file below folder, named by its path relative to folder
    /// with "\\" as the separator.
    bool addFolder(const std::string& folder);

    bool write(const std::string& packagePath) const;

    /// The package as bytes, for writing or for inspection.
    std::string bytes() const;

private:
    std::vector<std::pair<std::string, std::string>> files_;
};
