/*
 * Writes to logs through maintLog, a log's own write and its per-severity streams, then reads the
 * files back to check layout, filtering and durability. The fixture's tests share the maintenance
 * log and start from the mask set in SetUp, while tests that need a file of their own ask for
 * another name. Whatever ends the process happens in a child, and the parent waits for it before
 * it looks at the exit status and the files left behind.
 */
#include "Core/MaintLog.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using testing_support::logText;
using testing_support::readFile;

namespace {

class MaintLogTest : public ::testing::Test {
protected:
    // The registry hands out the same log each time, so a mask changed by one test would carry
    // over to the next without this.
    void SetUp() override { log().mask = Inform | Warning | Error | Fatal; }
    static MaintLog& log() { return MaintLog::get(kMaintenanceLogName); }
};

TEST_F(MaintLogTest, LineCarriesStampSeverityLabelAndMessage)
{
    maintLog(Inform, "Width: %d, Height: %d", 640, 480);
    maintLog(Warning, "careful");
    maintLog(Error, "broken");
    // SetUp leaves Debug out, so the tracing line would be dropped without this.
    log().mask |= Debug;
    maintLog(Debug, "tracing");
    // Two severities at once pass the mask but match no single label, so the line is written as
    // unknown.
    log().write(Inform | Warning, "odd");

    const std::string text = logText();
    const char* stamp = R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d - )";
    for (const char* expected : {"Inform: Width: 640, Height: 480", "Warning: careful",
                                 "\\*Error: broken", "\\+\\+ DEBUG \\+\\+: tracing",
                                 "\\*\\*\\* Unknown Severity: odd"}) {
        // The pattern begins at a line start and ends at a newline, so extra text around the
        // message fails the match.
        EXPECT_TRUE(std::regex_search(text, std::regex(std::string("(^|\n)") + stamp + expected + "\n")))
            << expected << " in\n" << text;
    }
}

TEST_F(MaintLogTest, MaskFiltersEverySeverityButFatal)
{
    log().mask = Inform;
    maintLog(Error, "error while only Inform passes");
    maintLog(Inform, "inform while only Inform passes");
    const std::string text = logText();
    EXPECT_EQ(text.find("error while only Inform passes"), std::string::npos);
    EXPECT_NE(text.find("inform while only Inform passes"), std::string::npos);
}

TEST_F(MaintLogTest, FatalIsWrittenWhateverTheMaskAndEndsTheProcessWithMinusOne)
{
    // The statement runs in a child process, so the mask of 0 does not reach this one. An exit
    // status keeps only the low eight bits, which turns -1 into 255; the pattern is matched
    // against the child's standard error.
    EXPECT_EXIT(
        {
            log().mask = 0;
            maintLog(Fatal, "the end");
        },
        ::testing::ExitedWithCode(255), "\\*FATAL ERROR: the end");
    EXPECT_NE(readFile(kMaintenanceLogName).find("*FATAL ERROR: the end"), std::string::npos);
}

TEST_F(MaintLogTest, PercentSignsInTextAndStreamsAreLiteral)
{
    // A std::string is taken as finished text. Were it used as a format, %s and %d would read
    // arguments that were never passed.
    maintLog(Inform, std::string("100%s done %d"));
    *log().stream(Inform) << "streamed %n %s" << std::endl;
    const std::string text = logText();
    EXPECT_NE(text.find("Inform: 100%s done %d\n"), std::string::npos);
    EXPECT_NE(text.find("Inform: streamed %n %s\n"), std::string::npos);
}

TEST_F(MaintLogTest, StreamWritesOneLinePerNewlineAndDropsMaskedLines)
{
    std::ostream& inform = *log().stream(Inform);
    inform << "abc";
    // Text without a newline is held back in the stream; the newline below completes the line and
    // sends it to the file.
    EXPECT_EQ(logText().find("abc"), std::string::npos);
    inform << "\n";
    EXPECT_NE(logText().find("Inform: abc\n"), std::string::npos);

    *log().stream(Debug) << "hidden debug line" << std::endl;
    inform << "next line" << std::endl;
    const std::string text = logText();
    EXPECT_EQ(text.find("hidden debug line"), std::string::npos);
    EXPECT_NE(text.find("Inform: next line\n"), std::string::npos);
    // A number that has no stream of its own gives null, so a computed severity needs a check
    // before the result is dereferenced.
    EXPECT_EQ(log().stream(3), nullptr);
}

TEST_F(MaintLogTest, MaskZeroCollectsNothing)
{
    std::ostream& inform = *log().stream(Inform);
    // The mask counts when the text arrives, not just when the line ends. If it were looked at
    // only at the newline, the file would read "lostkept".
    log().mask = 0;
    inform << "lost";
    log().mask = Inform;
    inform << "kept\n";
    const std::string text = logText();
    EXPECT_NE(text.find("Inform: kept\n"), std::string::npos);
    EXPECT_EQ(text.find("lost"), std::string::npos);
}

