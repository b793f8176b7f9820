/*
 * Splits paths at either slash with StringTokenizer, and builds on that to create chains of
 * folders and to extract a file's title. Both creators work from the outermost folder inwards,
 * since a folder can only be made inside an existing parent, and judge success by the last
 * creation alone, where EEXIST counts as success.
 */
#include "Core/Files/Paths.h"

#include "Core/Files/FileSystem.h"
#include "Core/StringTokenizer.h"

#include <cerrno>

namespace {

const char* const kSeparators = "\\/";
const std::size_t kMaxChainLength = 255;

} // namespace

bool isDirectory(const std::string& path)
{
    zel::FileStatus status = zel::fileStatus(path);
    return status.exists && status.directory;
}

bool makeDirectoryChain(const std::string& path, int* error)
{
    StringTokenizer components(path, kSeparators);
    // An empty path, or one of separators only, has nothing to make: that is success, and error
    // stays untouched.
    if (!components.hasMoreTokens())
        return true;

    std::string accumulated;
    int lastResult = 0;
    while (components.hasMoreTokens()) {
        accumulated += "/" + components.nextToken();
        if (accumulated.size() > kMaxChainLength) {
            if (error)
                *error = ENAMETOOLONG;
            return false;
        }
        // The leading "/" counts towards the limit but is cut off here, so "/a/b" is made as
        // "a/b", relative to the current directory.
        lastResult = zel::createDirectory(accumulated.substr(1));
    }
    const bool made = lastResult == 0 || lastResult == EEXIST;
    if (!made && error)
        *error = lastResult;
    return made;
}

bool makeDirectories(const std::string& path, int* error)
{
    if (isDirectory(path))
        return true;

    const std::vector<std::string> components = StringTokenizer(path, kSeparators).tokens();
    // An absolute path keeps its root, which the tokenizer drops.
    const std::string root = !path.empty() && (path[0] == '/' || path[0] == '\\') ? "/" : "";
    auto prefixOf = [&](std::size_t count) {
        std::string prefix = root;
        for (std::size_t i = 0; i < count; ++i)
            prefix += components[i] + "\\";
        return prefix;
    };

    std::size_t existing = components.size();
    while (existing > 0 && !isDirectory(prefixOf(existing)))
        --existing;

    // Each missing folder is made by its whole path: the current directory
    // is never changed, since other threads resolve relative paths meanwhile.
    // The length limit of a chain counts from the deepest existing folder.
    std::string chain = existing > 0 ? "/." : "";
    int lastResult = 0;
    for (std::size_t i = existing; i < components.size(); ++i) {
        chain += "/" + components[i];
        if (chain.size() > kMaxChainLength) {
            if (error)
                *error = ENAMETOOLONG;
            return false;
        }
        lastResult = zel::createDirectory(prefixOf(i + 1));
    }
    const bool made = lastResult == 0 || lastResult == EEXIST;
    if (!made && error)
        *error = lastResult;
    return made;
}

std::string fileTitle(const std::string& path)
{
    StringTokenizer components(path, kSeparators);
    if (!components.hasMoreTokens())
        return {};
    const std::string& last = components.tokens().back();
    // Only the last dot cuts: "x/b.tar.gz" gives "b.tar", and ".rc" gives an empty title.
    std::size_t dot = last.rfind('.');
    return dot == std::string::npos ? last : last.substr(0, dot);
}
