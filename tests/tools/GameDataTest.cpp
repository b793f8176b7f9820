// Checks the game data as the build made it: the packed pak1.package, the
// picture packages beside it and the assets file inside it.

#include "DecodedImage.h"

#include "TestSupport.h"

#include "Core/Audio/Audio.h"
#include "Core/Files/IniFile.h"
#include "Core/Audio/MusicTrack.h"
#include "Core/Files/PakFile.h"
#include "Core/Files/ResourceManager.h"
#include "Core/StringTokenizer.h"
#include "UI/FontText.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kRunFolder = PIXAROON_RUN_DIR;
const std::string kGameDataPackage = kRunFolder + "/pak1.package";
const char* const kAssetsFile = "Assets_Demo.ini";
const int kGlyphCount = 94;
const int kSkinCacheBudget = 512000;
const int kFontCacheBudget = 6000000;
const Colour kSFontMarker{255, 0, 255, 255};
const char* const kTitleMusic = "assets\\audio\\music\\Title.ogg";
const double kShortestTitleMusicSeconds = 30;
const double kLongestTitleMusicSeconds = 60;

/// The game's data package, mounted once per process the way the game mounts it.
const PakFile& gameData()
{
    static PakFile* package = [] {
        ResourceManager::addPackage(kGameDataPackage);
        return new PakFile(kGameDataPackage);
    }();
    return *package;
}

IniFile& gameAssets()
{
    static IniFile* assets = [] {
        gameData();
        auto* file = new IniFile(kAssetsFile);
        file->load();
        return file;
    }();
    return *assets;
}

std::vector<std::string> assetNames()
{
    std::vector<std::string> names;
    for (const auto& [name, section] : gameAssets().sections())
        if (name != "Text")
            names.push_back(name);
    return names;
}

std::string packedBytes(const PakFile& package, const std::string& name)
{
    std::string bytes(package.size(name), '\0');
    if (!package.read(name, bytes.data()))
        return {};
    return bytes;
}

std::string value(const std::string& section, const std::string& key)
{
    return gameAssets().section(section).value(key);
}

int countGlyphs(const Image& strip, int row)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < strip.width(); ++x) {
        const bool marker = strip.pixel(x, row) == kSFontMarker;
        if (!marker && !inRun)
            ++runs;
        inRun = !marker;
    }
    return runs;
}

