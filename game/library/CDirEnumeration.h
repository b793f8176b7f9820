#pragma once

#include "game/library/CEnumeration.h"

#include <cstddef>
#include <string>
#include <vector>

/// One entry of a folder: its name (no folder) and whether it is a folder.
struct DirEntry {
    std::string name;
    bool directory = false;
};

/// A running search of one folder for one file-name pattern. Valid from the
/// first entry found until the search is closed.
struct DirSearch {
    bool valid = false;
    std::vector<std::string> names;
    std::size_t position = 0;
};

/// The entries of one folder whose names match one pattern ("*" and "?",
/// letter case ignored), files and folders alike, in the order of the
/// platform's folder listing (zel::listFolder: sorted by name). Files are
/// regular files (zel::isRegularFile); a FIFO, device or socket that matches
/// is left out with a Warning line naming it. The search
/// starts on the first call of hasMore. Derived classes narrow the entries
/// by overriding accept.
///
/// The virtual operations are declared in their fixed slot order.
class CDirEnumeration : public CEnumeration {
public:
    /// Records folder and pattern; searches nothing yet.
    CDirEnumeration(const std::string& folder, const std::string& pattern);
    /// Closes the search when it is still valid.
    ~CDirEnumeration() override;

    /// Starts the search on the first call; then whether an entry is current.
    bool hasMore() override;
    /// The current entry's name, then moves on to the next accepted entry.
    /// Empty when no entry is current.
    std::string next() override;
    /// True for every entry.
    virtual bool accept(const DirEntry& entry);
    /// Moves to the next entry that accept takes; hasCurrent tells whether
    /// one was found.
    virtual bool advance();

    std::string folder;
    std::string pattern;
    DirSearch search;
    DirEntry current;
    bool hasCurrent = true;
    bool started = false;

private:
    void start();
    /// Opens the search at its first entry; false when nothing matches.
    bool findFirst();
    /// Moves the search to its next entry; false at the end.
    bool findNext();
    void closeSearch();
    /// Fills current from the search's position.
    void readCurrent();
};
