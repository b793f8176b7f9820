/*
 * Checks where FileLayout looks for the game's data and where it puts the player's files, in a
 * portable and in an installed layout. Most tests fill in an Environment, lay down data folders
 * marked by pak1.package, call FileLayout::choose and compare the paths it gives. The environment
 * is passed as plain values, so the machine's real variables do not decide the result. Later tests
 * make folders and check their modes, and ask which paths count as the player's own. Admitted
 * paths are the exception to passing everything in: they are set by static calls and hold for
 * separate layout objects.
 */
#include "Core/Files/FileLayout.h"

#include "Core/Files/FileSystem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testing_support::writeFile;

/// A folder tree in the test's working directory: "work" is the folder the
/// game is started in, "prefix" an installation, "home" the player's home.
class FileLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zel::currentDirectory();
        fs::create_directories(root + "/work");
        fs::create_directories(root + "/home");
        environment.workingFolder = root + "/work";
        environment.executable = root + "/prefix/bin/pixaroon";
        environment.home = root + "/home";
        // Names a folder that is never made. Left empty, the list would stand for the system
        // folders, and a game installed on the machine could be found.
        environment.xdgDataDirs = root + "/nowhere";
    }

    // A folder counts as a data folder through pak1.package, so this one small file is enough to
    // make the search stop there.
    void installDataIn(const std::string& folder)
    {
        fs::create_directories(folder);
        writeFile(folder + "/pak1.package", "skpk");
    }

    static mode_t modeOf(const std::string& path)
    {
        // Zeroed so that a path that cannot be read gives mode 0, which matches none of the
        // expected modes.
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    std::string root;
    FileLayout::Environment environment;
};

TEST_F(FileLayoutTest, TheWorkingFolderWithTheDataIsPortableAndKeepsTheGamesOwnNames)
{
    writeFile("pak1.package", "skpk");
    FileLayout::Environment here = environment;
    here.workingFolder = ".";
    // Data is installed beside the executable as well, which shows that the working folder wins
    // when both have it.
    installDataIn(root + "/prefix/share/pixaroon");

    const FileLayout layout = FileLayout::choose(here);
    EXPECT_EQ(layout.kind(), FileLayout::Portable);
    EXPECT_TRUE(layout.hasData());
    EXPECT_EQ(layout.dataFolder(), ".");
    EXPECT_EQ(layout.dataPath("UI\\Dialogs.ini"), "UI\\Dialogs.ini");
    EXPECT_EQ(layout.optionsFile(), "options.ini");
    EXPECT_EQ(layout.logFile(), "Maintenance.log");
    EXPECT_EQ(layout.cacheFolder(), "cache");
    EXPECT_EQ(layout.picturesFolder(), "pictures");
    EXPECT_EQ(layout.playerDataFile("records.ini"), "records.ini");
    EXPECT_EQ(layout.stateFile("saved.ini"), "saved.ini");
    EXPECT_EQ(layout.picturePackageFolders(), std::vector<std::string>{"."});
}

TEST_F(FileLayoutTest, UntilStartUpChoosesTheLayoutIsPortableInTheWorkingFolder)
{
    // Holds only while nothing else in the same process has put another layout in place.
    const FileLayout& layout = FileLayout::current();
    EXPECT_EQ(layout.kind(), FileLayout::Portable);
    EXPECT_EQ(layout.dataFolder(), ".");
    EXPECT_EQ(layout.optionsFile(), "options.ini");
    EXPECT_EQ(layout.logFile(), "Maintenance.log");
}

