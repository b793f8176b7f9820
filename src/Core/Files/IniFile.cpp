/*
 * Parses INI text into a map of sections and writes it back. load hands the document's name to
 * parseFile, which applies the limits, fetches the text from the resource manager and passes it to
 * parseText; an entry in the includes section leads from there back into parseFile, so the two
 * recurse. All files share one set of sections, and a later assignment to the same key replaces an
 * earlier one. filesRead_, depth_ and warned_ carry the limits through the recursion.
 */
#include "Core/Files/IniFile.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "Core/StringTokenizer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kDefaultSection = "None";
const char* const kIncludesSection = "Includes";
const char* const kBlockStart = "<pre>";
const char* const kBlockEnd = "</pre>";
// Keys of the once-per-document warnings; file keys are upper case with "/",
// so these never meet one.
const char* const kDepthWarning = "<depth>";
const char* const kFilesWarning = "<files>";

bool isSpace(char c)
{
    // isspace is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string strip(const std::string& text)
{
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    // For text of nothing but blanks, begin lands at the end and end at the start, so the
    // comparison yields an empty string instead of an inverted range.
    return begin < end ? std::string(begin, end) : std::string();
}

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Files already read are recognised by the name as the resource manager matches it.
std::string includeKey(const std::string& fileName)
{
    std::string key = fileName;
    for (char& c : key)
        c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

bool IniNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
    });
}

IniFile::IniFile(const std::string& fileName) : fileNames_{fileName} {}

void IniFile::load()
{
    // filesRead_ is not cleared, so a second load does not read the file again.
    for (const std::string& name : fileNames_)
        parseFile(name);
    loaded = true;
}

bool IniFile::parseFile(const std::string& fileName)
{
    const std::string key = includeKey(fileName);
    if (filesRead_.count(key)) {
        warnOnce(key, fileName, "already read, include skipped");
        return false;
    }
    // depth_ is 0 for the document's own file and 1 for a file it includes, so an include at level
    // 8 is still read and one at level 9 is skipped.
    if (depth_ > kMaxIncludeDepth) {
        warnOnce(kDepthWarning, fileName, "includes nested too deep, include skipped");
        return false;
    }
    if (filesRead_.size() >= kMaxFiles) {
        warnOnce(kFilesWarning, fileName, "too many files in one document, include skipped");
        return false;
    }
    // Recorded before the text is parsed, so a file that includes itself, directly or through
    // others, is caught. A name that cannot be read stays recorded too.
    filesRead_.insert(key);
    char* data = nullptr;
    if (ResourceManager::read(fileName, data, kMaxFileBytes) == 0)
        return false;
    // Copying from a char pointer stops at the first zero byte, so text behind one is ignored.
    std::string text(data);
    std::free(data);

    ++depth_;
    parseText(text);
    --depth_;
    return true;
}

void IniFile::warnOnce(const std::string& what, const std::string& fileName, const char* reason)
{
    if (warned_.insert(what).second)
        maintLog(Warning, "%s - %s", fileName.c_str(), reason);
}

void IniFile::parseText(const std::string& text)
{
    StringTokenizer lines(text, "\r\n");
    // Local to the call: an included file starts in the default section, and the including file
    // continues in its own section afterwards.
    std::string currentSection = kDefaultSection;
    while (lines.hasMoreTokens()) {
        std::string line = strip(lines.nextToken());
        if (line.empty())
            continue;
        if (line[0] == '[') {
            StringTokenizer pieces(line, "[]");
            // A header with nothing between its brackets keeps the current section.
            if (pieces.hasMoreTokens())
                currentSection = pieces.nextToken();
            continue;
        }
        if (line[0] == ':' || line[0] == '\'' || startsWith(line, "//"))
            continue;

        StringTokenizer pieces(line, "=");
        std::string key = strip(pieces.nextToken());
        std::string value = strip(pieces.nextToken());
        if (value == kBlockStart) {
            // Block lines are stripped one by one and joined with newlines, so indentation is
            // lost. A block without its end mark runs to the end of the text.
            value.clear();
            while (lines.hasMoreTokens()) {
                std::string blockLine = strip(lines.nextToken());
                if (blockLine == kBlockEnd)
                    break;
                value += blockLine + "\n";
            }
            value = strip(value);
        }
        // Stored before the include is followed, so entries of the included file replace those
        // read so far, and lines after the include replace them in turn.
        section(currentSection).value(key) = value;

        if (followIncludes_ && currentSection == kIncludesSection)
            parseFile(key);
    }
}

int IniFile::getInt(const std::string& sectionName, const std::string& key)
{
    // atoi gives 0 for an empty or non-numeric value, so an absent key reads as 0 and now exists
    // in the document.
    return std::atoi(section(sectionName).value(key).c_str());
}

bool IniFile::save(const std::string& fileName, std::string* reason) const
{
    // Resolving first makes the rename hit an existing file spelled in another letter case instead
    // of creating a second one beside it.
    const std::string target = zel::resolvePath(fileName);
    const std::string temporary = target + ".saving";
    const auto failed = [&](int error) {
        if (reason)
            *reason = zel::writeFailureInWords(error);
        maintLog(Error, "%s - cannot be written", fileName.c_str());
        return false;
    };
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return failed(errno);
    bool written = true;
    // Output follows the order of the maps, not that of the file read, and comment lines were
    // never stored.
    for (const auto& [sectionName, sectionData] : sections_) {
        written = written && std::fprintf(file, "\n[%s]\n", sectionName.c_str()) >= 0;
        for (const auto& [key, value] : sectionData.values())
            written = written && std::fprintf(file, "%s = %s\n", key.c_str(), value.c_str()) >= 0;
    }
    written = std::fflush(file) == 0 && written;
    int error = written ? 0 : errno;
    // Closing can report a write error too, so the rename waits until it has succeeded.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        return failed(error);
    }
    return true;
}