std::string testName(std::string name)
{
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class AssetTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AssetTest, NamedDataIsPackedAndDecodes)
{
    const std::string& asset = GetParam();
    const std::string type = value(asset, "Type");
    if (type == "Font") {
        const std::string file = value(asset, "Filename");
        ASSERT_TRUE(gameData().contains(file)) << file;
        const DecodedImage font = decodeImage(packedBytes(gameData(), file));
        ASSERT_TRUE(font.valid) << file;
        // One line of the character list per band of glyphs; the first band
        // starts with 33 to 126, and a band's marker row may end in a
        // padding glyph past its characters.
        const std::string listName = file.substr(0, file.rfind('.')) + ".chars";
        ASSERT_TRUE(gameData().contains(listName)) << listName;
        std::istringstream list(packedBytes(gameData(), listName));
        std::vector<std::string> bands;
        for (std::string line; std::getline(list, line);)
            bands.push_back(line);
        ASSERT_FALSE(bands.empty());
        ASSERT_EQ(font.height % static_cast<int>(bands.size()), 0) << file;
        std::string ascii;
        for (int c = 33; c < 33 + kGlyphCount; ++c)
            ascii += static_cast<char>(c);
        EXPECT_EQ(bands[0].substr(0, ascii.size()), ascii) << file;
        for (const char* written : {"\xc3\xa9", "\xce\xbb", "\xd0\xb6"})
            EXPECT_NE(packedBytes(gameData(), listName).find(written), std::string::npos) << written;
        for (std::size_t band = 0; band < bands.size(); ++band) {
            const int runs = countGlyphs(font.pixels, static_cast<int>(band) * font.height / static_cast<int>(bands.size()));
            const int characters = static_cast<int>(zel::characterCount(bands[band]));
            EXPECT_GE(runs, characters) << file << " band " << band;
            EXPECT_LE(runs, characters + 1) << file << " band " << band;
        }
        EXPECT_EQ(font.pixels.pixel(0, font.height - 1).a, 0) << "bottom-left pixel is not transparent";
        EXPECT_LE(font.decodedBytes, kFontCacheBudget);
    } else if (type == "Skin") {
        const int frames = std::max(1, std::atoi(value(asset, "Frames").c_str()));
        for (int frame = 1; frame <= frames; ++frame) {
            char key[16];
            std::snprintf(key, sizeof key, "Frame%02d", frame);
            const std::string file = value(asset, key);
            ASSERT_TRUE(gameData().contains(file)) << key << " = " << file;
            const DecodedImage image = decodeImage(packedBytes(gameData(), file));
            ASSERT_TRUE(image.valid) << file;
            EXPECT_LE(image.decodedBytes, kSkinCacheBudget) << file << " alone would overflow the skin cache";
            const std::string hotSpot = value(asset, "HotSpot");
            if (!hotSpot.empty()) {
                StringTokenizer numbers(hotSpot, ", ");
                ASSERT_EQ(numbers.countTokens(), 2u) << hotSpot;
                const int x = std::atoi(numbers.nextToken().c_str()), y = std::atoi(numbers.nextToken().c_str());
                ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << hotSpot;
                EXPECT_GT(image.pixels.pixel(x, y).a, 128) << "the hot spot is not on the cursor";
            }
        }
    } else if (type == "SoundEffect") {
        const std::string file = value(asset, "Filename");
        ASSERT_TRUE(gameData().contains(file)) << file;
        EXPECT_EQ(value(asset, "Group"), "FX");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) == 0) {
            const std::string bytes = packedBytes(gameData(), file);
            SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
            EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
            if (chunk)
                Mix_FreeChunk(chunk);
            Mix_CloseAudio();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (type == "Text") {
        EXPECT_FALSE(value(asset, "Text").empty());
    } else {
        ADD_FAILURE() << asset << " has the unknown type \"" << type << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(AssetsFile, AssetTest, ::testing::ValuesIn(assetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testName(info.param); });

TEST(GameData, AssetsTheCodeAsksForAreDefined)
{
    const struct {
        const char* name;
        const char* type;
    } wanted[] = {{"fnt_Expo", "Font"},
                  {"mouse_Default", "Skin"},
                  {"snd_Button", "SoundEffect"},
                  {"snd_NotHere", "SoundEffect"},
                  {"snd_OnPuzzle", "SoundEffect"},
                  {"snd_Swap", "SoundEffect"},
                  {"skn_dlg_PlayScreen_Puzzle", "Skin"},
                  {"skn_dlg_PlayScreen_Swapper", "Skin"},
                  {"skn_dlg_Rules_Place", "Skin"},
                  {"skn_dlg_Rules_Swap", "Skin"},
                  {"skn_fx_YouDidIt", "Skin"}};
    for (const auto& asset : wanted)
        EXPECT_EQ(value(asset.name, "Type"), asset.type) << asset.name;
    EXPECT_FALSE(value("mouse_Default", "HotSpot").empty());
    EXPECT_FALSE(gameAssets().section("Text").values().empty());
}

TEST(GameData, FixedImagesArePackedAtTheirSizes)
{
    const struct {
        const char* name;
        int width, height;
    } images[] = {{"Splash.jpg", 640, 480},
                  {"images\\placeholder.png", 100, 75},
                  {"images\\Icon.png", 48, 48},
                  {"images\\broken.png", 100, 75},
                  {"images\\UI\\ScrollUp.png", 10, 10},
                  {"images\\UI\\ScrollDown.png", 10, 10},
                  {"images\\UI\\ScrollSlider.png", 10, 10}};
    for (const auto& image : images) {
        ASSERT_TRUE(gameData().contains(image.name)) << image.name;
        const DecodedImage decoded = decodeImage(packedBytes(gameData(), image.name));
        ASSERT_TRUE(decoded.valid) << image.name;
        EXPECT_EQ(decoded.width, image.width) << image.name;
        EXPECT_EQ(decoded.height, image.height) << image.name;
    }
}

TEST(GameData, AllFontsFitTheFontCacheTogether)
{
    int total = 0;
    for (const std::string& asset : assetNames())
        if (value(asset, "Type") == "Font")
            total += decodeImage(packedBytes(gameData(), value(asset, "Filename"))).decodedBytes;
    EXPECT_GT(total, 0);
    EXPECT_LE(total, kFontCacheBudget);
}

TEST(GameData, PackedAssetsFileIsTheSourceFile)
{
    EXPECT_EQ(packedBytes(gameData(), kAssetsFile),
              testing_support::readFile(testing_support::sourcePath("data/content/Assets_Demo.ini")));
}

TEST(GameData, GeneratorWritesTheSameFilesAgain)
{
    ASSERT_EQ(testing_support::runCommand(std::string("'") + PIXAROON_DATAGEN_TOOL + "' again", "datagen.out"), 0)
        << testing_support::readFile("datagen.out");
    const fs::path built = PIXAROON_GENERATED_DIR;
    int compared = 0;
    for (const char* folder : {"content", "packages", "icons"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path("again") / folder)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path relative = fs::relative(entry.path(), "again");
            EXPECT_EQ(testing_support::readFile(entry.path().string()), testing_support::readFile((built / relative).string()))
                << relative;
            ++compared;
        }
    EXPECT_GT(compared, 50);
}

TEST(GameData, GeneratorWithoutItsFontsFails)
{
    const std::string command = std::string("'") + PIXAROON_DATAGEN_TOOL + "' --fonts no-fonts-here out";
    EXPECT_EQ(testing_support::runCommand(command, "datagen.out"), 1);
    EXPECT_NE(testing_support::readFile("datagen.out").find("no-fonts-here"), std::string::npos);
}

/// An Ogg Vorbis stream in memory, read through libvorbisfile's callbacks.
struct MemoryStream {
    const std::string& bytes;
    std::size_t at = 0;

    static std::size_t read(void* out, std::size_t size, std::size_t count, void* source)
    {
        auto& stream = *static_cast<MemoryStream*>(source);
        const std::size_t bytes = std::min(size * count, stream.bytes.size() - stream.at);
        std::copy_n(stream.bytes.data() + stream.at, bytes, static_cast<char*>(out));
        stream.at += bytes;
        return size ? bytes / size : 0;
    }
    static int seek(void* source, ogg_int64_t offset, int whence)
    {
        auto& stream = *static_cast<MemoryStream*>(source);
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream.at : stream.bytes.size();
        if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(stream.bytes.size()))
            return -1;
        stream.at = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }
};

struct DecodedMusic {
    bool valid = false;
    int channels = 0;
    long sampleRate = 0;
    long frames = 0;
    int peak = 0;
};

/// Decodes the whole stream, counting its frames and finding its loudest sample.
DecodedMusic decodeOggVorbis(const std::string& bytes)
{
    DecodedMusic out;
    MemoryStream stream{bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{MemoryStream::read, MemoryStream::seek, nullptr, MemoryStream::tell};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return out;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.sampleRate = info->rate;
    const ogg_int64_t declaredFrames = ov_pcm_total(&file, -1);
    std::vector<char> buffer(8192);
    int section = 0;
    long bytesRead = 0;
    while ((bytesRead = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section)) > 0) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
        for (long i = 0; i < bytesRead / 2; ++i)
            out.peak = std::max(out.peak, std::abs(static_cast<int>(samples[i])));
        out.frames += bytesRead / 2 / out.channels;
    }
    out.valid = bytesRead == 0 && out.frames == declaredFrames;
    ov_clear(&file);
    return out;
}

