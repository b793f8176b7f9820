/*
 * Checks the path helpers against real files and directories made in the current directory, and
 * fileTitle on plain strings. Backslashes count as separators throughout, although the file system
 * here may take them as part of a name.
 */
#include "Core/Files/Paths.h"

#include "Core/Files/FileSystem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Paths, IsDirectory)
{
    std::filesystem::create_directory("folder");
    testing_support::writeFile("file", "");
    EXPECT_TRUE(isDirectory("folder"));
    EXPECT_TRUE(isDirectory("folder\\"));
    EXPECT_FALSE(isDirectory("file"));
    EXPECT_FALSE(isDirectory("missing"));
}

TEST(Paths, MakeDirectoriesBuildsFromTheDeepestExistingPart)
{
    std::filesystem::create_directory("cache");
    // Compared after the calls below: making directories must not leave the process in another
    // current directory.
    const std::string start = zel::currentDirectory();
    EXPECT_TRUE(makeDirectories("cache\\browser\\Foo\\"));
    EXPECT_TRUE(std::filesystem::is_directory("cache/browser/Foo"));
    EXPECT_EQ(zel::currentDirectory(), start);

    EXPECT_TRUE(makeDirectories("cache\\browser\\Foo\\")) << "an existing directory";
    // No part exists yet, and the doubled separator must not count as an empty part.
    EXPECT_TRUE(makeDirectories("fresh//chain\\"));
    EXPECT_TRUE(std::filesystem::is_directory("fresh/chain"));

    const std::string absolute = start + "/abs/inner";
    EXPECT_TRUE(makeDirectories(absolute));
    EXPECT_TRUE(std::filesystem::is_directory(absolute));
    EXPECT_EQ(zel::currentDirectory(), start);
}

TEST(Paths, MakeDirectoryChain)
{
    EXPECT_TRUE(makeDirectoryChain("a\\b/c"));
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    EXPECT_TRUE(makeDirectoryChain("a\\b\\c")) << "last directory already exists";
    // Only separators: there is nothing to make, which counts as success.
    EXPECT_TRUE(makeDirectoryChain("\\\\"));
    testing_support::writeFile("plain", "");
    EXPECT_FALSE(makeDirectoryChain("plain\\below"));
    // Longer than the 255 bytes Linux allows in a file name. It must fail, not make a directory
    // under the first 255 characters, which the next line rules out.
    EXPECT_FALSE(makeDirectoryChain(std::string(300, 'x')));
    EXPECT_FALSE(std::filesystem::exists(std::string(255, 'x')));
}

TEST(Paths, FileTitle)
{
    struct Case {
        const char* path;
        const char* title;
    };
    // Only the last dot is cut, so "a.b.c" gives "a.b" and ".hidden" gives nothing. A separator at
    // the end is passed over: "dir/name.txt/" gives "name".
    const Case cases[] = {
        {"pak1\\Animals\\Cat.jpg", "Cat"}, {"Cat", "Cat"}, {"a.b.c", "a.b"}, {".hidden", ""},
        {"", ""}, {"\\", ""}, {"/", ""}, {"dir/name.txt/", "name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileTitle(c.path), c.title) << c.path;
}

} // namespace
