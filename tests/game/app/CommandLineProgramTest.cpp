// The real game program's command line: the texts it prints and its exit
// status, its quiet terminal, and a photo, a folder and a file that is no
// picture named on it, as a file manager's "Open with" names them.

#include "GameProgramFixture.h"
#include "ImageFiles.h"

#include <filesystem>
#include <string>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

struct OptionCase {
    const char* name;
    const char* arguments;
    int status;
    const char* onStandardOutput;
    const char* onStandardError;
};

void PrintTo(const OptionCase& option, std::ostream* out)
{
    *out << "pixaroon " << option.arguments;
}

class ProgramOptionTest : public ::testing::TestWithParam<OptionCase> {};

/// None of these opens a window or writes a log: the display driver is a
/// dummy and the run is bounded, so a game that starts anyway fails the
/// status and leaves its log behind.
TEST_P(ProgramOptionTest, PrintsItsTextAndEndsWithItsStatus)
{
    const OptionCase& option = GetParam();
    fs::copy_file(std::string(PIXAROON_RUN_DIR) + "/pak1.package", "pak1.package");
    const int status = runCommand("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 " + gamePath() + " " +
                                  option.arguments + " > stdout.txt 2> stderr.txt");
    EXPECT_EQ(status, option.status);
    const std::string out = readFile("stdout.txt");
    const std::string err = readFile("stderr.txt");
    if (*option.onStandardOutput) {
        EXPECT_EQ(out.rfind(option.onStandardOutput, 0), 0u) << out;
    } else {
        EXPECT_EQ(out, "");
    }
    if (*option.onStandardError) {
        EXPECT_EQ(err, option.onStandardError);
    } else {
        EXPECT_EQ(err, "");
    }
    EXPECT_FALSE(fs::exists("Maintenance.log")) << "nothing of the game started";
}

