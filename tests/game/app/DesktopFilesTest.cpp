// The files that make the game a desktop program: the menu entry, the
// software-centre entry, the manual pages and the Debian package that carries
// them, each checked by the desktop's own tools.

#include "TestSupport.h"
#include "game/app/LaunchRequest.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// The shell's "command -v" exits with 0 when it finds the name. The name goes into the command
// line unquoted, so pass plain tool names only.
bool haveTool(const std::string& name)
{
    return runCommand("command -v " + name + " > /dev/null") == 0;
}

// There is no skip here, so desktop-file-validate must be installed for this test to pass.
TEST(DesktopEntry, OpensPhotosAndIsValid)
{
    const std::string entry = sourcePath("data/pixaroon.desktop");
    EXPECT_EQ(runCommand("desktop-file-validate '" + entry + "'", "validate.txt"), 0) << readFile("validate.txt");
    // The validator can print hints and still exit with 0, so its output is checked as well as its
    // status.
    EXPECT_EQ(readFile("validate.txt"), "") << "no hint either";
    const std::string text = readFile(entry);
    // The newlines on both sides make these whole-line matches: one more type in the MimeType list
    // fails until the test is changed too. %F lets the desktop pass several files at once.
    EXPECT_NE(text.find("\nExec=pixaroon %F\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMimeType=image/jpeg;image/png;image/bmp;\n"), std::string::npos) << text;
}

// Relative to the source tree; sourcePath makes it usable from the test's working directory.
const char* const kMetainfo = "data/example.pixaroon.Pixaroon.metainfo.xml";

TEST(SoftwareCentreEntry, IsValid)
{
    if (!haveTool("appstreamcli"))
        GTEST_SKIP() << "appstreamcli is not installed";
    // With --no-net the validator does not look up the addresses in the file, so the result does
    // not depend on a connection.
    EXPECT_EQ(runCommand("appstreamcli validate --no-net --pedantic '" + sourcePath(kMetainfo) + "'", "validate.txt"), 0)
        << readFile("validate.txt");
}

/// Every screenshot is one of the game's reference frames, at its size, and
/// the entry's release is the game's version; it launches the menu entry.
TEST(SoftwareCentreEntry, ShowsTheReferenceFramesAndTheGamesRelease)
{
    const std::string text = readFile(sourcePath(kMetainfo));
    // Captures the width, the height and the last part of the address: one that ends in
    // "/looks/a.png" gives "a.png". The attributes must stand in exactly this order, or the image
    // is not counted.
    const std::regex image(R"re(<image type="source" width="(\d+)" height="(\d+)">https://[^<]*/([^/<]+)</image>)re");
    int screenshots = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator(); ++it) {
        ++screenshots;
        const std::string frame = sourcePath("tests/game/app/looks/" + (*it)[3].str());
        SDL_Surface* shown = IMG_Load(frame.c_str());
        // Ends the test before a null surface is read below.
        ASSERT_NE(shown, nullptr) << frame;
        // Compared as text because the captures are strings.
        EXPECT_EQ(std::to_string(shown->w), (*it)[1].str()) << frame;
        EXPECT_EQ(std::to_string(shown->h), (*it)[2].str()) << frame;
        SDL_FreeSurface(shown);
    }
    // Without a lower bound, a pattern that matched nothing would skip the loop and pass.
    EXPECT_GE(screenshots, 2);
    // The closing quote ends the number, so version 1.2 is not satisfied by a release 1.20.
    EXPECT_NE(text.find(std::string("<release version=\"") + kGameVersion + "\""), std::string::npos);
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">pixaroon.desktop</launchable>"), std::string::npos);
}

