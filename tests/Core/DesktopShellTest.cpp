/*
 * Runs zel::openWithDesktop against a fake xdg-open and checks what the handler receives, that the
 * caller is neither held up nor left with a child, and what happens without a target or a handler.
 * Test and script share only environment variables and an output file. The handler outlives the
 * call, so the tests poll that file for its closing line. HANDLER_OUT has to be set before the
 * call, because the handler inherits the environment of that moment.
 */
#include "Core/DesktopShell.h"

#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

/// A stand-in "xdg-open" first on PATH for the length of a test. It waits
/// for the given time, then writes its argument count and each argument in
/// brackets to the file named by HANDLER_OUT, ending with "end".
class DesktopShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories("bin");
        writeFile("bin/xdg-open",
                  "#!/bin/sh\n"
                  "sleep \"${HANDLER_DELAY:-0}\"\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; "
                  "echo end; } > \"$HANDLER_OUT\"\n");
        std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
        // Copied into a string before setenv replaces the value; the check is needed because
        // getenv gives null for an unset PATH.
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const std::string bin = std::filesystem::absolute("bin").string();
        setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("HANDLER_OUT");
        unsetenv("HANDLER_DELAY");
    }

    /// What the handler wrote to outputFile, once it has finished.
    static std::string handlerOutput(const std::string& outputFile)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string text = readFile(outputFile);
            // Only a closing "end" line shows that the script is done, so a half-written file is
            // read again. The size test keeps the unsigned subtraction from wrapping on shorter
            // text.
            if (text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return "(the handler wrote nothing)";
    }

    std::string oldPath;
};

TEST_F(DesktopShellTest, TheTargetReachesTheHandlerAsItsOnlyArgument)
{
    const char* const targets[] = {
        "http://example.org/",
        "/home/player/My Pictures/a b.png",
        "it's \"quoted\"; echo injected > injected.txt",
        "$(touch injected.txt) `touch injected.txt` | & > < * ? ~ \\ #",
        " leading and trailing ",
    };
    int index = 0;
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        // Each target gets its own file, or the finished output of the one before could be taken
        // for the new one.
        const std::string output = "out" + std::to_string(index++) + ".txt";
        setenv("HANDLER_OUT", output.c_str(), 1);
        EXPECT_TRUE(zel::openWithDesktop(target));
        EXPECT_EQ(handlerOutput(output), "1\n[" + std::string(target) + "]\nend\n");
    }
    EXPECT_FALSE(std::filesystem::exists("injected.txt")) << "no shell read the target";
}

TEST_F(DesktopShellTest, TheCallerDoesNotWaitForTheHandlerAndLeavesNoChildBehind)
{
    setenv("HANDLER_OUT", "slow.txt", 1);
    setenv("HANDLER_DELAY", "1", 1);
    const Uint32 start = SDL_GetTicks();
    EXPECT_TRUE(zel::openWithDesktop("http://example.org/slow"));
    // The script sleeps for a second, so a caller that waited for it would be well past this
    // limit.
    EXPECT_LT(SDL_GetTicks() - start, 500u) << "the handler is still sleeping";
    EXPECT_EQ(handlerOutput("slow.txt"), "1\n[http://example.org/slow]\nend\n");

    // The handler belongs to no process of ours: nothing is left to reap.
    errno = 0;
    // With WNOHANG a running child would give 0 and a finished one its process id; -1 with ECHILD
    // means that there is no child at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(DesktopShellTest, AnEmptyTargetOrAMissingHandlerOpensNothingAndDoesNotFail)
{
    setenv("HANDLER_OUT", "empty.txt", 1);
    EXPECT_FALSE(zel::openWithDesktop(""));
    // The folder does not exist, so no xdg-open can be found there. The result of the next call is
    // left open; it only has to return.
    setenv("PATH", std::filesystem::absolute("nowhere").c_str(), 1);
    zel::openWithDesktop("http://example.org/");
    // An absent file cannot be polled for, so a handler started by mistake gets some time to
    // write.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists("empty.txt"));
}

} // namespace
