/*
 * Checks which entries PakFile lists, finds and reads, in sound packages and in damaged ones.
 * PackageWriter builds a valid package in memory, putU32 overwrites single fields, and the result
 * is written to disk and opened. The fields used are the directory's offset at byte 4 and its
 * length in bytes at byte 8; within an entry the name comes first, the data offset is at 128 and
 * the size at 132. A damaged entry should cost only itself, so the tests also read its neighbours.
 */
#include "Core/Files/PakFile.h"

#include "Core/MaintLog.h"
#include "PackageWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing_support::logText;
using testing_support::writeFile;

namespace {

// Stores the lowest byte first, whatever the byte order of the machine. The four bytes from at
// must already exist, since the string is not extended.
void putU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Inverse of putU32, going from the highest byte down. Without the cast to unsigned char, a byte
// of 0x80 or more could be sign-extended and set all the bits above it.
std::uint32_t getU32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Fails the calling test if the entry cannot be read. The string is built from the entry's size,
// so zero bytes in the data would not cut it short.
std::string contentOf(const PakFile& package, const std::string& name)
{
    std::unique_ptr<char[]> buffer(new char[package.size(name) + 1]());
    EXPECT_TRUE(package.read(name, buffer.get()));
    return std::string(buffer.get(), package.size(name));
}

class PakFileTest : public ::testing::Test {
protected:
    void SetUp() override { MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal; }

