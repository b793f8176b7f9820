// The real game program in a real window on a private X server, with the
// game's data as the build packed it, played through the X server's input:
// the pointer clicks Quit in the main menu and Enter confirms.

#include "GameProgramFixture.h"

#include <filesystem>

namespace testing_support {
namespace {

using GameProgramTest = GameProgramFixture;

TEST_F(GameProgramTest, QuitConfirmedInTheMainMenuEndsTheGameWithStatusZero)
{
    launch("");
    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    const std::size_t engine =
        log.find("Inform: Width: 640, Height: 480, Bpp: 0, Type: SDL, Flags: 0x00000000\n");
    EXPECT_NE(engine, std::string::npos) << log;
    EXPECT_LT(log.find("Inform: Pixaroon! version "), engine);
    EXPECT_NE(log.find("Inform: SDLDisplay created.\n"), std::string::npos);
    EXPECT_EQ(log.find("*Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("picture is: "), std::string::npos) << "no game was started";
    EXPECT_FALSE(std::filesystem::exists("options.ini"));
}

TEST_F(GameProgramTest, WritesTheBannerAndLeavesTheOptionsAlone)
{
    // A loose file wins over the packed one.
    writeFile("Version.ini", "[Version]\nMajor=1\nMinor=0\nBuild=37\nTimestamp=today\n");
    writeFile("options.ini", "[Video]\nFullscreen=0\n");
    writeFile("Maintenance.log", "left by the previous run\n");
    const auto before = std::filesystem::last_write_time("options.ini");

    launch("bpp=16 -w");
    ASSERT_EQ(quitThroughTheMenu(), 0) << readFile("output.txt");

    const std::string log = readFile("Maintenance.log");
    EXPECT_EQ(log.find("previous run"), std::string::npos);
    EXPECT_NE(log.find("Inform: Pixaroon! version 1.0.37\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Inform: Built today\n"), std::string::npos);
    EXPECT_NE(log.find("Inform: STR: bpp = 16\n"), std::string::npos);
    EXPECT_NE(log.find("Bpp: 16, Type: SDL"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time("options.ini"), before);
    EXPECT_EQ(readFile("options.ini"), "[Video]\nFullscreen=0\n");
}

} // namespace
} // namespace testing_support
