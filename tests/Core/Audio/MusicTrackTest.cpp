/*
 * Tests music tracks and the file slices that expose one packed entry as a stream. A slice must
 * stay inside its entry, a track must play its own audio and no more, and music that cannot be
 * loaded must log its failure and play nothing. The tones are encoded on the spot and stored as
 * loose files or in a package, and the time until the mixer falls silent tells how much was
 * played. Descriptor counts taken before and after show whether files were closed again.
 */
#include "Core/Audio/MusicTrack.h"

#include "Core/Files/FileSliceRWops.h"
#include "Core/MaintLog.h"
#include "Core/Audio/OggMusic.h"
#include "Core/Files/ResourceManager.h"
#include "Audio/MixerTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace audio_test;
using testing_support::logText;
using testing_support::writeFile;

namespace {

const char* const kLoadFailed = "*Error: Failed to load Music (";

// A short track followed in its package by a long one: played alone the
// first ends long before the second could have.
const int kShortTrackMs = 200;
const int kLongTrackMs = 4000;
// Ten times the short track, which leaves room for a slow machine, yet half the long one, so
// running on into the next entry would exceed it.
const int kShortTrackLimitMs = 2000;

// The streams carry different serial numbers, as chained Ogg streams must, so a decoder that
// overran the first entry could carry on into the second and betray itself by the playing time.
struct TwoTracks {
    std::string shortTrack = oggTone(kShortTrackMs, 1);
    std::string longTrack = oggTone(kLongTrackMs, 2);

