/*
 * Lists one folder and hands out the matching names one at a time, reading the folder when hasMore
 * is first called. That call takes the whole listing into search.names; next then copies the
 * current name and moves on, passing over entries that accept refuses.
 */
#include "game/library/CDirEnumeration.h"

#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

CDirEnumeration::CDirEnumeration(const std::string& folder, const std::string& pattern)
    : folder(folder), pattern(pattern)
{
}

CDirEnumeration::~CDirEnumeration()
{
    closeSearch();
}

bool CDirEnumeration::hasMore()
{
    if (!started)
        start();
    return hasCurrent;
}

std::string CDirEnumeration::next()
{
    if (!hasMore())
        return {};
    // Copied first, because advance overwrites current.
    const std::string name = current.name;
    advance();
    return name;
}

bool CDirEnumeration::accept(const DirEntry& /*entry*/)
{
    return true;
}

bool CDirEnumeration::advance()
{
    bool found = false;
    while (!found && findNext())
        found = accept(current);
    hasCurrent = found;
    return found;
}

void CDirEnumeration::start()
{
    started = true;
    if (!findFirst()) {
        hasCurrent = false;
        return;
    }
    // hasCurrent is already true from its initializer, so an accepted first entry needs no
    // assignment; after a refused one, advance sets the outcome.
    if (!accept(current))
        advance();
}

bool CDirEnumeration::findFirst()
{
    closeSearch();
    for (const std::string& name : zel::listFolder(folder, pattern)) {
        const std::string path = folder + "\\" + name;
        if (zel::fileStatus(path).directory || zel::isRegularFile(path))
            search.names.push_back(name);
        else
            maintLog(Warning, "%s - not a regular file, skipped", path.c_str());
    }
    if (search.names.empty())
        return false;
    search.valid = true;
    search.position = 0;
    readCurrent();
    return true;
}

bool CDirEnumeration::findNext()
{
    // With three names the search ends at position 2, where 2 + 1 reaches the size.
    if (!search.valid || search.position + 1 >= search.names.size())
        return false;
    ++search.position;
    readCurrent();
    return true;
}

void CDirEnumeration::closeSearch()
{
    search.valid = false;
    search.names.clear();
    search.position = 0;
}

void CDirEnumeration::readCurrent()
{
    current.name = search.names[search.position];
    current.directory = zel::fileStatus(folder + "\\" + current.name).directory;
}
