/*
 * Decides where each kind of file lives and answers path questions from that decision. Environment
 * gathers what the process sees, choose turns it into a layout, and setCurrent makes that layout
 * the one current returns. The path getters only join names to the chosen folders; makeFolder is
 * what creates a folder. isPlayerPath compares cleaned path text with the layout's folders and
 * with a list of admitted paths that is shared by all layouts.
 */
#include "Core/Files/FileLayout.h"

#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "Core/Files/Paths.h"
#include "Core/StringTokenizer.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const FileLayout::kDataFileName = "pak1.package";
const char* const FileLayout::kApplicationFolder = "pixaroon";

namespace {

const char* const kOptionsFileName = "options.ini";
const char* const kPortableCacheFolder = "cache";
const char* const kPicturesFolder = "pictures";
const char* const kExecutableLink = "/proc/self/exe";
const char* const kSharedDataFolder = "share";
const char* const kDefaultDataDirs = "/usr/local/share/:/usr/share/";
const char* const kDefaultDataHome = ".local/share";
const char* const kDefaultConfigHome = ".config";
const char* const kDefaultCacheHome = ".cache";
const char* const kDefaultStateHome = ".local/state";
const char* const kSeparators = "\\/";
const mode_t kBaseFolderMode = 0700;

bool isAbsolute(const std::string& path)
{
    // A backslash counts as a root because the path is also split at backslashes.
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

/// The path with "/" separators, no doubled or trailing separator and no
/// "." component; ".." takes back the component before it. Empty when ".."
/// would climb above the start of the path.
std::string normalised(const std::string& path, bool& escapes)
{
    // Works on the text alone, without asking the disk about links. "/a/./b//c/../d" becomes
    // "/a/b/d"; "a/../../b" sets escapes, as the second ".." finds nothing left to take back.
    escapes = false;
    std::vector<std::string> kept;
    const StringTokenizer components(path, kSeparators);
    for (const std::string& component : components.tokens()) {
        if (component == ".")
            continue;
        if (component == "..") {
            if (kept.empty()) {
                escapes = true;
                return {};
            }
            kept.pop_back();
            continue;
        }
        kept.push_back(component);
    }
    // Splitting loses the leading separator, so it is put back here. A relative path with no
    // component left, such as ".", gives an empty string.
    std::string result = isAbsolute(path) ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i)
        result += (i == 0 ? "" : "/") + kept[i];
    return result;
}

std::string normalised(const std::string& path)
{
    bool escapes = false;
    return normalised(path, escapes);
}

/// The folder holding path ("/a/b/c" gives "/a/b").
std::string parentOf(const std::string& path)
{
    // The result is cleaned as well: "options.ini" gives ".", and "/a" gives "/" instead of an
    // empty string.
    const std::string clean = normalised(path);
    const std::size_t slash = clean.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : clean.substr(0, slash);
}

/// An XDG base folder: the variable's value when it is an absolute path
/// (relative values are invalid and ignored), otherwise the default below
/// home.
std::string baseFolder(const std::string& value, const std::string& home, const char* fallback)
{
    if (isAbsolute(value))
        return normalised(value);
    return normalised(home + "/" + fallback);
}

bool holdsData(const std::string& folder)
{
    return zel::fileStatus(FileLayout::inFolder(folder, FileLayout::kDataFileName)).exists;
}

bool isWithin(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    if (path == folder)
        return true;
    // The separator is part of the comparison, so "/a/bc" is not taken to lie in "/a/b". The root
    // already ends in one.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    // A string cannot be built from null, so an unset variable reads the same as an empty one.
    return value ? value : "";
}

FileLayout*& currentLayout()
{
    // Leaked on purpose: the log may ask for it while the process exits.
    static FileLayout* layout = new FileLayout;
    return layout;
}

} // namespace

