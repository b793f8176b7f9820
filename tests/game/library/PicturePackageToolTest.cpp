// Our pack tool's picpak command run as the player runs it, on photos the
// test writes; the package it makes is mounted and played as the game does.

#include "game/library/PicturePackages.h"
#include "game/puzzle/Picture.h"

#include "Core/Files/ResourceManager.h"
#include "GameFixture.h"
#include "Graphics/SurfaceUtilities.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using Names = std::vector<std::string>;

// UTF-8 bytes for "Été à Paris", so the name does not depend on the encoding of this source. A hex
// escape runs on for as long as hex digits follow; here a "t", a space or another backslash ends
// each one.
const std::string kParis = "\xc3\x89t\xc3\xa9 \xc3\xa0 Paris";

class PicturePackageToolTest : public GameFixture {
protected:
    /// A photo of w x h, grey with a patch of centre (0xRRGGBB) around its
    /// middle, in the format its name ends in.
    static void photo(const std::string& path, int w, int h, std::uint32_t centre)
    {
        // Callers give a path with a folder in it, since the parent path of a bare name is empty.
        // A folder that already exists is no error, so several photos can share one.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeFile(path, photoFile(path, w, h, rgba(128, 128, 128), rgbaFromRgb(centre)));
    }

    /// Runs the tool with the arguments; its exit status, its output in output.
    int tool(const std::string& arguments)
    {
        // The arguments go into the command line as they are, so a caller must put its own single
        // quotes around a name with spaces, as in 'Holiday Shots.picpak'.
        const int status = runCommand("'" + packageToolPath() + "' " + arguments, "tool.txt");
        output = readFile("tool.txt");
        return status;
    }

    // Compares colours channel by channel and allows a difference of 16 in each, because JPEG does
    // not keep exact values. 0x30c060 against 0x3ac05a differs by 10, 0 and 6 and passes; 0x41c060
    // differs by 17 in red and fails.
    static bool near(std::uint32_t a, std::uint32_t b)
    {
        // Shifts 0, 8 and 16 cover blue, green and red. The top byte is left out, as the expected
        // 0xRRGGBB values carry no alpha.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 16)
                return false;
        return true;
    }

    // What the last run of tool() printed; the next run replaces it. The checks stream it so that
    // a failure shows the tool's own words.
    std::string output;
};

TEST_F(PicturePackageToolTest, AFolderOfPhotosBecomesAPackageThatPlaysAndWhatCannotBeUsedIsReportedByName)
{
    // By plain letter order "IMG 10" would come before "IMG 2"; the expected order below needs the
    // numbers compared as numbers. The sizes lie above, below and exactly at the 400 x 300
    // expected of the stored pictures.
    photo("photos/IMG 10.jpg", 1024, 768, 0x30c060);
    photo("photos/IMG 2.png", 64, 48, 0xc040c0);
    photo("photos/" + kParis + ".bmp", 400, 300, 0xe0c020);
    photo("photos/raw/IMG 1.jpg", 80, 60, 0x2020e0);
    // The name ends in .jpg but the bytes are no image, so only a look at the content can refuse
    // it.
    writeFile("photos/broken.jpg", "these bytes are no picture");

    ASSERT_EQ(tool("picpak 'Holiday Shots.picpak' photos"), 0) << output;
    EXPECT_NE(output.find("skipped broken.jpg: not a PNG, JPEG or BMP image"), std::string::npos) << output;
    EXPECT_NE(output.find("skipped raw: a folder"), std::string::npos) << output;
    // The total of four counts the files directly in photos, the refused broken.jpg among them,
    // but not the folder raw. With IMG 2 second, IMG 10 third and the Paris photo after them,
    // broken.jpg took number 1.
    EXPECT_NE(output.find("[2/4] IMG 2.png -> Holiday_Shots\\IMG_2.jpg\n"), std::string::npos) << output;
    EXPECT_NE(output.find("[3/4] IMG 10.jpg -> Holiday_Shots\\IMG_10.jpg\n"), std::string::npos) << output;

    ResourceManager::addPackage("Holiday Shots.picpak");
    // The game's own packageNameOf supplies the name, so this also checks that the tool stored the
    // manifest where the game looks for it.
    const Names pictures = loadManifest(packageNameOf("Holiday Shots.picpak"));
    const Names expected = {"Holiday_Shots\\IMG_2.jpg", "Holiday_Shots\\IMG_10.jpg",
                            "Holiday_Shots\\\xc3\x89t\xc3\xa9_\xc3\xa0_Paris.jpg"};
    // An assertion, not an expectation: the loop below indexes centres by picture and must not run
    // with more than three.
    ASSERT_EQ(pictures, expected);
    // In manifest order, not the order the photos were written in.
    const std::uint32_t centres[] = {0xc040c0, 0x30c060, 0xe0c020};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i]);
        SDL_Surface* stored = loadSurface(pictures[i]);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->w, 400);
        EXPECT_EQ(stored->h, 300);
        SDL_FreeSurface(stored);
        auto picture = std::make_unique<Picture>(*display, pictures[i]);
        // (200, 150) is the middle of a 400 x 300 picture, where photo() put the patch, so a
        // picture stored under the wrong name shows the wrong colour.
        EXPECT_TRUE(near(colourAt(SDLDisplay::findTexture(picture->texture())->surface, 200, 150), centres[i]));
        picture->makePieces(false);
        EXPECT_EQ(picture->pieces().size(), 48u);
    }
}