struct ManualPage {
    const char* file;
    // Each text must stand unbroken in the rendered page; a phrase that wraps onto the next line
    // is not found.
    std::vector<std::string> mentions;
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter, in
// place of raw bytes.
void PrintTo(const ManualPage& page, std::ostream* out)
{
    *out << page.file;
}

class ManualPageTest : public ::testing::TestWithParam<ManualPage> {};

/// man renders the page without a warning, with its sections and what it
/// must name.
TEST_P(ManualPageTest, RendersWithItsSections)
{
    if (!haveTool("man"))
        GTEST_SKIP() << "man is not installed";
    const ManualPage& page = GetParam();
    // The fixed width keeps line breaks independent of the terminal, and the fixed locale keeps
    // messages and characters the same everywhere. With -l man renders the given file and not an
    // installed page. Warnings go to their own file, which must stay empty.
    ASSERT_EQ(runCommand("MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l '" + sourcePath(page.file) +
                         "' > page.txt 2> warnings.txt"),
              0)
        << readFile("warnings.txt");
    EXPECT_EQ(readFile("warnings.txt"), "");
    const std::string text = readFile("page.txt");
    for (const std::string& mention : page.mentions)
        EXPECT_NE(text.find(mention), std::string::npos) << mention << " in\n" << text;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ManualPageTest,
    ::testing::Values(ManualPage{"data/man/pixaroon.6",
                                 {"NAME", "SYNOPSIS", "OPTIONS", "KEYS", "FILES", "ENVIRONMENT", "EXIT STATUS",
                                  "--fullscreen", "--window", "--verbose", "--help", "--version", "bpp=N",
                                  "$XDG_CONFIG_HOME/pixaroon/options.ini", "$XDG_CACHE_HOME/pixaroon",
                                  "$XDG_STATE_HOME/pixaroon/Maintenance.log", "pak1.package", "XDG_DATA_DIRS",
                                  "pixaroon-pak(1)"}},
                      ManualPage{"data/man/pixaroon-pak.1",
                                 {"NAME", "SYNOPSIS", "create", "list", "extract", "picpak", "--name", "FILES",
                                  "pixaroon(6)"}}),
    [](const ::testing::TestParamInfo<ManualPage>& info) {
        // The stem of "data/man/pixaroon.6" is "pixaroon", which gives "Game"; other stems give
        // "PackageTool". A third page needs a name of its own here, since GoogleTest refuses
        // duplicates, and the stem itself will not do because a hyphen is not allowed.
        return std::string(fs::path(info.param.file).stem().string() == "pixaroon" ? "Game" : "PackageTool");
    });

/// Every option the game's help names is in its manual page.
TEST(ManualPage, NamesEveryOptionOfTheHelp)
{
    const std::string page = readFile(sourcePath("data/man/pixaroon.6"));
    const std::string help = helpText();
    // An option counts only after two blanks, and its name stops at the first character that is
    // not a small letter or a leading hyphen.
    const std::regex option(R"(  (--[a-z]+))");
    int options = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
        ++options;
        std::string escaped;
        // The page's source writes a hyphen as \- so "--help" is searched for as ".B \-\-help" in
        // bold.
        for (char c : (*it)[1].str())
            escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(".B " + escaped), std::string::npos) << (*it)[1].str();
    }
    // Guards against a help layout that the pattern no longer matches, which would leave nothing
    // checked.
    EXPECT_GE(options, 5);
}