TEST_F(FileLayoutTest, InstalledDataLiesBesideTheExecutableAndThePlayersFilesInTheXdgFolders)
{
    installDataIn(root + "/prefix/share/pixaroon");
    environment.xdgConfigHome = root + "/config";
    // The closing slash is deliberate: the cache folder below must come out with a single slash
    // before "pixaroon".
    environment.xdgCacheHome = root + "/cache/";
    environment.xdgStateHome = root + "/state";
    environment.xdgDataHome = root + "/data";

    const FileLayout layout = FileLayout::choose(environment);
    EXPECT_EQ(layout.kind(), FileLayout::Installed);
    EXPECT_EQ(layout.dataFolder(), root + "/prefix/share/pixaroon");
    // A relative name is joined to the data folder with its backslashes kept, while an absolute
    // one, as in the next check, passes through unchanged.
    EXPECT_EQ(layout.dataPath("UI\\Dialogs.ini"), root + "/prefix/share/pixaroon/UI\\Dialogs.ini");
    EXPECT_EQ(layout.dataPath("/elsewhere/small.bmp"), "/elsewhere/small.bmp");
    EXPECT_EQ(layout.optionsFile(), root + "/config/pixaroon/options.ini");
    EXPECT_EQ(layout.cacheFolder(), root + "/cache/pixaroon");
    EXPECT_EQ(layout.logFile(), root + "/state/pixaroon/Maintenance.log");
    EXPECT_EQ(layout.stateFile("saved.ini"), root + "/state/pixaroon/saved.ini");
    EXPECT_EQ(layout.playerDataFile("records.ini"), root + "/data/pixaroon/records.ini");
    EXPECT_EQ(layout.picturesFolder(), root + "/data/pixaroon/pictures");
    // The order counts: the game's own data folder comes before the player's.
    const std::vector<std::string> packageFolders = {root + "/prefix/share/pixaroon", root + "/data/pixaroon"};
    EXPECT_EQ(layout.picturePackageFolders(), packageFolders);
}

TEST_F(FileLayoutTest, UnsetOrRelativeXdgVariablesGiveTheUsualFoldersBelowHome)
{
    installDataIn(root + "/prefix/share/pixaroon");
    // A relative value is treated like an unset one, so the options file lands in .config below
    // home and not in relative/config.
    environment.xdgConfigHome = "relative/config";

    const FileLayout layout = FileLayout::choose(environment);
    const std::string home = root + "/home";
    EXPECT_EQ(layout.optionsFile(), home + "/.config/pixaroon/options.ini");
    EXPECT_EQ(layout.cacheFolder(), home + "/.cache/pixaroon");
    EXPECT_EQ(layout.logFile(), home + "/.local/state/pixaroon/Maintenance.log");
    EXPECT_EQ(layout.playerDataFile("records.ini"), home + "/.local/share/pixaroon/records.ini");
}

TEST_F(FileLayoutTest, DataFolderSearch)
{
    // The folders in installedIn and expected are written as if root were "/"; an empty expected
    // means that no data is found.
    struct Case {
        const char* name;
        std::vector<std::string> installedIn;
        std::string dataDirs;
        std::string expected;
    };
    const std::string share = "/prefix/share/pixaroon";
    // In the third case "work/../sys4" leads from the current folder to the same data as "/sys4".
    // Only the folder name that comes back shows which entry was used, so expecting the absolute
    // one proves that the relative one was skipped.
    const Case cases[] = {
        {"beside the executable first", {share, "/sys1/pixaroon"}, "/sys1", share},
        {"then the data dirs in order", {"/sys2/pixaroon", "/sys3/pixaroon"}, "/sys1:/sys2/:/sys3", "/sys2/pixaroon"},
        {"relative data dirs are ignored", {"/sys4/pixaroon"}, "work/../sys4:/sys4", "/sys4/pixaroon"},
        {"a folder without pak1.package is passed over", {}, "/sys5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& folder : c.installedIn)
            installDataIn(root + folder);
        // Made in every case but never given a pak1.package, so the last case meets a folder that
        // exists and still does not count.
        fs::create_directories(root + "/sys5/pixaroon");
        FileLayout::Environment searched = environment;
        searched.xdgDataDirs.clear();
        const std::string dirs = c.dataDirs;
        // Splits the list at its colons and puts it together again with root before the absolute
        // entries. For "/sys1" the end is capped at 5, the next start is 6, and the loop stops
        // after one entry.
        for (std::size_t start = 0; start <= dirs.size();) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string entry = dirs.substr(start, end - start);
            // A relative entry stays as it is, or the case that needs one would hand choose() an
            // absolute path.
            searched.xdgDataDirs += (searched.xdgDataDirs.empty() ? "" : ":") +
                                    (entry[0] == '/' ? root + entry : entry);
            start = end + 1;
        }
        const FileLayout layout = FileLayout::choose(searched);
        EXPECT_EQ(layout.kind(), FileLayout::Installed);
        EXPECT_EQ(layout.dataFolder(), c.expected.empty() ? "" : root + c.expected);
        EXPECT_EQ(layout.hasData(), !c.expected.empty());
        // Data left over from one case would be found by the next: a remaining prefix folder would
        // win over all the data dirs.
        fs::remove_all(root + "/prefix");
        for (const std::string& folder : c.installedIn)
            fs::remove_all(root + folder);
    }
}