TEST_F(PicturePackageToolTest, AJpegCutShortIsSkippedByNameAndNeverPacked)
{
    photo("photos/whole.jpg", 800, 600, 0x30c060);
    // Made under a name ending in .jpg because photoFile picks the format by the name; nothing is
    // written to disk until the half is cut off.
    const std::string whole = photoFile("cut.jpg", 800, 600, rgba(128, 128, 128), rgbaFromRgb(0xc040c0));
    // Cut where the scan data run, as a copy stopped halfway leaves it; the
    // header still reads.
    writeFile("photos/cut.jpg", whole.substr(0, whole.size() / 2));

    ASSERT_EQ(tool("picpak Cut.picpak photos"), 0) << output;
    EXPECT_NE(output.find("skipped cut.jpg: it is cut short or damaged"), std::string::npos) << output;
    ResourceManager::addPackage("Cut.picpak");
    EXPECT_EQ(loadManifest("Cut"), (Names{"Cut\\whole.jpg"}));
    // Being absent from the manifest is not enough; the package must not hold the damaged file
    // either.
    EXPECT_FALSE(ResourceManager::exists("Cut\\cut.jpg"));
    EXPECT_TRUE(ResourceManager::exists("Cut\\whole.jpg"));
}

TEST_F(PicturePackageToolTest, NameChoosesThePicturesFolderAndTheGameStillFindsTheManifest)
{
    // Both photos are stored as JPEG, so they would become a.jpg and A.jpg, which resource names
    // do not tell apart. The second therefore gets "-2".
    photo("photos/a.jpg", 640, 480, 0x30c060);
    photo("photos/A.png", 640, 480, 0xc040c0);
    // The comma and the space each turn into an underscore, giving Shared__Set. A manifest splits
    // its file list at both characters, so neither may stay in a path. The manifest itself is
    // still found under Trip, the package's name.
    ASSERT_EQ(tool("picpak Trip.picpak photos --name 'Shared, Set'"), 0) << output;
    ResourceManager::addPackage("Trip.picpak");
    EXPECT_EQ(loadManifest("Trip"), (Names{"Shared__Set\\a.jpg", "Shared__Set\\A-2.jpg"}))
        << "names that differ only in letter case are kept apart";
}

TEST_F(PicturePackageToolTest, BadArgumentsEndWithAClearMessageAndAStatusNeverAnAbort)
{
    photo("photos/a.jpg", 40, 30, 0x30c060);
    std::filesystem::create_directories("empty");
    writeFile("empty/notes.txt", "no photos");
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    // Status 1 goes with input that cannot be used, status 2 with a command line that is refused.
    const Case cases[] = {
        {"create t.picpak folder=photos", 1, "photos is a folder, not a file"},
        {"create t.picpak photos/a.jpg missing.png", 1, "cannot add missing.png"},
        {"picpak t.picpak missing", 1, "missing is not a folder"},
        {"picpak t.picpak empty", 1, "no picture of empty could be used; nothing written"},
        {"picpak .picpak photos", 2, "gives the package no name"},
        {"picpak t.picpak photos --label x", 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(tool(c.arguments), c.status);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // No failed run may leave a package behind, not even the one that names a good photo ahead
        // of the missing one.
        EXPECT_FALSE(std::filesystem::exists("t.picpak"));
    }
    // Comes after the loop because this run succeeds and creates t.picpak, which the loop checks
    // is absent.
    EXPECT_EQ(tool("create t.picpak photos"), 0) << "a folder alone is packed as before";
}

} // namespace
} // namespace testing_support