    // A package of two files and a third entry, whose bytes a test may spoil.
    static std::string threeEntries()
    {
        // The order of the add calls fixes the index passed to entryAt: 1 is sounds\click.wav,
        // with a good entry on either side.
        PackageWriter writer;
        writer.add("images\\a.png", "AAAA");
        writer.add("sounds\\click.wav", "CLICK");
        writer.add("third.txt", "333");
        return writer.bytes();
    }
    // Takes the directory's offset from the header, so it has to run before a test spoils that
    // field.
    static std::size_t entryAt(const std::string& bytes, int index)
    {
        return getU32(bytes, 4) + index * PakFile::kEntryBytes;
    }
};

TEST_F(PakFileTest, NamesMatchAcrossSeparatorsAndLetterCase)
{
    writeFile("p.package", threeEntries());
    PakFile package("p.package");
    EXPECT_TRUE(package.contains("IMAGES\\A.PNG"));
    EXPECT_TRUE(package.contains("images/a.png"));
    EXPECT_TRUE(package.contains("Sounds/Click.WAV"));
    // A folder is no entry, even though names begin with it.
    EXPECT_FALSE(package.contains("images"));
    EXPECT_EQ(package.size("sounds/click.wav"), 5u);
    EXPECT_EQ(contentOf(package, "Images/A.png"), "AAAA");
    // Zero stands for a missing name as well as for an empty entry; contains() tells them apart.
    EXPECT_EQ(package.size("missing"), 0u);
    EXPECT_EQ(package.open("missing"), nullptr);

    std::FILE* stream = package.open("third.txt");
    ASSERT_NE(stream, nullptr);
    // Zeroed and one byte longer than the data, so the text is terminated for the comparison
    // below.
    char text[4] = {};
    EXPECT_EQ(std::fread(text, 1, 3, stream), 3u);
    std::fclose(stream);
    EXPECT_STREQ(text, "333");
}

TEST_F(PakFileTest, DirectoryRemainderIsIgnoredAndALaterDuplicateWins)
{
    PackageWriter writer;
    writer.add("same.txt", "first");
    writer.add("SAME.TXT", "second");
    writer.add("other", "x");
    std::string bytes = writer.bytes();
    // With 136 bytes to an entry, 300 is 2 * 136 + 28. The entry "other" is whole in the file, but
    // the length does not cover it.
    putU32(bytes, 8, 300); // two whole entries and 28 bytes of the third
    writeFile("p.package", bytes);

    PakFile package("p.package");
    // The two names differ only in letter case and share one place in the directory.
    EXPECT_EQ(package.directory().size(), 1u);
    EXPECT_EQ(contentOf(package, "same.txt"), "second");
    EXPECT_FALSE(package.contains("other"));
}

// The name field has 128 bytes, one of them for the terminating zero, so 127 characters fit and
// the writer refuses 128.
TEST_F(PakFileTest, LongestNameIsReadWhole)
{
    const std::string name(127, 'n');
    PackageWriter writer;
    EXPECT_TRUE(writer.add(name, "long"));
    EXPECT_FALSE(writer.add(std::string(128, 'n'), "too long"));
    writeFile("p.package", writer.bytes());
    EXPECT_EQ(contentOf(PakFile("p.package"), name), "long");
}

TEST_F(PakFileTest, FilesThatAreNotPackagesHaveAnEmptyDirectory)
{
    writeFile("text.package", "plain text, no magic");
    // Three bytes end before the header's fields do, so the header cannot be read whole.
    writeFile("short.package", "skp");
    EXPECT_TRUE(PakFile("text.package").directory().empty());
    EXPECT_TRUE(PakFile("short.package").directory().empty());
    EXPECT_TRUE(PakFile("missing.package").directory().empty());
}

TEST_F(PakFileTest, EntriesThatReadOutsideTheFileAreLeftOutWithAnError)
{
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* logged;
    };
    // The size 0xffffffff tests the bounds check itself: added to the offset in 32 bits it wraps
    // to one less than the offset, which looks like a position inside the file. The last case
    // fills the whole name field with 'z', leaving no zero, so the log has to give the entry's
    // index, counted from 0.
    const Case cases[] = {
        {"offset past the end", [](std::string& b) { putU32(b, entryAt(b, 1) + 128, 0x7fffffff); },
         "bad.package - entry sounds\\click.wav runs past the end of the file, left out"},
        {"size past the end", [](std::string& b) { putU32(b, entryAt(b, 1) + 132, 1000); },
         "bad.package - entry sounds\\click.wav runs past the end of the file, left out"},
        {"size near 4 GiB", [](std::string& b) { putU32(b, entryAt(b, 1) + 132, 0xffffffffu); },
         "bad.package - entry sounds\\click.wav runs past the end of the file, left out"},
        {"name without terminator",
         [](std::string& b) { std::fill_n(b.begin() + entryAt(b, 1), 128, 'z'); },
         "bad.package - entry 1 has no terminated name, left out"},
    };
    for (const Case& c : cases) {
        std::string bytes = threeEntries();
        c.spoil(bytes);
        writeFile("bad.package", bytes);
        PakFile package("bad.package");
        EXPECT_EQ(package.directory().size(), 2u) << c.what;
        EXPECT_EQ(contentOf(package, "images/a.png"), "AAAA") << c.what;
        EXPECT_EQ(contentOf(package, "third.txt"), "333") << c.what;
        EXPECT_NE(logText().find(std::string("*Error: ") + c.logged + "\n"), std::string::npos) << c.what;
    }
}

TEST_F(PakFileTest, DirectoryOutsideTheFileKeepsOnlyWholeEntriesInside)
{
    std::string bytes = threeEntries();
    // Far longer than the file, but the directory still starts in the right place, so all three
    // entries lie inside and are kept.
    putU32(bytes, 8, 0xfffffff0u);
    writeFile("huge.package", bytes);
    EXPECT_EQ(PakFile("huge.package").directory().size(), 3u);
    EXPECT_NE(logText().find("*Error: huge.package - package directory runs past the end of the file\n"),
              std::string::npos);

    // The huge length is still in these bytes. Now the directory starts beyond the end as well,
    // and no entry can be read.
    putU32(bytes, 4, 0xffffff00u);
    writeFile("far.package", bytes);
    EXPECT_TRUE(PakFile("far.package").directory().empty());
}

} // namespace