TEST_F(FileLayoutTest, UnsetDataDirsMeanTheSystemFoldersAndEachFolderIsSearchedOnce)
{
    environment.xdgDataDirs.clear();
    // The folder beside this executable is /usr/share/pixaroon, which is also one of the system
    // folders. It is therefore searched first, ahead of /usr/local/share/pixaroon, and must not
    // turn up again.
    environment.executable = "/usr/bin/pixaroon";
    const FileLayout layout = FileLayout::choose(environment);
    const std::vector<std::string> searched = {root + "/work", "/usr/share/pixaroon", "/usr/local/share/pixaroon"};
    EXPECT_EQ(layout.searchedFolders(), searched);
    // The machine may have the game installed in one of them.
    const bool installed =
        fs::exists("/usr/share/pixaroon/pak1.package") || fs::exists("/usr/local/share/pixaroon/pak1.package");
    EXPECT_EQ(layout.hasData(), installed);
}

TEST_F(FileLayoutTest, WithoutDataOnlyThePlayersOwnPackagesAreListed)
{
    const FileLayout layout = FileLayout::choose(environment);
    EXPECT_FALSE(layout.hasData());
    EXPECT_EQ(layout.dataFolder(), "");
    // The missing data folder must not leave an empty entry at the head of the list.
    EXPECT_EQ(layout.picturePackageFolders(), std::vector<std::string>{root + "/home/.local/share/pixaroon"});
}

TEST_F(FileLayoutTest, MissingBaseFoldersAreMadePrivateAndTheGamesFoldersBelowThemOrdinary)
{
    installDataIn(root + "/prefix/share/pixaroon");
    // Neither "deep" nor "state" exists yet, so two levels have to be made above the game's own
    // folder.
    environment.xdgStateHome = root + "/home/deep/state";
    // A fixed mask makes the ordinary mode predictable: 0777 without 022 is 0755. It is
    // process-wide, so it is put back before the checks.
    const mode_t savedMask = umask(022);
    const mode_t homeMode = modeOf(root + "/home");
    const FileLayout layout = FileLayout::choose(environment);

    EXPECT_TRUE(layout.makeFolderFor(layout.logFile()));
    // Backslashes part folders here just as slashes do, so "cat.jpg" at the end becomes a folder
    // of its own below browser/Animals.
    EXPECT_TRUE(layout.makeFolder(layout.cacheFolder() + "/browser\\Animals\\cat.jpg\\"));
    umask(savedMask);

    EXPECT_EQ(modeOf(root + "/home/deep"), 0700u);
    EXPECT_EQ(modeOf(root + "/home/deep/state"), 0700u);
    EXPECT_EQ(modeOf(root + "/home/deep/state/pixaroon"), 0755u);
    EXPECT_EQ(modeOf(root + "/home/.cache"), 0700u);
    EXPECT_EQ(modeOf(root + "/home/.cache/pixaroon"), 0755u);
    EXPECT_TRUE(fs::is_directory(root + "/home/.cache/pixaroon/browser/Animals/cat.jpg"));
    EXPECT_EQ(modeOf(root + "/home"), homeMode) << "an existing folder keeps its mode";
    EXPECT_FALSE(fs::exists(root + "/home/.config")) << "only what was asked for is made";

    // A plain file stands where a parent folder would be needed, so the folder cannot be made and
    // the call has to report that.
    writeFile(root + "/home/file", "");
    EXPECT_FALSE(layout.makeFolder(root + "/home/file/below"));
}

