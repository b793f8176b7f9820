/*
 * Writes small INI files into the current directory, loads them with IniFile and checks the
 * sections, keys and values that come back. Texts of a single file go through parsed(); the tests
 * on includes, packages, size and saving set up their own files. Problems are checked by searching
 * the maintenance log, whose mask the fixture sets before each test. Looking up a section or a
 * value that does not exist creates it, so a lookup can change what a later count or save sees.
 */
#include "Core/Files/IniFile.h"

#include "Core/MaintLog.h"
#include "Audio/MixerTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using audio_test::countOf;
using testing_support::logText;
using testing_support::readFile;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

// Replaces test.ini with the text on each call, so a test can parse several texts in a row.
IniFile parsed(const std::string& text)
{
    writeFile("test.ini", text);
    IniFile ini("test.ini");
    ini.load();
    return ini;
}

class IniFileTest : public ::testing::Test {
protected:
    // The tests look for Warning and Error lines, which need their bits in the mask. Debug stays
    // out; the one test that counts reads adds it for itself.
    void SetUp() override { MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal; }
};

// Pins how one line is split. Runs of '=' act as a single separator and the value stops at the
// next one: "a=b=c" gives b, the c is dropped, and "=b" gives the key b with no value. Blanks
// around key and value go, those inside stay. Neither ';' nor '#' starts a comment.
TEST_F(IniFileTest, KeyLines)
{
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"a = b", "a", "b"},         {"a=", "a", ""},          {"a", "a", ""},
        {"=b", "b", ""},             {"a=b=c", "a", "b"},      {"a==b", "a", "b"},
        {"  key  =  two words  \t", "key", "two words"},       {";x=1", ";x", "1"},
        {"#hash", "#hash", ""},
    };
    for (const Case& c : cases) {
        IniFile ini = parsed(std::string("[S]\n") + c.line + "\n");
        const auto& values = ini.section("S").values();
        // Has to be an ASSERT: on an empty map the begin() below could not be dereferenced.
        ASSERT_EQ(values.size(), 1u) << c.line;
        EXPECT_EQ(values.begin()->first, c.key) << c.line;
        EXPECT_EQ(values.begin()->second, c.value) << c.line;
    }
}

TEST_F(IniFileTest, SectionsHeadersAndComments)
{
    // Line endings are mixed on purpose: the first three lines end in \r\n, the others in \n.
    IniFile ini = parsed("a=1\r\n"
                         "[Video]\r\n"
                         "Fullscreen=1\r\n"
                         "// comment=1\n"
                         ": comment=2\n"
                         "' comment=3\n"
                         "[ Spaced ]\n"
                         "inner=1\n"
                         "[]\n"
                         "afterEmpty=1\n"
                         "[VIDEO] trailing text\n"
                         "Width=640\n");
    // Keys ahead of the first header go to a section called "None". Comparing the string also
    // proves that the \r is gone; getInt would stop at the digit and hide it.
    EXPECT_EQ(ini.section("None").value("a"), "1");
    EXPECT_EQ(ini.getInt("video", "FULLSCREEN"), 1);
    // Width stands under "[VIDEO] trailing text". Text after the bracket is ignored, and the
    // header reopens the existing section whatever its letter case.
    EXPECT_EQ(ini.getInt("Video", "Width"), 640);
    // Fullscreen and Width make two. Each comment line contains a '=', so it would add a key if it
    // were parsed.
    EXPECT_EQ(ini.section("Video").values().size(), 2u) << "comment lines are skipped";
    EXPECT_TRUE(ini.section("Spaced").values().empty()) << "blanks inside brackets are kept";
    EXPECT_EQ(ini.section(" Spaced ").value("inner"), "1");
    EXPECT_EQ(ini.section(" Spaced ").value("afterEmpty"), "1") << "an empty header keeps the section";
    EXPECT_TRUE(ini.loaded);
}