INSTANTIATE_TEST_SUITE_P(
    Options, ProgramOptionTest,
    ::testing::Values(
        OptionCase{"Help", "--help", 0, "Usage: pixaroon [OPTION]... [PHOTO | FOLDER]\n", ""},
        OptionCase{"ShortHelp", "-h photo.jpg", 0, "Usage: pixaroon [OPTION]... [PHOTO | FOLDER]\n", ""},
        OptionCase{"Version", "--version --fullscreen", 0, "pixaroon " PIXAROON_VERSION "\n", ""},
        OptionCase{"HelpBeforeVersion", "--help --version", 0, "Usage: pixaroon", ""},
        OptionCase{"Unknown", "--window --frobnicate --help", 2, "",
                   "pixaroon: unknown option '--frobnicate' (pixaroon --help lists the options)\n"},
        OptionCase{"UnknownLetter", "-x", 2, "", "pixaroon: unknown option '-x' (pixaroon --help lists the options)\n"},
        OptionCase{"OldStyleWithEquals", "--bpp=16", 2, "",
                   "pixaroon: unknown option '--bpp=16' (pixaroon --help lists the options)\n"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(ProgramVersion, IsTheOneTheStartUpBannerNames)
{
    fs::copy_file(sourcePath("data/content/Version.ini"), "Version.ini");
    IniFile copy("Version.ini");
    copy.load();
    EXPECT_EQ(std::to_string(copy.getInt("Version", "Major")) + "." + std::to_string(copy.getInt("Version", "Minor")) +
                  "." + std::to_string(copy.getInt("Version", "Build")),
              PIXAROON_VERSION);
}

/// An rgb value within a JPEG's error of the rgba value expected.
bool near(std::uint32_t shown, Uint32 expected)
{
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((shown >> shift) & 0xff);
        const int b = static_cast<int>((expected >> (shift + 8)) & 0xff);
        if (std::abs(a - b) > 24)
            return false;
    }
    return true;
}

class CommandLineProgramTest : public GameProgramFixture {
protected:
    /// The first cell of the menu's browser, clicked: the log names the
    /// picture it holds.
    bool clickFirstThumbnail(unsigned long window)
    {
        const std::vector<int> browser = rectangleOf("dlg_MainMenu", "cus_MainMenu_Browser");
        clickAt(window, browser[0] + 40, browser[1] + 40);
        return waitForLog("picture is: ");
    }
};

TEST_F(CommandLineProgramTest, ANormalStartPrintsNothing)
{
    launch("");
    EXPECT_EQ(quitThroughTheMenu(), 0) << whatHappened();
    EXPECT_EQ(readFile("output.txt"), "");
    EXPECT_NE(readFile("Maintenance.log").find("Inform: Shut down.\n"), std::string::npos) << "the log keeps all";
}

TEST_F(CommandLineProgramTest, VerboseShowsEveryLogLineOnTheTerminal)
{
    launch("--verbose");
    EXPECT_EQ(quitThroughTheMenu(), 0) << whatHappened();
    const std::string output = readFile("output.txt");
    EXPECT_NE(output.find("Inform: Pixaroon! version "), std::string::npos) << output;
    EXPECT_NE(output.find("Inform: Shut down.\n"), std::string::npos) << output;
}

struct WindowCase {
    const char* fullscreenOption;
    const char* arguments;
    const char* flags;
};

/// --fullscreen and --window choose for this run only, the last one
/// winning; the options file is left as it was.
TEST_F(CommandLineProgramTest, TheWindowModeOfTheCommandLineWinsOverTheOptionsForOneRun)
{
    const WindowCase cases[] = {
        {"1", "--window", "Flags: 0x00000010"},
        {"0", "--window --fullscreen", "Flags: 0x80000010"},
        {"1", "", "Flags: 0x80000010"},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string options = std::string("[Video]\nFullscreen=") + c.fullscreenOption + "\n";
        writeFile("options.ini", options);
        if (fs::exists("Maintenance.log"))
            fs::rename("Maintenance.log", "earlier.log");
        launch(c.arguments);
        ASSERT_TRUE(waitForLog(c.flags)) << whatHappened();
        ASSERT_TRUE(waitForMainMenu()) << whatHappened();
        kill(pid, SIGTERM);
        EXPECT_EQ(exitStatusWithin(kExitWait), 0) << whatHappened();
        EXPECT_EQ(readFile("options.ini"), options);
    }
}

/// A photo of another shape than the board's, in a folder with a blank in
/// its name: straight into its preview, shown whole with the window of the
/// part kept around its centre, the rest dimmed; back from there, the main
/// menu.
TEST_F(CommandLineProgramTest, APhotoStartsAtItsPreview)
{
    const Uint32 background = rgbaFromRgb(0x2040c0);
    const Uint32 centre = rgbaFromRgb(0xe03020);
    // The dimming lets 105 of 255 of the photo through.
    const Uint32 dimmedBackground = rgbaFromRgb(0x0d1a4f);
    fs::create_directories("My Photos");
    writeFile("My Photos/wide photo.jpg", photoFile("wide photo.jpg", 1200, 300, background, centre));
    const std::string path = testFolder + "/My Photos/wide photo.jpg";

    launch("'My Photos/wide photo.jpg'");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << whatHappened();
    ASSERT_TRUE(waitForLog("Inform: Opening: " + path + "\n")) << whatHappened();
    ASSERT_TRUE(waitForLog("Inform: picture is: " + path + "\n")) << whatHappened();
    ASSERT_TRUE(waitForScreen("dlg_Preview")) << whatHappened();
    // The photo, four times as wide as high, fills the well's width; the
    // window of the kept part, a third of it, sits in the middle around the
    // centre patch (from 3/8 to 5/8 of the width).
    const std::vector<int> canvas = rectangleOf("dlg_Preview", "cvs_Preview_Picture");
    const std::vector<int> middle = {canvas[0] + canvas[2] / 2, canvas[1] + canvas[3] / 2, 1, 1};
    const std::vector<int> keptBeside = {canvas[0] + canvas[2] * 7 / 20, canvas[1] + canvas[3] / 2, 1, 1};
    const std::vector<int> edge = {canvas[0] + canvas[2] / 20, canvas[1] + canvas[3] / 2, 1, 1};
    ASSERT_TRUE(waitUntil([&] { return near(grab(window, middle).at(0), centre); }))
        << std::hex << grab(window, middle).at(0);
    EXPECT_TRUE(near(grab(window, keptBeside).at(0), background)) << std::hex << grab(window, keptBeside).at(0);
    EXPECT_TRUE(near(grab(window, edge).at(0), dimmedBackground)) << std::hex << grab(window, edge).at(0);

    xdotool("key Escape");
    EXPECT_EQ(quitThroughTheMenu(), 0) << whatHappened();
    EXPECT_EQ(readFile("output.txt"), "");
    EXPECT_EQ(readFile("Maintenance.log").find("*Error"), std::string::npos) << readFile("Maintenance.log");
}

/// A folder of photos given with a trailing "/": listed and selected, so the
/// browser holds its photos in natural order.
TEST_F(CommandLineProgramTest, AFolderIsSelectedInTheMainMenu)
{
    fs::create_directories("Trip");
    writeFile("Trip/IMG 10.png", photoFile("IMG 10.png", 640, 480, rgbaFromRgb(0x808080), rgbaFromRgb(0x00ff00)));
    writeFile("Trip/IMG 2.png", photoFile("IMG 2.png", 300, 500, rgbaFromRgb(0x808080), rgbaFromRgb(0xff0000)));
    writeFile("Trip/notes.txt", "not a photo\n");

    launch("Trip/");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << whatHappened();
    ASSERT_TRUE(waitForLog("Inform: Opening: " + testFolder + "/Trip\n")) << whatHappened();
    ASSERT_TRUE(waitForMainMenu()) << whatHappened();
    ASSERT_TRUE(clickFirstThumbnail(window)) << whatHappened();
    ASSERT_TRUE(waitForLog(testFolder + "/Trip\\IMG 2.png\n")) << whatHappened();
    ASSERT_TRUE(waitForScreen("dlg_Preview")) << whatHappened();
    xdotool("key Escape");
    EXPECT_EQ(quitThroughTheMenu(), 0) << whatHappened();
    EXPECT_EQ(readFile("output.txt"), "");
}

/// A file that is no picture: the message says why, then the main menu.
/// The name reaches no shell.
TEST_F(CommandLineProgramTest, AFileThatIsNoPictureIsToldThenTheMenuShows)
{
    writeFile("notes $(touch hacked).txt", "shopping: bread, milk\n");
    launch("'notes $(touch hacked).txt'");
    const unsigned long window = gameWindow();
    ASSERT_NE(window, 0u) << whatHappened();
    ASSERT_TRUE(waitForLog("could not be prepared: bad picture\n")) << whatHappened();
    ASSERT_TRUE(waitForScreen("dlg_CannotOpen")) << whatHappened();
    xdotool("key Return");
    EXPECT_EQ(quitThroughTheMenu(), 0) << whatHappened();
    EXPECT_FALSE(fs::exists("hacked"));
    EXPECT_NE(readFile("Maintenance.log").find("Inform: picture is: " + testFolder + "/notes $(touch hacked).txt\n"),
              std::string::npos);
}

} // namespace
} // namespace testing_support