TEST_F(FileLayoutTest, PlayerPaths)
{
    installDataIn(root + "/prefix/share/pixaroon");
    const FileLayout installed = FileLayout::choose(environment);
    // Lies in the current folder, which only the layout with "." as its working folder searches;
    // the installed one was given root/work.
    writeFile("pak1.package", "skpk");
    FileLayout::Environment here = environment;
    here.workingFolder = ".";
    const FileLayout portable = FileLayout::choose(here);

    // Holds a reference, so both layouts have to outlive the table.
    struct Case {
        const FileLayout& layout;
        std::string path;
        bool expected;
    };
    const std::string home = root + "/home";
    // A path must lie inside one of the layout's own folders once its ".." parts are followed, and
    // "pixaroonish" shows that sharing the first letters is not enough. Relative paths belong to
    // the player only in the portable layout, and even there not when they climb out.
    const Case cases[] = {
        {installed, home + "/.config/pixaroon/options.ini", true},
        {installed, home + "/.cache/pixaroon/browser\\Animals\\cat.jpg\\small.bmp", true},
        {installed, home + "/.local/state/pixaroon/Maintenance.log", true},
        {installed, home + "/.local/share/pixaroon/records.ini", true},
        {installed, home + "/.config/pixaroon/../../.ssh/id_rsa", false},
        {installed, home + "/.config/pixaroonish/options.ini", false},
        {installed, "/etc/passwd", false},
        {installed, "options.ini", false},
        {portable, "cache\\browser\\Animals\\cat.jpg\\small.bmp", true},
        {portable, "options.ini", true},
        {portable, "..\\outside.ini", false},
        {portable, "/etc/passwd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.layout.isPlayerPath(c.path), c.expected) << c.path;
}

/// A photo or a folder named on the command line is readable in either
/// layout, and nothing beside it is.
TEST_F(FileLayoutTest, AdmittedPathsAreThePlayersOwn)
{
    installDataIn(root + "/prefix/share/pixaroon");
    const FileLayout installed = FileLayout::choose(environment);
    // A default-made layout serves as the portable one.
    const FileLayout portable;
    const std::string opened = root + "/opened";
    // These calls are static and come after both layouts were made, so an admission must reach
    // layouts that already exist. No test takes it back.
    FileLayout::admitPath(opened + "/Holiday");
    FileLayout::admitPath(opened + "/one.jpg");
    FileLayout::admitPath("relative/Folder");
    // Admitting the root must not open the whole disk: "/etc/passwd" is still expected to be
    // refused below.
    FileLayout::admitPath("/");

    struct Case {
        std::string path;
        bool expected;
    };
    // An admitted folder covers what lies below it, an admitted file only itself. "one.jpg.bak"
    // and "Holidays" merely begin with an admitted name, and "Holiday/../secret.jpg" leads out
    // again. Nothing is created below "opened", so the answers cannot depend on the files being
    // there.
    const Case cases[] = {
        {opened + "/Holiday", true},
        {opened + "/Holiday\\IMG 2.jpg", true},
        {opened + "/Holiday/Sub/a.png", true},
        {opened + "/one.jpg", true},
        {opened + "/one.jpg.bak", false},
        {opened + "/Holidays/a.jpg", false},
        {opened + "/Holiday/../secret.jpg", false},
        {opened + "/two.jpg", false},
        {"/relative/Folder/a.jpg", false},
        {"/etc/passwd", false},
    };
    for (const FileLayout* layout : {&installed, &portable})
        for (const Case& c : cases)
            EXPECT_EQ(layout->isPlayerPath(c.path), c.expected)
                << c.path << (layout == &installed ? " installed" : " portable");
    EXPECT_FALSE(installed.isPlayerPath("relative/Folder/a.jpg")) << "a relative admission is ignored";
}

} // namespace
