/*
 * Checks how the game finds picture packages and reads them: the wildcard search of a folder, the
 * discovery that mounts and lists packages, the reading of a manifest into picture names, and the
 * making of a readable title. The tests write small packages and loose files to disk, call the
 * code and compare the results in order. Discovery is also checked through the maintenance log,
 * whose mask must be widened before the packages are mounted. Mounted packages, the log mask and
 * the current FileLayout are shared state that outlives a single call.
 */
#include "game/library/CDirEnumeration.h"
#include "game/library/PicturePackages.h"

#include "Core/Files/FileLayout.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "TestSupport.h"
#include "UI/List.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using testing_support::logText;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

using Names = std::vector<std::string>;

void widenLog()
{
    // Lets informational entries through beside the warnings and errors. Call it before
    // discoverPackages, since the lines are written while the packages are mounted.
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
}

// Walks the enumeration to its end, asking hasMore before each next. The object is used up
// afterwards, so a second walk needs a new one.
Names everything(CEnumeration& enumeration)
{
    Names names;
    while (enumeration.hasMore())
        names.push_back(enumeration.next());
    return names;
}

Names itemTexts(const List& list)
{
    Names texts;
    for (const List::Item& item : list.items)
        texts.push_back(item.text);
    return texts;
}

/// The "Loaded: " lines of the log, without their time stamps.
Names loadedLines()
{
    Names lines;
    const std::string text = logText();
    const std::string marker = "Loaded: ";
    // Cuts out the text between the marker and the end of its line. With the marker at 20 and the
    // newline at 39, the name starts at 28 and is 39 - 20 - 8 = 11 characters long, as
    // "Cars.picpak" is. Should the last line lack a newline, the length becomes huge and substr
    // stops at the end of the text.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        lines.push_back(text.substr(at + marker.size(), text.find('\n', at) - at - marker.size()));
    return lines;
}

/// Takes only files, so the first entry of a folder listing can be refused.
class FilesOnly : public CDirEnumeration {
public:
    using CDirEnumeration::CDirEnumeration;
    // The search asks this about an entry before giving it out; false makes it move on to the next
    // match.
    bool accept(const DirEntry& entry) override { return !entry.directory; }
};

} // namespace

TEST(CDirEnumeration, ListsFilesAndFoldersMatchingThePatternInListingOrder)
{
    // A folder named like a picture: it matches *.png and comes first in the listing, which makes
    // it the entry that FilesOnly has to refuse.
    std::filesystem::create_directories("shots/a.png");
    std::filesystem::create_directories("shots/sub");
    writeFile("shots/b.PNG", "b");
    writeFile("shots/c.png", "c");
    writeFile("shots/d.txt", "d");
    writeFile("shots/sub/e.png", "e");

    CDirEnumeration all("shots", "*.png");
    EXPECT_FALSE(all.started) << "nothing is searched before the first question";
    // The parentheses around Names keep the commas inside its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(everything(all), (Names{"a.png", "b.PNG", "c.png"}))
        << "folders count, letter case does not, sub-folders are not entered";
    EXPECT_FALSE(all.hasMore());
    EXPECT_EQ(all.next(), "") << "an exhausted enumeration gives nothing";

    FilesOnly files("shots", "*.png");
    EXPECT_EQ(everything(files), (Names{"b.PNG", "c.png"}))
        << "a refused first entry moves the search on";

    // Only the folder a.png matches "a*", so hasMore has to search past the refused entry and find
    // the end, rather than answer true for a bare match.
    FilesOnly onlyFolders("shots", "a*");
    EXPECT_FALSE(onlyFolders.hasMore()) << "no entry is accepted";

    // A folder without a match, a folder that does not exist and a file in place of a folder all
    // behave as an empty listing.
    for (const char* folder : {"shots/sub", "missing", "shots/d.txt"}) {
        SCOPED_TRACE(folder);
        CDirEnumeration none(folder, "*.jpg");
        EXPECT_FALSE(none.hasMore());
        EXPECT_FALSE(none.hasMore()) << "asking again stays false";
        // Tells a search that ran and found nothing from one not begun yet.
        EXPECT_TRUE(none.started);
    }

    // The pattern matches whatever its letter case, but the result is the name as it stands on
    // disk.
    CDirEnumeration exact(".", "SHOTS");
    EXPECT_EQ(everything(exact), Names{"shots"}) << "a pattern without wildcards names one entry";
}