// A value of exactly <pre> takes the following lines as its text, up to </pre> or the end of the
// file.
TEST_F(IniFileTest, PreBlocks)
{
    IniFile ini = parsed("[Text]\n"
                         "Rules = <pre>\n"
                         "  First line  \n"
                         "\n"
                         "[Not a header]\n"
                         "</pre>\n"
                         "After = 1\n"
                         "Open = <PRE>\n"
                         "Tail = <pre>\n"
                         "runs to the end\n");
    // Each line is trimmed, the empty one is dropped and the rest are joined by \n with none at
    // the end. A bracketed line inside the block is text and opens no section.
    EXPECT_EQ(ini.section("Text").value("Rules"), "First line\n[Not a header]");
    // Finding After in Text shows that </pre> ended the block and that the section did not change
    // within it.
    EXPECT_EQ(ini.section("Text").value("After"), "1");
    EXPECT_EQ(ini.section("Text").value("Open"), "<PRE>") << "the tag is case-sensitive";
    EXPECT_EQ(ini.section("Text").value("Tail"), "runs to the end");
}

// An include takes effect at the line that names it, so the later assignment wins: setBefore goes
// from main to inc, setAfter from inc to main.
TEST_F(IniFileTest, IncludesAreReadInPlace)
{
    std::filesystem::create_directory("more");
    writeFile("more/included.ini", "[S]\nfromInclude=inc\nsetBefore=inc\nsetAfter=inc\n[Other]\nx=1\n");
    // The include is spelled with a backslash and capitals, yet must find more/included.ini. The
    // second mention carries "=ignored", which is not part of the file name.
    IniFile ini = parsed("[S]\nsetBefore=main\n[Includes]\nMORE\\Included.ini\n[S]\nsetAfter=main\n"
                         "[includes]\nmore\\included.ini=ignored\n");
    EXPECT_EQ(ini.section("S").value("setBefore"), "inc");
    // Also covers the repeated include at the end: reading the file again would turn this back to
    // inc.
    EXPECT_EQ(ini.section("S").value("setAfter"), "main");
    EXPECT_EQ(ini.section("S").value("fromInclude"), "inc");
    EXPECT_EQ(ini.section("Other").value("x"), "1");
}

// a.ini includes b.ini, which names both a.ini, still being read, and itself. Both are skipped and
// the rest of each file is still parsed, so A and B get their keys.
TEST_F(IniFileTest, IncludeCyclesAreSkippedWithAWarning)
{
    writeFile("a.ini", "[Includes]\nb.ini\n[A]\nk=a\n");
    writeFile("b.ini", "[Includes]\nA.INI\nb.ini\n[B]\nk=b\n");
    IniFile ini("a.ini");
    ini.load();
    EXPECT_EQ(ini.section("A").value("k"), "a");
    EXPECT_EQ(ini.section("B").value("k"), "b");
    const std::string log = logText();
    // The warning quotes the name as the include line spells it, while the match with a.ini
    // ignores letter case.
    EXPECT_NE(log.find("Warning: A.INI - already read, include skipped\n"), std::string::npos);
    EXPECT_NE(log.find("Warning: b.ini - already read, include skipped\n"), std::string::npos);
}

// Nine files that each include the other eight once took about a million
// parses; each file is now read once.
TEST_F(IniFileTest, EachFileIsReadOnceWhateverTheFanOut)
{
    // Reading in place goes f0, f1 and so on down to f8, which is eight levels of nesting, the
    // deepest the next test allows. A tenth file would pass that limit on this path.
    for (int i = 0; i < 9; ++i) {
        std::string text = "[Includes]\n";
        for (int j = 0; j < 9; ++j)
            if (j != i)
                text += "f" + std::to_string(j) + ".ini\n";
        writeFile("f" + std::to_string(i) + ".ini", text + "[S" + std::to_string(i) + "]\nk=" +
                                                        std::to_string(i) + "\n");
    }
    MaintLog& log = MaintLog::get(kMaintenanceLogName);
    const int mask = log.mask;
    log.mask |= Debug; // every read writes "loading ... from disk"
    IniFile ini("f0.ini");
    ini.load();
    log.mask = mask;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(ini.getInt("S" + std::to_string(i), "k"), i);
        const std::string name = "f" + std::to_string(i) + ".ini";
        EXPECT_EQ(countOf(logText(), "loading " + name + " from disk"), 1) << name;
        // Most names are skipped several times: f8 alone meets f0 to f7 when all are already read.
        // One line for each name shows that repeats are not logged again.
        EXPECT_EQ(countOf(logText(), name + " - already read, include skipped"), 1) << name;
    }
}