TEST(GameData, TitleMusicIsPackedAndLastsAsIntended)
{
    ASSERT_TRUE(gameData().contains(kTitleMusic));
    const DecodedMusic music = decodeOggVorbis(packedBytes(gameData(), kTitleMusic));
    ASSERT_TRUE(music.valid);
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.sampleRate, 22050);
    const double seconds = static_cast<double>(music.frames) / music.sampleRate;
    EXPECT_GE(seconds, kShortestTitleMusicSeconds);
    EXPECT_LE(seconds, kLongestTitleMusicSeconds);
    // Soft enough to sit under the sound effects, never clipped, not silent.
    EXPECT_GT(music.peak, 32767 * 0.3);
    EXPECT_LT(music.peak, 32767 * 0.7);
}

TEST(GameData, TitleMusicPlaysAsAMusicTrack)
{
    gameData();
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "the dummy audio driver does not start: " << SDL_GetError();
    if (!openAudio(22050, AUDIO_S16LSB, 2, 2048)) {
        SDL_Quit();
        GTEST_SKIP() << "the dummy audio driver cannot open the mixer: " << SDL_GetError();
    }
    {
        MusicTrack track(kTitleMusic);
        ASSERT_NE(track.music(), nullptr) << testing_support::logText();
        track.play(-1);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        SDL_Delay(300);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(testing_support::logText().find("Failed to load Music"), std::string::npos);
    Mix_CloseAudio();
    SDL_Quit();
}

/// The first samples of an Ogg Vorbis stream as 16-bit little-endian
/// values, decoded by libvorbisfile alone.
std::vector<std::int16_t> decodedSamples(const std::string& bytes, std::size_t count)
{
    std::vector<std::int16_t> samples;
    MemoryStream stream{bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{MemoryStream::read, MemoryStream::seek, nullptr, MemoryStream::tell};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return samples;
    std::vector<char> buffer(8192);
    int section = 0;
    long bytesRead = 0;
    while (samples.size() < count &&
           (bytesRead = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section)) > 0) {
        const auto* decoded = reinterpret_cast<const std::int16_t*>(buffer.data());
        samples.insert(samples.end(), decoded, decoded + bytesRead / 2);
    }
    ov_clear(&file);
    if (samples.size() > count)
        samples.resize(count);
    return samples;
}

/// What the mixer sends to the audio device, collected on its audio thread.
struct MixedOutput {
    std::vector<std::int16_t> samples;

    static void collect(void* self, Uint8* stream, int length)
    {
        auto& output = static_cast<MixedOutput*>(self)->samples;
        const auto* mixed = reinterpret_cast<const std::int16_t*>(stream);
        output.insert(output.end(), mixed, mixed + length / 2);
    }
    std::size_t size() const
    {
        SDL_LockAudio();
        const std::size_t count = samples.size();
        SDL_UnlockAudio();
        return count;
    }
};

int openFileCount()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

std::size_t firstSound(const std::vector<std::int16_t>& samples)
{
    return static_cast<std::size_t>(
        std::find_if(samples.begin(), samples.end(), [](std::int16_t sample) { return sample != 0; }) -
        samples.begin());
}

// The track is decoded once when it loads: while it plays, no file of it is
// open, and the device receives exactly the samples of the Ogg stream; the
// fade-out that stops it still works.
TEST(GameData, TitleMusicPlaysItsDecodedSamplesFromMemory)
{
    const std::size_t kComparedSamples = 22050 * 2; // one second of stereo
    const std::vector<std::int16_t> reference =
        decodedSamples(packedBytes(gameData(), kTitleMusic), 4 * kComparedSamples);
    ASSERT_GT(reference.size(), firstSound(reference) + kComparedSamples);
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "the dummy audio driver does not start: " << SDL_GetError();
    if (!openAudio(22050, AUDIO_S16LSB, 2, 2048)) {
        SDL_Quit();
        GTEST_SKIP() << "the dummy audio driver cannot open the mixer: " << SDL_GetError();
    }
    const int filesBefore = openFileCount();
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    MixedOutput output;
    {
        MusicTrack track(kTitleMusic);
        ASSERT_NE(track.music(), nullptr) << testing_support::logText();
        EXPECT_EQ(openFileCount(), filesBefore);
        Mix_SetPostMix(MixedOutput::collect, &output);
        track.play(-1);
        const Uint32 start = SDL_GetTicks();
        while (output.size() < 3 * kComparedSamples && SDL_GetTicks() - start < 10000)
            SDL_Delay(10);
        EXPECT_EQ(openFileCount(), filesBefore);

        const Uint32 fadeStart = SDL_GetTicks();
        Mix_FadeOutMusic(250);
        EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
        while (Mix_PlayingMusic() && SDL_GetTicks() - fadeStart < 2000)
            SDL_Delay(5);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_GE(SDL_GetTicks() - fadeStart, 200u);
        Mix_SetPostMix(nullptr, nullptr);
    }
    ASSERT_GE(output.samples.size(), 3 * kComparedSamples);
    const std::size_t heard = firstSound(output.samples);
    const std::size_t decoded = firstSound(reference);
    ASSERT_LE(heard + kComparedSamples, output.samples.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kComparedSamples; ++i)
        differing += output.samples[heard + i] != reference[decoded + i];
    EXPECT_EQ(differing, 0u);
    Mix_CloseAudio();
    SDL_Quit();
}

std::vector<std::string> picturePackages()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kRunFolder))
        if (entry.path().extension() == ".picpak")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GameData, AtLeastTwoPicturePackagesLieBesideTheGame)
{
    EXPECT_GE(picturePackages().size(), 2u);
}

class PicturePackageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PicturePackageTest, ManifestListsDistinctPuzzlePictures)
{
    const std::string& name = GetParam();
    const std::string path = kRunFolder + "/" + name + ".picpak";
    ResourceManager::addPackage(path);
    const PakFile package(path);
    IniFile manifest(name + "\\manifest.ini");
    manifest.load();
    StringTokenizer files(manifest.section("Package").value("Files"), " ,\r\n\t");
    const std::vector<std::string>& pictures = files.tokens();
    ASSERT_GE(pictures.size(), 8u);

    std::vector<Image> decoded;
    for (const std::string& picture : pictures) {
        EXPECT_EQ(picture.rfind(name + "\\", 0), 0u) << picture << " lies outside the package's folder";
        ASSERT_TRUE(package.contains(picture)) << picture;
        char* bytes = nullptr;
        const int size = ResourceManager::read(picture, bytes);
        ASSERT_GT(size, 0) << picture;
        const DecodedImage image = decodeImage(std::string(bytes, static_cast<std::size_t>(size)));
        std::free(bytes);
        ASSERT_TRUE(image.valid) << picture;
        ASSERT_EQ(image.width, 400) << picture;
        ASSERT_EQ(image.height, 300) << picture;

        // A pixel of the game's transparent colour would be a hole in the puzzle.
        int keyed = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const Colour c = image.pixels.pixel(x, y);
                keyed += c.r == 240 && c.g == 0 && c.b == 240;
            }
        EXPECT_EQ(keyed, 0) << picture;

        // Place mode deals 48 squares of 50 × 50; two that look alike could
        // be swapped without the player seeing it, and the puzzle would never
        // count as solved.
        double closest = 1e9;
        for (int a = 0; a < 48; ++a)
            for (int b = a + 1; b < 48; ++b)
                closest = std::min(closest, meanDifference(image.pixels, a % 8 * 50, a / 8 * 50, image.pixels,
                                                           b % 8 * 50, b / 8 * 50, 50, 50));
        EXPECT_GE(closest, 4.0) << picture << " has two squares that look alike";
        decoded.push_back(image.pixels);
    }
    for (std::size_t a = 0; a < decoded.size(); ++a)
        for (std::size_t b = a + 1; b < decoded.size(); ++b)
            EXPECT_GE(meanDifference(decoded[a], 0, 0, decoded[b], 0, 0, 400, 300), 15.0)
                << pictures[a] << " and " << pictures[b] << " look alike";
}

INSTANTIATE_TEST_SUITE_P(Packages, PicturePackageTest, ::testing::ValuesIn(picturePackages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testName(info.param); });

} // namespace