FileLayout::Environment FileLayout::Environment::ofProcess()
{
    Environment environment;
    char executable[4096];
    // readlink writes no terminating zero, so its length is what bounds the text. On failure the
    // executable stays empty and choose skips the folder beside it.
    const ssize_t length = readlink(kExecutableLink, executable, sizeof executable - 1);
    if (length > 0)
        environment.executable.assign(executable, static_cast<std::size_t>(length));
    environment.home = variable("HOME");
    // A relative HOME is replaced too, not only an unset one. When the user has no password entry,
    // the value stays as it was.
    if (!isAbsolute(environment.home)) {
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            environment.home = user->pw_dir;
    }
    environment.xdgDataHome = variable("XDG_DATA_HOME");
    environment.xdgConfigHome = variable("XDG_CONFIG_HOME");
    environment.xdgCacheHome = variable("XDG_CACHE_HOME");
    environment.xdgStateHome = variable("XDG_STATE_HOME");
    environment.xdgDataDirs = variable("XDG_DATA_DIRS");
    return environment;
}

FileLayout::FileLayout() = default;

FileLayout FileLayout::choose(const Environment& environment)
{
    FileLayout layout;
    const std::string working = environment.workingFolder.empty() ? "." : environment.workingFolder;
    layout.searchedFolders_.push_back(working);
    // The working folder is tried before anything else, so a copy holding the data file there
    // stays portable even where the game is also installed.
    if (holdsData(working)) {
        layout.dataFolder_ = working;
        layout.configFolder_ = working;
        layout.cacheFolder_ = inFolder(working, kPortableCacheFolder);
        layout.stateFolder_ = working;
        layout.playerDataFolder_ = working;
        return layout;
    }

    layout.kind_ = Installed;
    // Clears the portable default ".", because an empty data folder is how hasData knows that
    // nothing was found.
    layout.dataFolder_.clear();
    std::vector<std::string> candidates;
    if (isAbsolute(environment.executable)) {
        // Two steps up from the file give the prefix: "/usr/bin/pixaroon" leads to "/usr" and so
        // to "/usr/share/pixaroon".
        const std::string prefix = parentOf(parentOf(environment.executable));
        candidates.push_back(normalised(prefix + "/" + kSharedDataFolder + "/" + kApplicationFolder));
    }
    const std::string dataDirs = environment.xdgDataDirs.empty() ? kDefaultDataDirs : environment.xdgDataDirs;
    const StringTokenizer dataFolders(dataDirs, ":");
    for (const std::string& folder : dataFolders.tokens())
        if (isAbsolute(folder))
            candidates.push_back(normalised(folder + "/" + kApplicationFolder));
    // The loop goes on after the data is found, so searchedFolders lists each candidate once, but
    // the first folder holding the data is kept. For a program in /usr/bin, the default
    // "/usr/share/" yields the same folder as the prefix did and is skipped.
    for (const std::string& candidate : candidates) {
        bool known = false;
        for (const std::string& searched : layout.searchedFolders_)
            known = known || searched == candidate;
        if (known)
            continue;
        layout.searchedFolders_.push_back(candidate);
        if (layout.dataFolder_.empty() && holdsData(candidate))
            layout.dataFolder_ = candidate;
    }

    const std::string& home = environment.home;
    const std::string dataHome = baseFolder(environment.xdgDataHome, home, kDefaultDataHome);
    const std::string configHome = baseFolder(environment.xdgConfigHome, home, kDefaultConfigHome);
    const std::string cacheHome = baseFolder(environment.xdgCacheHome, home, kDefaultCacheHome);
    const std::string stateHome = baseFolder(environment.xdgStateHome, home, kDefaultStateHome);
    // Kept without the application folder, so that makeFolder can tell a base folder from the
    // folders below it.
    layout.baseFolders_ = {dataHome, configHome, cacheHome, stateHome};
    layout.playerDataFolder_ = inFolder(dataHome, kApplicationFolder);
    layout.configFolder_ = inFolder(configHome, kApplicationFolder);
    layout.cacheFolder_ = inFolder(cacheHome, kApplicationFolder);
    layout.stateFolder_ = inFolder(stateHome, kApplicationFolder);
    return layout;
}

const FileLayout& FileLayout::current()
{
    return *currentLayout();
}

// Assigns into the existing object, so references handed out by current() stay valid and show the
// new layout from then on.
void FileLayout::setCurrent(const FileLayout& layout)
{
    *currentLayout() = layout;
}

std::string FileLayout::dataPath(const std::string& name) const
{
    return isAbsolute(name) ? name : inFolder(dataFolder_, name);
}

