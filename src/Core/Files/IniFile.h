#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Case-insensitive order for section names and keys: characters compared
/// after toupper, a prefix sorting first.
struct IniNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class IniSection {
public:
    /// The value of key, created empty when absent; assignable.
    std::string& value(const std::string& key) { return values_[key]; }
    const std::map<std::string, std::string, IniNameLess>& values() const { return values_; }

private:
    std::map<std::string, std::string, IniNameLess> values_;
};

/// One INI document, read through the resource manager. Lookups never fail:
/// a missing section or key is created empty and written by a later save.
///
/// Includes are bounded, since definitions and manifests come from packages
/// of any origin: within one document each file is read at most once,
/// includes nest at most kMaxIncludeDepth deep and at most kMaxFiles files
/// are read. An include beyond these is skipped with a Warning line (once per
/// file read again, once per document for the depth and for the count), and
/// reading goes on with the next line.
class IniFile {
public:
    static const int kMaxIncludeDepth = 8;
    static const std::size_t kMaxFiles = 64;
    /// The largest file read as INI text; a larger one is refused by the
    /// resource manager with an Error line, unread.
    static constexpr std::uint64_t kMaxFileBytes = 16ull << 20;

    explicit IniFile(const std::string& fileName);

    /// Reads the document's file with its includes; the outcome is not
    /// reported, a missing file leaves the document empty.
    void load();
    /// Reads one file into the document; false when it cannot be read or is
    /// empty, or when a limit above skips it.
    bool parseFile(const std::string& fileName);
    /// Off for files that are the player's own data (the options): their
    /// "Includes" entries stay plain keys and name no file to read.
    void setFollowIncludes(bool follow) { followIncludes_ = follow; }

    IniSection& section(const std::string& name) { return sections_[name]; }
    int getInt(const std::string& sectionName, const std::string& key);

    /// Writes the whole document to a temporary file beside fileName and
    /// renames it over fileName, so a failed save leaves the old file intact.
    /// Writes the document to fileName through a temporary file beside it;
    /// false when it cannot be written (logged at Error), with the cause in
    /// words in reason when one is given.
    bool save(const std::string& fileName, std::string* reason = nullptr) const;

    const std::map<std::string, IniSection, IniNameLess>& sections() const { return sections_; }
    const std::string& fileName() const { return fileNames_.front(); }

    bool loaded = false;

private:
    void parseText(const std::string& text);

    std::vector<std::string> fileNames_;
    std::map<std::string, IniSection, IniNameLess> sections_;
    void warnOnce(const std::string& what, const std::string& fileName, const char* reason);

    std::set<std::string> filesRead_;
    std::set<std::string> warned_;
    int depth_ = 0;
    bool followIncludes_ = true;
};
