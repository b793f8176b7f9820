#include "Core/Files/FileSystem.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

TEST(FileSystem, ResolvesBackslashesAndLetterCaseAgainstTheDisk)
{
    std::filesystem::create_directories("ui/Skins");
    writeFile("ui/Skins/dialogs.ini", "x");

    EXPECT_EQ(zel::resolvePath("UI\\Skins\\Dialogs.ini"), "ui/Skins/dialogs.ini");
    EXPECT_EQ(zel::resolvePath("ui/skins/DIALOGS.INI"), "ui/Skins/dialogs.ini");
    EXPECT_EQ(zel::resolvePath("UI\\skins\\new.ini"), "ui/Skins/new.ini") << "missing leaf stays as written";
    EXPECT_EQ(zel::resolvePath("Other\\File.ini"), "Other/File.ini");
    EXPECT_TRUE(zel::fileStatus("UI\\SKINS\\Dialogs.INI").exists);
    EXPECT_FALSE(zel::fileStatus("UI\\SKINS\\Dialogs.INI").directory);
    EXPECT_TRUE(zel::fileStatus("Ui").directory);
    EXPECT_FALSE(zel::fileStatus("nothing").exists);
}

TEST(FileSystem, WritingThroughAnotherCaseReplacesTheExistingFile)
{
    writeFile("options.ini", "old");
    std::FILE* file = zel::openFile("Options.ini", "w");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(readFile("options.ini"), "new");
    EXPECT_FALSE(std::filesystem::exists("Options.ini") &&
                 !std::filesystem::equivalent("Options.ini", "options.ini"));
}

TEST(FileSystem, PatternsMatchWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"Animals.picpak", "*.picpak", true}, {"animals.PICPAK", "*.picpak", true},
        {"animals.picpak.bak", "*.picpak", false}, {"pak1.package", "pak?.package", true},
        {"pak10.package", "pak?.package", false}, {"a", "*", true}, {"", "*", true},
        {"abc", "a*c*", true}, {"abd", "a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zel::matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileSystem, ListsAFolderByPattern)
{
    std::filesystem::create_directories("Pictures/sub.picpak");
    writeFile("Pictures/b.PicPak", "");
    writeFile("Pictures/a.picpak", "");
    writeFile("Pictures/notes.txt", "");
    EXPECT_EQ(zel::listFolder("pictures", "*.picpak"),
              (std::vector<std::string>{"a.picpak", "b.PicPak", "sub.picpak"}));
    EXPECT_TRUE(zel::listFolder("missing", "*").empty());
}

TEST(FileSystem, DirectoriesAndTheCurrentDirectory)
{
    const std::string start = zel::currentDirectory();
    EXPECT_EQ(zel::createDirectory("made"), 0);
    EXPECT_EQ(zel::createDirectory("MADE"), EEXIST);
    EXPECT_TRUE(zel::setCurrentDirectory("Made"));
    EXPECT_EQ(zel::currentDirectory(), start + "/made");
    EXPECT_TRUE(zel::setCurrentDirectory(start));
}

} // namespace
