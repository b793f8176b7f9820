#pragma once

#include <string>
#include <vector>

struct StartUpSettings;

/// What the player asked for on the command line, read before anything else
/// happens: a text to print (help, version), a refusal of an option the game
/// does not know, or a run with its window mode, its terminal and what to
/// open at once.
struct LaunchRequest {
    enum Action { Play, ShowHelp, ShowVersion, Refuse };
    enum WindowMode { AsTheOptionsSay, FullScreen, InAWindow };

    Action action = Play;
    /// The first option the game does not know (for Refuse), as given.
    std::string unknownOption;
    /// The last of --fullscreen and --window wins; neither leaves the
    /// options file's choice. Nothing of it is saved.
    WindowMode windowMode = AsTheOptionsSay;
    /// Every log line on the terminal too, not only warnings and worse.
    bool verbose = false;
    /// The engine's own settings ("bpp=16"), for CommandLine::parse.
    std::vector<std::string> settings;
    /// The photo or folder to open, as an absolute path without "." or ".."
    /// components; empty for none.
    std::string path;
    /// Further paths, which are not opened (one game at a time).
    std::vector<std::string> ignoredPaths;
};

/// The exit status of a command line the game does not understand.
constexpr int kUsageExitStatus = 2;

/// Reads argv[1] to argv[argc - 1] (see sortArguments): "--help" and "-h",
/// "--version", "--fullscreen", "--window" and "--verbose"; help and version
/// win over everything after them, an unknown option over everything. Paths
/// are made absolute against the working folder; nothing is opened here.
LaunchRequest readLaunchRequest(int argc, char** argv);

/// The text of --help: usage, options, what a path opens, where the files are.
std::string helpText();
/// The text of --version: "pixaroon VERSION" and one line about the game.
std::string versionText();
/// The one line for an unknown option, naming it.
std::string unknownOptionLine(const std::string& option);

/// The game's version, "major.minor.build", as the build was made.
extern const char* const kGameVersion;

/// Applies the request's window mode to the settings read from the options.
void applyWindowMode(const LaunchRequest& request, StartUpSettings& settings);