TEST(PicturePackages, DiscoveryMountsAndListsEveryPackageUnderItsName)
{
    widenLog();
    writePackage({{"Animals\\manifest.ini", "[Package]\nFiles = Animals\\cat.png\n"},
                  {"Animals\\cat.png", "cat"}},
                 "Animals.picpak");
    writePackage({{"Cars\\car.png", "car"}}, "Cars.picpak");
    // The listed name ends at the first dot, so this one appears as "Nature", while the log keeps
    // the whole file name.
    writePackage({{"Nature\\tree.png", "tree"}}, "Nature.Pack.picpak");
    writeFile("Broken.picpak", "not a package");
    writeFile("Readme.txt", "not listed");
    writePackage({{"Hidden\\x.png", "x"}}, "Hidden.package");
    // A loose folder with the name of the unreadable package; its manifest is what loadManifest
    // falls back on below.
    std::filesystem::create_directories("Broken");
    writeFile("Broken/manifest.ini", "[Package]\nFiles = Broken\\loose.png\n");

    List packageList;
    discoverPackages(packageList);
    // Sorted by name, not by time of writing: Broken was written after the three readable
    // packages.
    const Names expected = {"Animals", "Broken", "Cars", "Nature"};
    EXPECT_EQ(itemTexts(packageList), expected);
    for (const List::Item& item : packageList.items)
        EXPECT_EQ(item.data, -1);
    EXPECT_EQ(loadedLines(),
              (Names{"Animals.picpak", "Broken.picpak", "Cars.picpak", "Nature.Pack.picpak"}))
        << "one line per package, in the order of the list";

    EXPECT_TRUE(ResourceManager::exists("Cars\\car.png")) << "a mounted package's files are resources";
    // Resource names ignore letter case, even where the file system does not.
    EXPECT_TRUE(ResourceManager::exists("nature\\TREE.png"));
    EXPECT_FALSE(ResourceManager::exists("Hidden\\x.png")) << "only picture packages are mounted";
    EXPECT_EQ(loadManifest("Animals"), Names{"Animals\\cat.png"});
    EXPECT_EQ(loadManifest("Broken"), Names{"Broken\\loose.png"})
        << "a package that cannot be read still finds its manifest on disk";
    EXPECT_EQ(loadManifest("Cars"), Names{}) << "a package without a manifest has no pictures";
}

TEST(PicturePackages, PackagesWithoutANameAreNeitherMountedNorListed)
{
    widenLog();
    // Neither ".picpak" nor "..picpak" has any text before its first dot, so no name can be made
    // from it. Both are well-formed packages, so the missing name is the only ground for refusing
    // them.
    writePackage({{"manifest.ini", "[Package]\nFiles = secret.png\n"}, {"secret.png", "s"}}, ".picpak");
    writePackage({{"manifest.ini", "[Package]\nFiles = other.png\n"}}, "..picpak");
    writePackage({{"Cars\\car.png", "car"}}, "Cars.picpak");
    List packageList;
    discoverPackages(packageList);
    EXPECT_EQ(itemTexts(packageList), Names{"Cars"});
    EXPECT_EQ(loadedLines(), Names{"Cars.picpak"});
    // Leaving the package off the list is not enough; its files must not become resources either.
    EXPECT_FALSE(ResourceManager::exists("secret.png"));
    const std::string log = logText();
    EXPECT_NE(log.find("Warning: .picpak - picture package without a name, not listed\n"), std::string::npos);
    EXPECT_NE(log.find("Warning: ..picpak - picture package without a name, not listed\n"), std::string::npos);
}

TEST(PicturePackages, InstalledTheShippedPackagesComeFirstThenThePlayersOwn)
{
    widenLog();
    namespace fs = std::filesystem;
    const std::string root = fs::current_path().string();
    const std::string shipped = root + "/prefix/share/pixaroon";
    const std::string own = root + "/home/.local/share/pixaroon";
    fs::create_directories(shipped);
    fs::create_directories(own);
    writePackage({{"Version.ini", ""}}, shipped + "/pak1.package");
    writePackage({{"Cars\\car.png", "car"}}, shipped + "/Cars.picpak");
    writePackage({{"Animals\\cat.png", "cat"}}, shipped + "/Animals.picpak");
    writePackage({{"Holiday\\beach.png", "beach"}}, own + "/Holiday.picpak");
    // Lies in the working folder, which an installed game must not search for packages.
    writePackage({{"Stray\\x.png", "x"}}, "Stray.picpak");
    FileLayout::Environment environment;
    environment.workingFolder = root;
    // Done before the layout is chosen, so that no pak1.package lies in the working folder at that
    // moment. If there is none, remove just returns false.
    fs::remove("pak1.package");
    environment.executable = root + "/prefix/bin/pixaroon";
    environment.home = root + "/home";
    const FileLayout installed = FileLayout::choose(environment);
    FileLayout::setCurrent(installed);
    // The log of this layout lies in a folder that may not exist yet, and discovery writes to it.
    installed.makeFolderFor(installed.logFile());
    gameLog().mask = Inform;

    List packageList;
    discoverPackages(packageList);
    EXPECT_EQ(itemTexts(packageList), (Names{"Animals", "Cars", "Holiday"}))
        << "nothing of the working folder is listed";
    EXPECT_TRUE(ResourceManager::exists("Holiday\\beach.png"));
    // The layout is global, so the default one is put back for whatever runs next. The log can
    // still be read, because its path comes from the local copy.
    FileLayout::setCurrent(FileLayout());
    const std::string log = testing_support::readFile(installed.logFile());
    // Positions in the log stand for the order of mounting: shipped packages by name, then the
    // player's own. A line that is not found gives npos, the largest value, so a missing left-hand
    // line fails the comparison.
    EXPECT_LT(log.find("Loaded: " + shipped + "/Animals.picpak\n"), log.find("Loaded: " + shipped + "/Cars.picpak\n"));
    EXPECT_LT(log.find("Loaded: " + shipped + "/Cars.picpak\n"), log.find("Loaded: " + own + "/Holiday.picpak\n"));
    // The game's own package is mounted and logged too, yet it does not appear in the list checked
    // above.
    EXPECT_NE(log.find("Loaded: " + shipped + "/pak1.package\n"), std::string::npos);
}

