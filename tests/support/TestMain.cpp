// Every test process starts in a temporary working directory of its own, so
// tests can write "Maintenance.log", packages and options freely; SDL uses
// its dummy drivers unless the environment says otherwise.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

const char* const kDirectoryVariable = "PIXAROON_TEST_DIRECTORY";

// A death test's child is started in the directory the process began in; it
// joins its parent's directory, which the parent hands down.
bool isDeathTestChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0)
            return true;
    return false;
}

} // namespace

// Sanitizer settings of every test process, built in because CTest's
// ENVIRONMENT property keeps only one variable through test discovery. The
// environment still overrides them. Unused in builds without sanitizers.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:halt_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" PIXAROON_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool child = isDeathTestChild(argc, argv);

    char pattern[] = "/tmp/pixaroon-test-XXXXXX";
    const char* directory = nullptr;
    if (child) {
        const char* parentDirectory = std::getenv(kDirectoryVariable);
        if (!parentDirectory || chdir(parentDirectory) != 0)
            return 1;
    } else {
        directory = mkdtemp(pattern);
        if (!directory || chdir(directory) != 0)
            return 1;
        setenv(kDirectoryVariable, directory, 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    int result = RUN_ALL_TESTS();
    if (directory && chdir("/") == 0)
        std::filesystem::remove_all(directory);
    return result;
}
