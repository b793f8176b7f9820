#pragma once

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
class IniFile {
public:
    explicit IniFile(const std::string& fileName);

    /// Reads the document's file with its includes; the outcome is not
    /// reported, a missing file leaves the document empty.
    void load();
    /// Reads one file into the document; false when it cannot be read or is
    /// empty. A file already being read (an include cycle) is skipped.
    bool parseFile(const std::string& fileName);

    IniSection& section(const std::string& name) { return sections_[name]; }
    int getInt(const std::string& sectionName, const std::string& key);

    /// Writes the whole document to a temporary file beside fileName and
    /// renames it over fileName, so a failed save leaves the old file intact.
    bool save(const std::string& fileName) const;

    const std::map<std::string, IniSection, IniNameLess>& sections() const { return sections_; }
    const std::string& fileName() const { return fileNames_.front(); }

    bool loaded = false;

private:
    void parseText(const std::string& text);

    std::vector<std::string> fileNames_;
    std::map<std::string, IniSection, IniNameLess> sections_;
    std::set<std::string> filesBeingRead_;
};