TEST(PicturePackages, NoPackageLeavesTheListEmpty)
{
    widenLog();
    // Contains ".picpak" but does not end in it, so a search for the text anywhere in the name
    // would wrongly take it.
    writeFile("Pictures.picpak.txt", "no package");
    List packageList;
    discoverPackages(packageList);
    EXPECT_TRUE(packageList.items.empty());
    EXPECT_EQ(loadedLines(), Names{});
}

TEST(PicturePackages, ManifestFilesSplitAtEveryRunOfSeparators)
{
    struct Case {
        const char* manifest;
        Names expected;
    };
    // Spaces, tabs, commas and line ends in any mixture count as one separator, so
    // "b.jpg,,\r\nc.jpg" gives two names and no empty one between them. Order and repeats are
    // kept, and section and key match in any letter case. A list of separators alone, another key,
    // another section or no section at all gives no names.
    const Case cases[] = {
        {"[Package]\nFiles = <pre>\none.jpg, two.jpg\nthree.jpg\n</pre>\n",
         {"one.jpg", "two.jpg", "three.jpg"}},
        {"[Package]\nFiles = <pre>\na.jpg ,  \n\n\t b.jpg,,\r\nc.jpg\n</pre>\n", {"a.jpg", "b.jpg", "c.jpg"}},
        {"[Package]\nFiles = a.jpg\tb.jpg,c.jpg d.jpg\n", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}},
        {"[Package]\nFiles = Set\\b.jpg Set\\a.jpg Set\\b.jpg\n", {"Set\\b.jpg", "Set\\a.jpg", "Set\\b.jpg"}},
        {"[package]\nFILES = a.jpg\n", {"a.jpg"}},
        {"[Package]\nFiles = , ,\n", {}},
        {"[Package]\nOther = a.jpg\n", {}},
        {"[Pictures]\nFiles = a.jpg\n", {}},
        {"Files = a.jpg\n", {}},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.manifest);
        // Each case gets a folder of its own, Case1 to Case9, so no manifest is left over from the
        // case before.
        const std::string package = "Case" + std::to_string(++number);
        std::filesystem::create_directories(package);
        writeFile(package + "/manifest.ini", test.manifest);
        EXPECT_EQ(loadManifest(package), test.expected);
    }
}

TEST(PicturePackages, AManifestIsReadAnewEachTimeAndAMissingOneIsLogged)
{
    std::filesystem::create_directories("Set");
    writeFile("Set/manifest.ini", "[Package]\nFiles = a.jpg\n");
    EXPECT_EQ(loadManifest("Set"), Names{"a.jpg"});
    // Overwrites the manifest already read once; a list kept from the first call would still say
    // a.jpg.
    writeFile("Set/manifest.ini", "[Package]\nFiles = b.jpg c.jpg\n");
    EXPECT_EQ(loadManifest("Set"), (Names{"b.jpg", "c.jpg"}));

    EXPECT_EQ(loadManifest("Nowhere"), Names{});
    // The log names the manifest by its resource path, with a backslash, not by a path on disk.
    EXPECT_NE(logText().find("Nowhere\\manifest.ini - file not found"), std::string::npos) << logText();
}

TEST(PictureDisplayName, SplitsWordsAtUnderscoresSpacesAndCapitalsAfterSmallLetters)
{
    // A capital starts a new word only right after a small letter: "SunsetSea" splits between t
    // and S, while "ABC" stays whole and the F of "Mr.Fox" follows a dot. Underscores and spaces
    // at either end are dropped and runs of them shrink to one space, so "__two__words_" gives
    // "two words".
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"SunsetSea", "Sunset Sea"},
        {"RedFox_cub", "Red Fox cub"},
        {"Mandelbrot", "Mandelbrot"},
        {"ABC", "ABC"},
        {"IMG_1234", "IMG 1234"},
        {"__two__words_", "two words"},
        {"already spaced  out ", "already spaced out"},
        {"Mr.Fox", "Mr.Fox"},
        {"", ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(pictureDisplayName(entry.title), entry.shown) << entry.title;
}