TEST_F(MaintLogTest, EveryLineIsOnDiskBeforeAKillAndLongLinesAreWhole)
{
    // With " and 7" added the message is 3006 characters long, and the comparison below fails if
    // formatting cuts any of it.
    const std::string longText(3000, 'x');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MaintLog& killed = MaintLog::get("Killed.log");
        killed.mask = Inform;
        killed.write(Inform, "first line");
        killed.write(Inform, "%s and %d", longText.c_str(), 7);
        *killed.stream(Inform) << "streamed line" << std::endl;
        // SIGKILL cannot be caught and runs no exit handlers or buffer flushes, so the file holds
        // just what had already been handed to the system.
        raise(SIGKILL);
        // Reached only if the signal fails, in which case WIFSIGNALED is false and the parent's
        // check reports it.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string text = readFile("Killed.log");
    // Captures the message alone, since the time stamp differs from run to run.
    const std::regex line(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d - Inform: ([^\n]*)\n)");
    std::vector<std::string> messages;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        messages.push_back((*it)[1]);
    const std::vector<std::string> expected = {"first line", longText + " and 7", "streamed line"};
    EXPECT_EQ(messages, expected) << text;
}

/// The file keeps every line the mask lets through; standard error shows
/// those of the terminal's mask, and a Fatal line whatever it says.
struct TerminalCase {
    // Becomes part of the file names and of the test's name, so it must be unique and made of
    // letters and digits.
    const char* name;
    int terminalMask;
    std::vector<std::string> onTheTerminal;
};

// googletest finds this by argument lookup and uses it to show the parameter; without it the
// struct would be printed as raw bytes.
void PrintTo(const TerminalCase& terminal, std::ostream* out)
{
    *out << terminal.name;
}

class MaintLogTerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(MaintLogTerminalTest, StandardErrorShowsTheTerminalsSeveritiesAndTheFileEverything)
{
    const TerminalCase& terminal = GetParam();
    const std::string logName = std::string("Terminal") + terminal.name + ".log";
    const std::string errorName = std::string("Terminal") + terminal.name + ".err";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Redirected in the child only, and before the first line is logged, so the file catches
        // all that the log sends to standard error.
        std::FILE* errors = std::freopen(errorName.c_str(), "w", stderr);
        MaintLog& log = MaintLog::get(logName);
        log.mask = MaintLog::kEverySeverity;
        log.terminalMask = terminal.terminalMask;
        log.write(Debug, "debug line");
        log.write(Inform, "inform line");
        *log.stream(Warning) << "warning line" << std::endl;
        log.write(Error, "error line");
        log.write(Fatal, "fatal line");
        // Not reached when Fatal ends the process; both values differ from the 255 the parent
        // expects, so a Fatal that returns is noticed.
        _exit(errors ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255) << "the Fatal line ends the child";

    const auto messages = [](const std::string& text) {
        // The label may be any text without a colon, which covers the decorated Debug and Fatal
        // labels too.
        const std::regex line(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d - [^:]+: ([^\n]*)\n)");
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    };
    const std::vector<std::string> everything = {"debug line", "inform line", "warning line", "error line",
                                                 "fatal line"};
    EXPECT_EQ(messages(readFile(logName)), everything);
    EXPECT_EQ(messages(readFile(errorName)), terminal.onTheTerminal) << readFile(errorName);
}

// The Default case uses the terminal mask a new log starts with, as the registry test below
// confirms. Silent shows that a mask of 0 still lets Fatal through.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaintLogTerminalTest,
    ::testing::Values(
        TerminalCase{"Default", Warning | Error | Fatal,
                     {"warning line", "error line", "fatal line"}},
        TerminalCase{"Verbose", MaintLog::kEverySeverity,
                     {"debug line", "inform line", "warning line", "error line", "fatal line"}},
        TerminalCase{"Silent", 0, {"fatal line"}}),
    [](const ::testing::TestParamInfo<TerminalCase>& info) { return std::string(info.param.name); });

TEST(MaintLogRegistry, FirstRequestDeletesTheOldFileAndLaterRequestsShareTheLog)
{
    // The old file has to exist before the first request, and no other test may use this name: a
    // later request in the same process deletes nothing.
    testing_support::writeFile("Registry.log", "from an earlier run\n");
    MaintLog& first = MaintLog::get("Registry.log");
    EXPECT_FALSE(std::ifstream("Registry.log").good());
    EXPECT_EQ(&first, &MaintLog::get("Registry.log"));
    // A new log keeps warnings out of its file but shows them on the terminal, so the two masks
    // must be set separately.
    EXPECT_EQ(first.mask, Error | Fatal);
    EXPECT_EQ(first.terminalMask, Warning | Error | Fatal);
}

TEST(IntToString, PrintsLikePercentD)
{
    EXPECT_EQ(intToString(0), "0");
    EXPECT_EQ(intToString(-42), "-42");
    EXPECT_EQ(intToString(2147483647), "2147483647");
}

} // namespace
