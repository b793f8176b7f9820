/*
 * Checks how the command line becomes a LaunchRequest and how its window mode changes the video
 * flags for start-up. Most tests pass their arguments through one helper that builds an argument
 * array like the one main receives, then compare the fields of the result. The remaining checks
 * cover the version, help and error texts.
 */
#include "game/app/LaunchRequest.h"

#include "game/app/StartUp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Takes the arguments by value because the array points into these strings, which have to be
// writable and stay alive until the call returns.
LaunchRequest read(std::vector<std::string> arguments)
{
    // The program's name comes first, as in main, and has to be inserted before any pointer is
    // taken, since inserting moves the strings. {"--help"} is passed on as two arguments.
    arguments.insert(arguments.begin(), "pixaroon");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    return readLaunchRequest(static_cast<int>(argv.size()), argv.data());
}

TEST(LaunchRequest, ActionsAndTheirOrder)
{
    struct Case {
        std::vector<std::string> arguments;
        LaunchRequest::Action action;
        std::string unknown;
    };
    // The first of --version and --help wins, but an unknown option anywhere before "--" overrules
    // both, and the first unknown one is reported. After "--" nothing is read as an option, and
    // case matters.
    const Case cases[] = {
        {{}, LaunchRequest::Play, ""},
        {{"--help"}, LaunchRequest::ShowHelp, ""},
        {{"--version", "--help"}, LaunchRequest::ShowVersion, ""},
        {{"--help", "--nope"}, LaunchRequest::Refuse, "--nope"},
        {{"--verbose", "-v", "--also-no"}, LaunchRequest::Refuse, "-v"},
        {{"--", "--help"}, LaunchRequest::Play, ""},
        {{"--Help"}, LaunchRequest::Refuse, "--Help"},
    };
    for (const Case& c : cases) {
        const LaunchRequest request = read(c.arguments);
        EXPECT_EQ(request.action, c.action) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(request.unknownOption, c.unknown);
    }
}

TEST(LaunchRequest, WindowModeVerboseAndSettings)
{
    const LaunchRequest plain = read({"bpp=16"});
    EXPECT_EQ(plain.windowMode, LaunchRequest::AsTheOptionsSay);
    EXPECT_FALSE(plain.verbose);
    EXPECT_EQ(plain.settings, std::vector<std::string>{"bpp=16"});

    const LaunchRequest both = read({"--window", "--verbose", "--fullscreen"});
    EXPECT_EQ(both.windowMode, LaunchRequest::FullScreen) << "the last one wins";
    EXPECT_TRUE(both.verbose);

    struct Case {
        LaunchRequest::WindowMode mode;
        std::uint32_t before;
        std::uint32_t after;
    };
    // Without a window option the flag stays as it was; the other two modes clear or set it.
    const Case cases[] = {
        {LaunchRequest::AsTheOptionsSay, SDL_FULLSCREEN, SDL_FULLSCREEN},
        {LaunchRequest::AsTheOptionsSay, 0, 0},
        {LaunchRequest::InAWindow, SDL_FULLSCREEN, 0},
        {LaunchRequest::FullScreen, 0, SDL_FULLSCREEN},
    };
    for (const Case& c : cases) {
        LaunchRequest request;
        request.windowMode = c.mode;
        StartUpSettings settings;
        settings.videoFlags = c.before;
        applyWindowMode(request, settings);
        EXPECT_EQ(settings.videoFlags, c.after) << c.mode << " over " << c.before;
    }
}

/// The first path is made absolute against the working folder, without "."
/// and ".." and without a trailing separator; the others are only noted.
TEST(LaunchRequest, TheFirstPathIsOpenedAsAnAbsolutePath)
{
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        std::string path;
        std::string opened;
    };
    // A lone "-" is an ordinary file name, and the root keeps its separator.
    const Case cases[] = {
        {"photo.jpg", here + "/photo.jpg"},
        {"./Trip/", here + "/Trip"},
        {"Trip/../My Photos/a b.png", here + "/My Photos/a b.png"},
        {"/srv/pictures//x.bmp", "/srv/pictures/x.bmp"},
        {"/", "/"},
        {"-", here + "/-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read({c.path}).path, c.opened) << c.path;

    // An option between paths does not count as one, and after "--" even "--three.jpg" is a path.
    const LaunchRequest several = read({"one.jpg", "--window", "two.jpg", "--", "--three.jpg"});
    EXPECT_EQ(several.path, here + "/one.jpg");
    EXPECT_EQ(several.ignoredPaths, (std::vector<std::string>{"two.jpg", "--three.jpg"}));
}

TEST(LaunchRequest, TextsNameTheGameAndItsOptions)
{
    // Searching backwards from position 0 can only match at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(versionText().rfind(std::string("pixaroon ") + kGameVersion + "\n", 0), 0u);
    for (const char* option : {"--fullscreen", "--window", "--verbose", "--help", "--version", "bpp=N"})
        EXPECT_NE(helpText().find(option), std::string::npos) << option;
    EXPECT_EQ(unknownOptionLine("--x"), "pixaroon: unknown option '--x' (pixaroon --help lists the options)\n");
}

} // namespace