/// The package CPack makes of the build: its name, its control fields and
/// every file a player needs, with the dependencies taken from the
/// programs' shared libraries.
TEST(DebianPackage, CarriesTheGameItsDataAndItsDesktopFiles)
{
    if (!haveTool("dpkg-deb") || !haveTool("dpkg-shlibdeps"))
        GTEST_SKIP() << "dpkg-dev is not installed";
    // An absolute path inside the test's working directory, so the package does not land in the
    // build tree.
    const std::string made = fs::current_path().string() + "/packaging";
    ASSERT_EQ(runCommand(std::string(PIXAROON_CPACK) + " -G DEB --config '" + PIXAROON_BUILD_DIR +
                             "/CPackConfig.cmake' -B '" + made + "'",
                         "cpack.txt"),
              0)
        << readFile("cpack.txt");
    std::string deb;
    // Looks only at the top level of the output folder, not at CPack's staging folders below it.
    for (const fs::directory_entry& entry : fs::directory_iterator(made))
        if (entry.path().extension() == ".deb")
            deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << readFile("cpack.txt");
    ASSERT_EQ(runCommand("dpkg --print-architecture > arch.txt"), 0);
    std::string architecture = readFile("arch.txt");
    // Drops the trailing newline: in "amd64\n" the last other character is at 4, so erasing starts
    // at 5. For empty output npos + 1 wraps to 0, and the erase is still valid.
    architecture.erase(architecture.find_last_not_of('\n') + 1);
    // For version 1.2.3 on amd64 this is "pixaroon_1.2.3_amd64.deb".
    EXPECT_EQ(fs::path(deb).filename().string(), std::string("pixaroon_") + kGameVersion + "_" + architecture + ".deb");

    ASSERT_EQ(runCommand("dpkg-deb -f '" + deb + "'", "control.txt"), 0);
    const std::string control = readFile("control.txt");
    // The newline after the package name keeps a longer name such as "pixaroon-pak" from matching.
    for (const std::string& field : {std::string("Package: pixaroon\n"), "Version: " + std::string(kGameVersion) + "\n",
                                     std::string("Section: games\n"), std::string("Architecture: " + architecture)})
        EXPECT_NE(control.find(field), std::string::npos) << field << control;
    std::smatch depends;
    // The newline in front keeps a "Pre-Depends" field from matching. The captures point into
    // control, which must stay alive and unchanged while they are used.
    ASSERT_TRUE(std::regex_search(control, depends, std::regex(R"(\nDepends: ([^\n]*))"))) << control;
    // The " (" ends the library's name and requires a version condition after it.
    for (const char* library : {"libsdl1.2debian (", "libsdl-image1.2 (", "libsdl-mixer1.2 (", "libsdl-gfx1.2-5 (",
                                "libexif12 ("})
        EXPECT_NE(depends[1].str().find(library), std::string::npos) << library << " in " << depends[1];

    ASSERT_EQ(runCommand("dpkg-deb -c '" + deb + "'", "contents.txt"), 0);
    const std::string contents = readFile("contents.txt");
    // The trailing newline requires the path to end its line in the listing, so a longer name does
    // not match, nor does a symbolic link, which is listed with its target.
    for (const char* file :
         {"./usr/games/pixaroon\n", "./usr/bin/pixaroon-pak\n", "./usr/share/pixaroon/pak1.package\n",
          "./usr/share/pixaroon/Animals.picpak\n", "./usr/share/applications/pixaroon.desktop\n",
          "./usr/share/icons/hicolor/48x48/apps/pixaroon.png\n", "./usr/share/man/man6/pixaroon.6.gz\n",
          "./usr/share/man/man1/pixaroon-pak.1.gz\n", "./usr/share/metainfo/example.pixaroon.Pixaroon.metainfo.xml\n",
          "./usr/share/doc/pixaroon/copyright\n", "./usr/share/doc/pixaroon/changelog.gz\n"})
        EXPECT_NE(contents.find(file), std::string::npos) << file;
    EXPECT_EQ(contents.find("/usr/local"), std::string::npos);
    EXPECT_EQ(contents.find("-rwxrwx"), std::string::npos) << "no file writable by the group";

    // Returns and does not skip, so the checks above still count as a pass.
    if (!haveTool("lintian"))
        return;
    EXPECT_EQ(runCommand("lintian --fail-on error '" + deb + "'", "lintian.txt"), 0) << readFile("lintian.txt");
    // The newline put in front lets an error on the very first line match too.
    EXPECT_EQ(("\n" + readFile("lintian.txt")).find("\nE: "), std::string::npos) << readFile("lintian.txt");
}

} // namespace
} // namespace testing_support