// Depth counts the includes below the first file, so c8 is at depth eight and c9 is one too deep.
// The limit of sixty-four counts the first file too: c0 to c63 are read, c64 is not.
TEST_F(IniFileTest, IncludesNestEightDeepAndSixtyFourFilesAtMost)
{
    struct Case {
        const char* label;
        int files;     // chain: c0 includes c1 includes c2 ...
        bool chained;  // otherwise c0 includes all the others
        // Highest index that must have been read; the test expects the next one to be absent.
        int lastRead;
        // Log text after the case's folder name, or null if no warning is expected.
        const char* warning;
    } cases[] = {
        {"eight deep", 9, true, 8, nullptr},
        {"nine deep", 10, true, 8, "c9.ini - includes nested too deep, include skipped"},
        {"sixty-four files", 64, false, 63, nullptr},
        {"more than sixty-four files", 66, false, 63, "c64.ini - too many files in one document, include skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The log is not cleared between cases. A folder named after the case puts its label into
        // every path, so the counts below can tell the cases apart.
        std::filesystem::create_directory(c.label);
        const std::string prefix = std::string(c.label) + "/c";
        for (int i = 0; i < c.files; ++i) {
            std::string text = "[Includes]\n";
            if (c.chained && i + 1 < c.files)
                text += prefix + std::to_string(i + 1) + ".ini\n";
            if (!c.chained && i == 0)
                for (int j = 1; j < c.files; ++j)
                    text += prefix + std::to_string(j) + ".ini\n";
            // Each file sets its own key to 1 in the shared section Read, because getInt gives 0
            // for a missing key and could not show a value of 0 as read.
            writeFile(prefix + std::to_string(i) + ".ini", text + "[Read]\nc" + std::to_string(i) + "=1\n");
        }
        IniFile ini(prefix + "0.ini");
        ini.load();
        EXPECT_EQ(ini.getInt("Read", "c" + std::to_string(c.lastRead)), 1);
        EXPECT_EQ(ini.getInt("Read", "c" + std::to_string(c.lastRead + 1)), 0);
        const std::string log = logText();
        if (c.warning) {
            EXPECT_EQ(countOf(log, std::string("Warning: ") + c.label + "/" + c.warning), 1) << log;
        }
        // Counts every warning of the case, whatever its text. With 66 files both c64 and c65 are
        // left out, but only the first is reported.
        EXPECT_EQ(countOf(log, std::string("Warning: ") + c.label), c.warning ? 1 : 0);
    }
}

// The packed file is found through another separator and letter case. For a missing file parseFile
// returns false, while load() leaves the object empty and logs an error.
TEST_F(IniFileTest, ReadsFromPackagesAndReportsMissingFiles)
{
    writePackage({{"UI\\Dialogs.ini", "[dlg_Main]\nWidth=640\n"}});
    IniFile packed("ui/dialogs.INI");
    packed.load();
    EXPECT_EQ(packed.getInt("DLG_MAIN", "width"), 640);

    IniFile missing("missing.ini");
    EXPECT_FALSE(missing.parseFile("missing.ini"));
    missing.load();
    EXPECT_TRUE(missing.sections().empty());
    // loaded says that load() has run, not that a file was found.
    EXPECT_TRUE(missing.loaded);
    EXPECT_NE(logText().find("*Error: missing.ini - file not found\n"), std::string::npos);
}

// A definition file is small; a huge one (a sparse file here, no disk
// taken) is refused for its size, unread, and its includer reads on.
TEST_F(IniFileTest, AFileLargerThanAnyDefinitionIsRefusedUnread)
{
    writeFile("main.ini", "[Main]\nBefore=1\n[Includes]\nhuge.ini\n[Main]\nAfter=2\n");
    // resize_file keeps these first bytes and extends the file behind them. If even the start were
    // parsed, Huge would be 3 instead of 0 below.
    writeFile("huge.ini", "[Main]\nHuge=3\n");
    std::filesystem::resize_file("huge.ini", IniFile::kMaxFileBytes + 1);
    IniFile ini("main.ini");
    ini.load();
    EXPECT_EQ(ini.getInt("Main", "Before"), 1);
    EXPECT_EQ(ini.getInt("Main", "After"), 2);
    EXPECT_EQ(ini.getInt("Main", "Huge"), 0);
    EXPECT_EQ(countOf(logText(), "*Error: huge.ini - 16777217 bytes, more than the 16777216 read at once, refused\n"),
              1);
}

// Reads an optional sign and digits up to the first other character, so "42abc" is 42. Text
// without leading digits gives 0, just like a missing key or section; a caller cannot tell these
// apart.
TEST_F(IniFileTest, GetIntReadsLeadingDigits)
{
    IniFile ini = parsed("[N]\na= 42abc\nb=-7\nc=x1\nd=+3\n");
    EXPECT_EQ(ini.getInt("N", "a"), 42);
    EXPECT_EQ(ini.getInt("N", "b"), -7);
    EXPECT_EQ(ini.getInt("N", "c"), 0);
    EXPECT_EQ(ini.getInt("N", "d"), 3);
    EXPECT_EQ(ini.getInt("N", "missing"), 0);
    EXPECT_EQ(ini.getInt("Absent", "missing"), 0);
}

// Sections and keys made by a mere lookup are written too: ShowRules as a bare header, Extra with
// an empty value.
TEST_F(IniFileTest, SaveWritesEveryLookedUpEntryInNameOrder)
{
    IniFile ini = parsed("[video]\nFullscreen=1\n[Sound]\nMusicVolume=64\nfxvolume=32\n");
    ini.section("ShowRules");
    ini.section("Video").value("Extra");
    ASSERT_TRUE(ini.save("saved.ini"));
    // The order ignores letter case: by byte value MusicVolume would come before fxvolume. The
    // header stays "[video]" as first read, although it was looked up as "Video".
    EXPECT_EQ(readFile("saved.ini"), "\n[ShowRules]\n"
                                     "\n[Sound]\nfxvolume = 32\nMusicVolume = 64\n"
                                     "\n[video]\nExtra = \nFullscreen = 1\n");
    IniFile again("saved.ini");
    again.load();
    EXPECT_EQ(again.getInt("Sound", "MusicVolume"), 64);
}

TEST_F(IniFileTest, SaveReplacesTheFileWhateverItsLetterCase)
{
    writeFile("options.ini", "[Video]\nFullscreen=0\n");
    IniFile ini("Options.ini");
    ini.load();
    // value() returns a reference, so assigning to it changes what save() writes.
    ini.section("Video").value("Fullscreen") = "1";
    ASSERT_TRUE(ini.save("Options.ini"));
    EXPECT_EQ(readFile("options.ini"), "\n[Video]\nFullscreen = 1\n");
    // A successful save leaves no file with the .saving suffix behind, under either spelling.
    EXPECT_FALSE(std::filesystem::exists("Options.ini.saving"));
    EXPECT_FALSE(std::filesystem::exists("options.ini.saving"));
}

TEST_F(IniFileTest, FailedSaveKeepsTheOldFileAndReportsIt)
{
    // A directory under the .saving name blocks the save, and the old options.ini must survive
    // that byte for byte.
    std::filesystem::create_directory("options.ini.saving");
    writeFile("options.ini", "[Video]\nFullscreen=1\n");
    IniFile ini("options.ini");
    ini.section("Video").value("Fullscreen") = "0";
    EXPECT_FALSE(ini.save("options.ini"));
    EXPECT_EQ(readFile("options.ini"), "[Video]\nFullscreen=1\n");
    // Missing folders make a save fail; they are not created.
    EXPECT_FALSE(ini.save("no/such/folder/options.ini"));
    EXPECT_NE(logText().find("*Error: options.ini - cannot be written\n"), std::string::npos);
}

} // namespace