std::vector<std::string> FileLayout::picturePackageFolders() const
{
    std::vector<std::string> folders;
    if (hasData())
        folders.push_back(dataFolder_);
    // When portable, both are the working folder and it is listed once. The test for empty comes
    // first because front() needs an element.
    if (folders.empty() || normalised(folders.front()) != normalised(playerDataFolder_))
        folders.push_back(playerDataFolder_);
    return folders;
}

std::string FileLayout::picturesFolder() const
{
    return inFolder(playerDataFolder_, kPicturesFolder);
}

std::string FileLayout::optionsFile() const
{
    return inFolder(configFolder_, kOptionsFileName);
}

std::string FileLayout::logFile() const
{
    return inFolder(stateFolder_, kMaintenanceLogName);
}

std::string FileLayout::cacheFolder() const
{
    return cacheFolder_;
}

std::string FileLayout::playerDataFile(const std::string& name) const
{
    return inFolder(playerDataFolder_, name);
}

std::string FileLayout::stateFile(const std::string& name) const
{
    return inFolder(stateFolder_, name);
}

namespace {

std::vector<std::string>& admittedPaths()
{
    // Created on first use and never freed, so the list can be used at any point of the process's
    // life.
    static auto* paths = new std::vector<std::string>;
    return *paths;
}

} // namespace

void FileLayout::admitPath(const std::string& path)
{
    bool escapes = false;
    const std::string clean = normalised(path, escapes);
    // The root is refused because everything absolute lies inside it. A path admitted twice is
    // stored twice, which does not change any answer.
    if (isAbsolute(path) && !escapes && clean != "/")
        admittedPaths().push_back(clean);
}

bool FileLayout::isPlayerPath(const std::string& path) const
{
    bool escapes = false;
    const std::string clean = normalised(path, escapes);
    // Refused before the admitted paths are looked at. A path that cleans to nothing, such as ".",
    // is not a player path even when portable.
    if (escapes || clean.empty())
        return false;
    if (isAbsolute(path))
        for (const std::string& admitted : admittedPaths())
            if (isWithin(clean, admitted))
                return true;
    if (kind_ == Portable) {
        // A relative path that did not climb above its start stays in the working folder. An
        // absolute one can match only if the data folder is absolute, so with the default "." it
        // passes only when admitted.
        if (!isAbsolute(path))
            return true;
        return isAbsolute(dataFolder_) && isWithin(clean, normalised(dataFolder_));
    }
    // These folders are absolute when installed, so a relative path matches none of them. They are
    // cleaned like the path because the comparison is by text.
    for (const std::string& folder : {configFolder_, cacheFolder_, stateFolder_, playerDataFolder_})
        if (isWithin(clean, normalised(folder)))
            return true;
    return false;
}

bool FileLayout::makeFolder(const std::string& folder, int* error) const
{
    const std::string target = normalised(folder);
    // Runs before makeDirectories, so that a missing base folder gets its own mode and not the one
    // used for the folders below it. Only bases that contain the target are made; a portable
    // layout has none and passes straight through.
    for (const std::string& base : baseFolders_) {
        if (!isWithin(target, base) || isDirectory(base))
            continue;
        std::string accumulated;
        const StringTokenizer components(base, "/");
        for (const std::string& component : components.tokens()) {
            accumulated += "/" + component;
            // Each level is made in turn, "/h", then "/h/.config". EEXIST is accepted because
            // another process may create the folder between the test and mkdir.
            if (!isDirectory(accumulated) && ::mkdir(accumulated.c_str(), kBaseFolderMode) != 0 &&
                errno != EEXIST) {
                if (error)
                    *error = errno;
                return false;
            }
        }
    }
    if (!makeDirectories(folder, error))
        return false;
    // Checked on the disk once more, since success means that a folder is really there; anything
    // else is reported as ENOTDIR.
    if (isDirectory(folder))
        return true;
    if (error)
        *error = ENOTDIR;
    return false;
}

bool FileLayout::makeFolderFor(const std::string& file, int* error) const
{
    const std::string folder = parentOf(file);
    // A bare file name lies in the working folder, which needs no creating.
    return folder == "." || makeFolder(folder, error);
}

std::string FileLayout::inFolder(const std::string& folder, const std::string& name)
{
    // An empty folder is treated like ".", so the result stays relative and does not turn into a
    // path from the root.
    if (folder.empty() || folder == ".")
        return name;
    if (folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}