    void writePackage() const
    {
        testing_support::writePackage({{"music\\short.ogg", shortTrack}, {"music\\long.ogg", longTrack}});
    }
};

// Reads up to 100 objects at a time until none comes back. Only whole objects are counted, so a
// shorter remainder at the end is left out of the result.
std::string readAll(SDL_RWops* source, int objectSize)
{
    std::string bytes;
    std::vector<char> buffer(100 * objectSize);
    for (;;) {
        const int objects = SDL_RWread(source, buffer.data(), objectSize, 100);
        if (objects <= 0)
            return bytes;
        bytes.append(buffer.data(), objects * objectSize);
    }
}

// Milliseconds from play to the end of the music, or -1 past timeoutMs.
int playedMilliseconds(MusicTrack& track, int timeoutMs)
{
    // A track that never started would look finished at once and give a time near 0, so callers
    // assert that music() is not null first.
    const Uint32 start = SDL_GetTicks();
    track.play(0);
    if (!waitUntil([] { return Mix_PlayingMusic() == 0; }, timeoutMs))
        return -1;
    return static_cast<int>(SDL_GetTicks() - start);
}

TEST(FileSliceTest, ReadsAndSeeksStayInsideThePackedEntry)
{
    const std::string entry = "0123456789abcdefghijklmnopqrstuvwxyz!";
    testing_support::writePackage({{"first.bin", entry}, {"second.bin", "SECOND ENTRY BYTES"}});
    const int size = ResourceManager::size("first.bin");
    ASSERT_EQ(size, static_cast<int>(entry.size()));
    // Taken before the entry is opened, so the equal count at the end shows that closing the slice
    // also closes the file handed to it.
    const int filesBefore = openFileCount();

    SDL_RWops* slice = zel::rwFromFileSlice(ResourceManager::open("first.bin"), size);
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(SDL_RWtell(slice), 0);
    EXPECT_EQ(readAll(slice, 1), entry);
    EXPECT_EQ(SDL_RWtell(slice), size);

    EXPECT_EQ(SDL_RWseek(slice, 0, RW_SEEK_SET), 0);
    // The entry has 37 bytes, so objects of 4 bytes give 37 / 4 * 4 = 36 and the last byte stays
    // unread.
    EXPECT_EQ(readAll(slice, 4), entry.substr(0, size / 4 * 4));
    EXPECT_EQ(SDL_RWtell(slice), size / 4 * 4);

    char buffer[64] = {};
    EXPECT_EQ(SDL_RWseek(slice, -5, RW_SEEK_END), size - 5);
    // Five bytes remain from offset 32. Two objects of 2 bytes fit, "wxyz", and the position stops
    // at 36; the next 2-byte read gets nothing and does not move, which leaves the "!" for a
    // 1-byte read.
    EXPECT_EQ(SDL_RWread(slice, buffer, 2, 10), 2);
    EXPECT_EQ(std::string(buffer, 4), entry.substr(size - 5, 4));
    EXPECT_EQ(SDL_RWread(slice, buffer, 2, 1), 0);
    EXPECT_EQ(SDL_RWtell(slice), size - 1);
    EXPECT_EQ(SDL_RWread(slice, buffer, 1, 64), 1);
    EXPECT_EQ(buffer[0], '!');

    EXPECT_EQ(SDL_RWseek(slice, 3, RW_SEEK_SET), 3);
    EXPECT_EQ(SDL_RWseek(slice, 2, RW_SEEK_CUR), 5);
    // Targets past the end or before the start are refused, the last one because 5 - 6 is
    // negative, and a refused seek leaves the position at 5.
    EXPECT_EQ(SDL_RWseek(slice, size + 1, RW_SEEK_SET), -1);
    EXPECT_EQ(SDL_RWseek(slice, 1, RW_SEEK_END), -1);
    EXPECT_EQ(SDL_RWseek(slice, -6, RW_SEEK_CUR), -1);
    EXPECT_EQ(SDL_RWtell(slice), 5);
    EXPECT_EQ(SDL_RWread(slice, buffer, 1, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "567");
    EXPECT_EQ(SDL_RWwrite(slice, "x", 1, 1), -1);

    EXPECT_EQ(SDL_RWclose(slice), 0);
    EXPECT_EQ(openFileCount(), filesBefore);

    EXPECT_EQ(zel::rwFromFileSlice(nullptr, 3), nullptr);
    EXPECT_STRNE(SDL_GetError(), "");
}

using MusicTrackTest = MixerTest;

TEST_F(MusicTrackTest, APackedTrackPlaysOnlyItsOwnEntry)
{
    const TwoTracks tracks;
    tracks.writePackage();
    const int filesBefore = openFileCount();
    {
        MusicTrack track("music\\short.ogg");
        ASSERT_NE(track.music(), nullptr);
        // The timeout of 12 s outlasts both tracks together, about 4.2 s, so an overrun comes back
        // as a measured time.
        const int played = playedMilliseconds(track, 3 * kLongTrackMs);
        EXPECT_GE(played, 0);
        EXPECT_LT(played, kShortTrackLimitMs);
    }
    {
        // The second entry, freed while it plays.
        MusicTrack track("Music/Long.OGG");
        // The entry is found although case and slashes differ from its packed name,
        // music\long.ogg.
        ASSERT_NE(track.music(), nullptr);
        track.play(-1);
        SDL_Delay(kShortTrackLimitMs);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(openFileCount(), filesBefore);
}

TEST_F(MusicTrackTest, ALooseTrackPlaysTheWholeFile)
{
    const TwoTracks tracks;
    std::filesystem::create_directories("assets/audio/music");
    writeFile("assets/audio/music/title.ogg", tracks.shortTrack);
    const int filesBefore = openFileCount();
    {
        MusicTrack track("assets\\audio\\music\\title.ogg");
        ASSERT_NE(track.music(), nullptr);
        const int played = playedMilliseconds(track, 3 * kLongTrackMs);
        EXPECT_GE(played, 0);
        EXPECT_LT(played, kShortTrackLimitMs);
    }
    EXPECT_EQ(openFileCount(), filesBefore);
}

TEST_F(MusicTrackTest, MusicThatCannotBeLoadedIsLoggedAndPlaysNothing)
{
    const std::string ogg = oggTone(kShortTrackMs);
    struct Case {
        std::string name;
        std::string bytes;
        bool packed;
    };
    // sound.ogg holds a complete WAV tone, so a valid sound in another format is refused as music
    // too.
    const std::vector<Case> cases = {
        {"music\\cut.ogg", ogg.substr(0, 100), true},
        {"cut.ogg", ogg.substr(0, 2000), false},
        {"sound.ogg", waveTone(100), false},
        {"text.ogg", "OggS but nothing more", false},
        {"empty.ogg", "", false},
    };
    testing_support::PackageFiles packed;
    for (const Case& c : cases) {
        if (c.packed)
            packed.emplace_back(c.name, c.bytes);
        else
            writeFile(c.name, c.bytes);
    }
    // The package's next entry must not be read as part of the cut one.
    packed.emplace_back("music\\whole.ogg", ogg);
    testing_support::writePackage(packed);
    // The log keeps its file open from its first line on.
    maintLog(Error, "counting open files");
    const int filesBefore = openFileCount();

    for (const std::string& name : {cases[0].name, cases[1].name, cases[2].name, cases[3].name, cases[4].name,
                                    std::string("absent.ogg")}) {
        SCOPED_TRACE(name);
        MusicTrack track(name);
        EXPECT_EQ(track.music(), nullptr);
        track.play(-1);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        const std::string log = logText();
        // kLoadFailed ends in an opening parenthesis, which anchors the name: the line for
        // music\cut.ogg is not counted as one for cut.ogg.
        EXPECT_EQ(countOf(log, kLoadFailed + name + ") - "), 1);
        EXPECT_NE(restOfLine(log, kLoadFailed + name + ") - "), "");
    }
    // The absent file gets this line in addition to the load failure counted in the loop.
    EXPECT_EQ(countOf(logText(), "*Error: absent.ogg - file not found\n"), 1);
    EXPECT_EQ(openFileCount(), filesBefore);
}

TEST_F(MusicTrackTest, MusicCutInsideItsAudioPlaysWhatItHas)
{
    const std::string ogg = oggTone(kLongTrackMs);
    // The headers come first and are far shorter than two thirds of it.
    writeFile("cut.ogg", ogg.substr(0, ogg.size() * 2 / 3));
    MusicTrack track("cut.ogg");
    ASSERT_NE(track.music(), nullptr);
    const int played = playedMilliseconds(track, 3 * kLongTrackMs);
    EXPECT_GE(played, 0);
    EXPECT_LT(played, kLongTrackMs);
}

} // namespace
