/*
 * Turns the command line into a LaunchRequest and supplies the texts that answer help, version and
 * unknown options. sortArguments first splits the arguments into switches, settings and paths, and
 * readLaunchRequest then interprets the switches and picks the path. Nothing here prints or exits:
 * the outcome is left in the request's action and the texts are returned as strings. A window mode
 * is only recorded while reading; it takes effect when applyWindowMode is run on the start-up
 * settings.
 */
#include "game/app/LaunchRequest.h"

#include "Core/CommandLine.h"
#include "game/app/StartUp.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

const char* const kGameVersion = PIXAROON_VERSION;

namespace {

const char* const kHelpText =
    "Usage: pixaroon [OPTION]... [PHOTO | FOLDER]\n"
    "A picture puzzle: pick a picture and rebuild it from its pieces.\n"
    "\n"
    "  PHOTO         start a puzzle of this JPEG, PNG or BMP photo at its preview\n"
    "  FOLDER        list this folder of photos in the main menu and select it\n"
    "\n"
    "  --fullscreen  play in full screen this time\n"
    "  --window      play in a window this time\n"
    "  --verbose     show every line of the maintenance log on the terminal\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "  bpp=N         the colour depth of the screen (0, the default: the desktop's)\n"
    "  --            every argument after it is a photo or a folder\n"
    "\n"
    "Without --verbose the terminal shows only warnings and errors; the\n"
    "maintenance log keeps every line. The player's files lie in\n"
    "$XDG_CONFIG_HOME/pixaroon, $XDG_CACHE_HOME/pixaroon,\n"
    "$XDG_STATE_HOME/pixaroon and $XDG_DATA_HOME/pixaroon, or in the working\n"
    "folder when it holds the game's data. See pixaroon(6).\n";

// Works on the text of the path, so the file need not exist: in a working folder /work,
// "a/../Photos/" becomes "/work/Photos". If the absolute path cannot be formed, the path is
// normalised as given. The root folder keeps its slash.
std::string absolutePath(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    absolute = absolute.lexically_normal();
    // "Folder/" names the folder itself.
    if (absolute.filename().empty() && absolute.has_parent_path() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return absolute.string();
}

} // namespace

// Switches are read in order. Of --help and --version the first wins, while of --fullscreen and
// --window the last wins.
LaunchRequest readLaunchRequest(int argc, char** argv)
{
    LaunchRequest request;
    const SortedArguments sorted = sortArguments(argc, argv);
    for (const std::string& option : sorted.switches) {
        if (option == "--help" || option == "-h") {
            if (request.action == LaunchRequest::Play)
                request.action = LaunchRequest::ShowHelp;
        } else if (option == "--version") {
            if (request.action == LaunchRequest::Play)
                request.action = LaunchRequest::ShowVersion;
        } else if (option == "--fullscreen") {
            request.windowMode = LaunchRequest::FullScreen;
        } else if (option == "--window") {
            request.windowMode = LaunchRequest::InAWindow;
        } else if (option == "--verbose") {
            request.verbose = true;
        } else {
            // An unknown switch overrides even an earlier --help, and the early return leaves the
            // settings and paths unfilled.
            request.action = LaunchRequest::Refuse;
            request.unknownOption = option;
            return request;
        }
    }
    request.settings = sorted.settings;
    for (const std::string& path : sorted.paths) {
        // Only the first path is opened up to an absolute one; later ones are kept as they were
        // typed.
        if (request.path.empty())
            request.path = absolutePath(path);
        else
            request.ignoredPaths.push_back(path);
    }
    return request;
}

std::string helpText()
{
    return kHelpText;
}

std::string versionText()
{
    return std::string("pixaroon ") + kGameVersion + "\nPixaroon!, a picture puzzle for the desktop.\n";
}

std::string unknownOptionLine(const std::string& option)
{
    return "pixaroon: unknown option '" + option + "' (pixaroon --help lists the options)\n";
}

// Changes just the full-screen bit and leaves the other video flags alone. When neither switch was
// given, the settings keep the mode they already had.
void applyWindowMode(const LaunchRequest& request, StartUpSettings& settings)
{
    if (request.windowMode == LaunchRequest::FullScreen)
        settings.videoFlags |= SDL_FULLSCREEN;
    else if (request.windowMode == LaunchRequest::InAWindow)
        settings.videoFlags &= ~static_cast<std::uint32_t>(SDL_FULLSCREEN);
}
