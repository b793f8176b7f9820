/*
 * Checks how program arguments turn into flags, options and names, and how sortArguments parts a
 * raw command line into switches, settings and paths. Two helpers build a C-style argv from a list
 * of strings, with a program name put first, so that the tests can write only the arguments that
 * matter. The last test passes the sorted settings on to a CommandLine, which shows how the two
 * steps join. The first test also reads the log, so its mask has to be set before it parses.
 */
#include "Core/CommandLine.h"

#include "Core/MaintLog.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void parse(CommandLine& commandLine, std::vector<std::string> arguments)
{
    // Comes before the pointers are collected: an insert moves the strings, and pointers taken
    // earlier would no longer fit them.
    arguments.insert(arguments.begin(), "pixaroon");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    commandLine.parse(static_cast<int>(argv.size()), argv.data());
}

int countOf(const std::string& text, const std::string& what)
{
    int count = 0;
    // Moves on by one character and not by the length of the match, so overlapping matches count
    // as well: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(CommandLine, FlagsOptionsAndNames)
{
    MaintLog::get(kMaintenanceLogName).mask = Inform;
    CommandLine commandLine;
    commandLine.setDefault("bpp", "0");
    parse(commandLine, {"-w", "bpp=32", "sound-", "title"});

    EXPECT_EQ(commandLine.flags(), (std::map<std::string, bool>{{"w", true}, {"sound", false}}));
    EXPECT_EQ(commandLine.getInt("bpp"), 32);
    EXPECT_EQ(commandLine.names(), std::vector<std::string>{"title"});

    const std::string log = testing_support::logText();
    // The newline belongs to the pattern; without it a value such as 320 would match too.
    EXPECT_EQ(countOf(log, "Inform: STR: bpp = 32\n"), 1);
    EXPECT_EQ(countOf(log, "Inform: FLAG: sound = False\n"), 1);
    EXPECT_EQ(countOf(log, "Inform: NAME: title\n"), 1);
    EXPECT_EQ(countOf(log, "Inform: "), 3) << "-w is not logged";
}

TEST(CommandLine, ArgumentForms)
{
    CommandLine commandLine;
    commandLine.setDefault("bpp", "0");
    // "--x" loses one dash and becomes the name "-x", while "a-b-" stays a name despite its
    // closing minus. "-depth=a=b" splits at the first equals sign, "sixteen" reads as 0, and "=v"
    // is stored with "v" as both key and value.
    parse(commandLine, {"/music+", "--x", "a-b-", "-depth=a=b", "bpp=sixteen", "=v"});

    EXPECT_EQ(commandLine.flags().at("music"), true);
    EXPECT_EQ(commandLine.flags().count("x"), 0u);
    EXPECT_EQ(commandLine.names(), (std::vector<std::string>{"-x", "a-b-"}));
    EXPECT_EQ(commandLine.options().at("depth"), "a=b");
    EXPECT_EQ(commandLine.getInt("bpp"), 0);
    EXPECT_EQ(commandLine.options().at("v"), "v");
    EXPECT_EQ(commandLine.getInt("missing"), 0);
}

SortedArguments sort(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "pixaroon");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    return sortArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(SortArguments, SwitchesSettingsAndPaths)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> switches;
        std::vector<std::string> settings;
        std::vector<std::string> paths;
    };
    // A bare "--" ends the switches and is dropped itself; what follows is a path, even "--help",
    // "bpp=8" and a second "--". "a_1=x=y" is a setting, but "x.y=1" with a dot before the equals
    // sign is a path.
    const Case cases[] = {
        {{}, {}, {}, {}},
        {{"--help", "-h", "--bpp=16", "--no such"}, {"--help", "-h", "--bpp=16", "--no such"}, {}, {}},
        {{"bpp=16", "sound+", "sound-", "a_1=x=y"}, {}, {"bpp=16", "sound+", "sound-", "a_1=x=y"}, {}},
        {{"photo.jpg", "/home/me/My Photos/", "my-photo.jpg", "IMG+1.png", "a-b-", "-", "=v", "x.y=1"},
         {},
         {},
         {"photo.jpg", "/home/me/My Photos/", "my-photo.jpg", "IMG+1.png", "a-b-", "-", "=v", "x.y=1"}},
        {{"--verbose", "--", "--help", "bpp=8", "--"}, {"--verbose"}, {}, {"--help", "bpp=8", "--"}},
        {{"; rm -rf ~", "$(reboot)", "`id`"}, {}, {}, {"; rm -rf ~", "$(reboot)", "`id`"}},
    };
    for (const Case& c : cases) {
        const SortedArguments sorted = sort(c.arguments);
        EXPECT_EQ(sorted.switches, c.switches);
        EXPECT_EQ(sorted.settings, c.settings);
        EXPECT_EQ(sorted.paths, c.paths);
    }
}

TEST(CommandLine, ParsesTheSortedSettingsAsTheWholeLine)
{
    CommandLine commandLine;
    commandLine.setDefault("bpp", "0");
    // The settings hold no program name, so "bpp=24" comes first in the list and must still be
    // read.
    commandLine.parse(sort({"photo.jpg", "bpp=24", "--window", "music-"}).settings);
    EXPECT_EQ(commandLine.getInt("bpp"), 24);
    EXPECT_EQ(commandLine.flags(), (std::map<std::string, bool>{{"music", false}}));
    EXPECT_TRUE(commandLine.names().empty()) << "paths are never names of the engine's command line";
}

} // namespace
