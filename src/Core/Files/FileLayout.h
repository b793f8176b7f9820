#pragma once

#include <string>
#include <vector>

/// Where the game's files live. Every file the game reads or writes outside
/// its packages is named here: the maintenance log, the options, the
/// thumbnail cache, the player's records and saved games, the player's own
/// picture packages and pictures. The resource manager takes its folder for
/// loose data files and package files from here as well.
///
/// Two layouts, chosen once at start-up:
/// - portable: the working folder holds pak1.package; everything is read
///   and written there (paths stay relative, as "options.ini");
/// - installed: otherwise. The read-only game data lies in
///   <prefix>/share/pixaroon beside the executable's <prefix>/bin, or in a
///   "pixaroon" folder of $XDG_DATA_DIRS; the player's files lie in the XDG
///   base folders ($XDG_CONFIG_HOME, $XDG_CACHE_HOME, $XDG_STATE_HOME,
///   $XDG_DATA_HOME, each with its usual default under $HOME), in a
///   "pixaroon" folder of each. Paths are then absolute.
///
/// Until start-up chooses, the current layout is portable, so engine code
/// and tests that never choose work in the working folder.
class FileLayout {
public:
    enum Kind { Portable, Installed };

    /// What a layout is chosen from: the process's working folder,
    /// executable and environment variables. Unset variables are empty.
    struct Environment {
        std::string workingFolder = ".";
        /// The running executable's absolute path ("/proc/self/exe").
        std::string executable;
        std::string home;
        std::string xdgDataHome;
        std::string xdgConfigHome;
        std::string xdgCacheHome;
        std::string xdgStateHome;
        std::string xdgDataDirs;

        /// The values this process sees; home falls back to the password
        /// database when $HOME is unset.
        static Environment ofProcess();
    };

    /// The portable layout in the working folder.
    FileLayout();

    /// Portable when the working folder holds pak1.package; installed
    /// otherwise, with the first folder that holds pak1.package as the
    /// data folder (none found: hasData is false).
    static FileLayout choose(const Environment& environment);

    /// The layout the whole program uses.
    static const FileLayout& current();
    static void setCurrent(const FileLayout& layout);

    Kind kind() const { return kind_; }
    /// False when no data folder holding pak1.package was found.
    bool hasData() const { return !dataFolder_.empty(); }
    /// The folders looked at for the game data, in order.
    const std::vector<std::string>& searchedFolders() const { return searchedFolders_; }

    /// The folder of the read-only game data: loose data files, the
    /// package files pak1.package ... pak9.package and the picture packages
    /// that ship with the game. "." when portable.
    const std::string& dataFolder() const { return dataFolder_; }
    /// A data resource name as a path on disk: relative names lie in the
    /// data folder, absolute paths stay as they are.
    std::string dataPath(const std::string& name) const;

    /// Folders searched for picture packages, shipped ones first, each once.
    std::vector<std::string> picturePackageFolders() const;
    /// The player's own pictures folder: "pictures" when portable,
    /// $XDG_DATA_HOME/pixaroon/pictures when installed.
    std::string picturesFolder() const;

    /// The options file: "options.ini", or $XDG_CONFIG_HOME/pixaroon/options.ini.
    std::string optionsFile() const;
    /// The maintenance log: "Maintenance.log", or
    /// $XDG_STATE_HOME/pixaroon/Maintenance.log.
    std::string logFile() const;
    /// The root of the thumbnail cache: "cache", or $XDG_CACHE_HOME/pixaroon.
    std::string cacheFolder() const;
    /// A file the player keeps, such as the records: name in the working
    /// folder, or in $XDG_DATA_HOME/pixaroon.
    std::string playerDataFile(const std::string& name) const;
    /// A file of the game's running state, such as a saved game: name in
    /// the working folder, or in $XDG_STATE_HOME/pixaroon.
    std::string stateFile(const std::string& name) const;

    /// True when path lies in one of the player's folders above (config,
    /// cache, state, data) or, when portable, in the working folder; and
    /// for a path admitted with admitPath.
    bool isPlayerPath(const std::string& path) const;
    /// Lets the absolute path of a file or folder the player named (on the
    /// command line) be read as the player's own, in every layout: the path
    /// itself and, for a folder, everything inside it. A relative path or
    /// one with ".." is ignored. Admissions last for the process.
    static void admitPath(const std::string& path);

    /// Creates folder with every missing parent. Missing XDG base folders
    /// are created with mode 0700, the folders below them with 0755. True
    /// when the folder exists afterwards; otherwise the errno of the folder
    /// that could not be made in error, when one is given.
    bool makeFolder(const std::string& folder, int* error = nullptr) const;
    /// makeFolder for the folder that holds file.
    bool makeFolderFor(const std::string& file, int* error = nullptr) const;

    /// name inside folder; "." adds nothing, so portable paths stay as the
    /// game always named them.
    static std::string inFolder(const std::string& folder, const std::string& name);

    static const char* const kDataFileName;
    static const char* const kApplicationFolder;

private:
    Kind kind_ = Portable;
    std::string dataFolder_ = ".";
    std::vector<std::string> searchedFolders_;
    std::string configFolder_ = ".";
    std::string cacheFolder_ = "cache";
    std::string stateFolder_ = ".";
    std::string playerDataFolder_ = ".";
    /// The XDG base folders the player's folders lie in; empty when portable.
    std::vector<std::string> baseFolders_;
};
