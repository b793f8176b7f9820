// Checks the game data as the build made it: the packed pak1.package, the
// picture packages beside it and the assets file inside it.

#include "DecodedImage.h"

#include "TestSupport.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/Files/IniFile.h"
#include "Core/Audio/MusicTrack.h"
#include "Core/Files/PakFile.h"
#include "Core/Files/ResourceManager.h"
#include "Core/StringTokenizer.h"
#include "Graphics/SDLDisplay.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SharedSkinHandle.h"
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

// Defined before kGameDataPackage, which is built from it: globals of one source file are
// initialised from top to bottom.
const std::string kRunFolder = PIXAROON_RUN_DIR;
const std::string kGameDataPackage = kRunFolder + "/pak1.package";
const char* const kAssetsFile = "Assets_Demo.ini";
// The characters 33 to 126, both ends included: 126 - 33 + 1 = 94.
const int kGlyphCount = 94;
// Budgets are in bytes and are compared with decodedBytes, not with the size of the packed file. A
// 640 x 480 image fits this one at 8 bits per pixel (307200 bytes) but not at 24 (921600 bytes).
const int kSkinCacheBudget = 512000;
const int kFontCacheBudget = 6000000;
const Colour kSFontMarker{255, 0, 255, 255};
const char* const kTitleMusic = "assets\\audio\\music\\Title.ogg";
const double kShortestTitleMusicSeconds = 30;
const double kLongestTitleMusicSeconds = 60;

/// The game's data package, mounted once per process the way the game mounts it.
const PakFile& gameData()
{
    // The static initialiser runs on the first call only, so the package is added once however
    // many tests ask for it. The object is never deleted, which keeps the returned reference valid
    // until the process ends.
    static PakFile* package = [] {
        ResourceManager::addPackage(kGameDataPackage);
        return new PakFile(kGameDataPackage);
    }();
    return *package;
}

IniFile& gameAssets()
{
    // The data package has to be mounted before load, because the assets file is named without a
    // folder and lives inside the package. Like the package, the parsed file is shared by the
    // tests and kept until the process ends.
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
    // The section called Text is left out since it holds strings rather than one asset with a
    // Type. AssetsTheCodeAsksForAreDefined looks at it separately.
    for (const auto& [name, section] : gameAssets().sections())
        if (name != "Text")
            names.push_back(name);
    return names;
}

std::string packedBytes(const PakFile& package, const std::string& name)
{
    // The string gets its full length first because read fills the buffer in place. A failed read
    // gives an empty string, which decodeImage then reports as not valid, so callers need no error
    // path of their own.
    std::string bytes(package.size(name), '\0');
    if (!package.read(name, bytes.data()))
        return {};
    return bytes;
}

std::string value(const std::string& section, const std::string& key)
{
    return gameAssets().section(section).value(key);
}

// Counts the stretches of non-marker pixels along one row. With M for marker and g for glyph, the
// row M g g M M g M gives 2. A run is counted where it starts, so one that reaches the right edge
// still counts, and neighbouring markers do not add empty glyphs.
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
    // GoogleTest accepts letters, digits and underscores in parameter names, so other characters
    // become underscores. Names that differ only in such characters would end up the same, which
    // GoogleTest rejects as a duplicate. The cast is needed because isalnum is undefined for
    // negative char values.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The parameter is the name of one section of the assets file, so each asset passes or fails as a
// test of its own.
class AssetTest : public ::testing::TestWithParam<std::string> {};

// The section's Type picks the checks. An ASSERT leaves the test for this asset where later lines
// depend on the result, such as a decoded image; an EXPECT lets the remaining checks run.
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
        // The bands share the height equally, so a remainder would shift the marker rows computed
        // below. The list was found not to be empty just before, which keeps this division from
        // having a zero divisor.
        ASSERT_EQ(font.height % static_cast<int>(bands.size()), 0) << file;
        std::string ascii;
        for (int c = 33; c < 33 + kGlyphCount; ++c)
            ascii += static_cast<char>(c);
        // Only the start of the first line is compared, so that band may go on with further
        // characters after the 94.
        EXPECT_EQ(bands[0].substr(0, ascii.size()), ascii) << file;
        // Each string is one character in two UTF-8 bytes. It may stand in any band, so the whole
        // list is searched.
        for (const char* written : {"\xc3\xa9", "\xce\xbb", "\xd0\xb6"})
            EXPECT_NE(packedBytes(gameData(), listName).find(written), std::string::npos) << written;
        for (std::size_t band = 0; band < bands.size(); ++band) {
            // The marker row is the top row of its band. A strip 90 pixels high with 3 bands is
            // read at rows 0, 30 and 60. Multiplying before dividing is exact here because the
            // height was checked to be a multiple of the band count.
            const int runs = countGlyphs(font.pixels, static_cast<int>(band) * font.height / static_cast<int>(bands.size()));
            // Runs are compared with characters, not with the length of the line, as a UTF-8
            // character may take several bytes.
            const int characters = static_cast<int>(zel::characterCount(bands[band]));
            EXPECT_GE(runs, characters) << file << " band " << band;
            EXPECT_LE(runs, characters + 1) << file << " band " << band;
        }
        EXPECT_EQ(font.pixels.pixel(0, font.height - 1).a, 0) << "bottom-left pixel is not transparent";
        EXPECT_LE(font.decodedBytes, kFontCacheBudget);
    } else if (type == "Skin") {
        // A Frames value that is empty or not a number becomes 0 in atoi and is raised to 1, so a
        // still skin is checked through Frame01 alone. A value of 3 checks Frame01 to Frame03.
        const int frames = std::max(1, std::atoi(value(asset, "Frames").c_str()));
        for (int frame = 1; frame <= frames; ++frame) {
            // Sixteen bytes hold the longest key a positive int can give: 5 letters, 10 digits and
            // the closing zero.
            char key[16];
            std::snprintf(key, sizeof key, "Frame%02d", frame);
            const std::string file = value(asset, key);
            ASSERT_TRUE(gameData().contains(file)) << key << " = " << file;
            const DecodedImage image = decodeImage(packedBytes(gameData(), file));
            ASSERT_TRUE(image.valid) << file;
            // The limit is applied to each frame by itself; the frames of an animation are not
            // added up.
            EXPECT_LE(image.decodedBytes, kSkinCacheBudget) << file << " alone would overflow the skin cache";
            const std::string hotSpot = value(asset, "HotSpot");
            // A hot spot is optional, but once given it has to suit each frame, since the pointer
            // position stays put while the picture changes.
            if (!hotSpot.empty()) {
                StringTokenizer numbers(hotSpot, ", ");
                ASSERT_EQ(numbers.countTokens(), 2u) << hotSpot;
                // The two declarators are evaluated in order, so x takes the first token and y the
                // second. Both calls in one argument list would have no such fixed order.
                const int x = std::atoi(numbers.nextToken().c_str()), y = std::atoi(numbers.nextToken().c_str());
                // An ASSERT, because the next line reads the pixel at this position and must stay
                // inside the image.
                ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << hotSpot;
                EXPECT_GT(image.pixels.pixel(x, y).a, 128) << "the hot spot is not on the cursor";
            }
        }
    } else if (type == "SoundEffect") {
        const std::string file = value(asset, "Filename");
        ASSERT_TRUE(gameData().contains(file)) << file;
        EXPECT_EQ(value(asset, "Group"), "FX");
        // SDL_mixer converts a sound to the format of the open device while loading it, so the
        // mixer has to be open first. On a machine where audio does not start, the checks for this
        // asset end with presence and group.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) == 0) {
            // The stream reads straight from this string without copying it, so the string has to
            // live until the stream is closed.
            const std::string bytes = packedBytes(gameData(), file);
            SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            // The 0 leaves the stream with the caller, which is why it is closed here whether or
            // not loading worked.
            Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
            EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
            // The chunk is freed while the mixer that loaded it is still open.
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

// The list is computed when GoogleTest registers the tests, before any of them runs, so a new
// section in the assets file gets its test without a change here.
INSTANTIATE_TEST_SUITE_P(AssetsFile, AssetTest, ::testing::ValuesIn(assetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testName(info.param); });

// Ties names and types together in both directions of change: renaming an asset in the data file,
// or giving it another type, fails here instead of when a screen asks for it. A new name used by
// the code has to be added to the table by hand.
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
    // The value is a std::string, so the comparison with the table entry goes by content and not
    // by pointer.
    for (const auto& asset : wanted)
        EXPECT_EQ(value(asset.name, "Type"), asset.type) << asset.name;
    EXPECT_FALSE(value("mouse_Default", "HotSpot").empty());
    EXPECT_FALSE(gameAssets().section("Text").values().empty());
}

// These images are named by path instead of through an asset section, so AssetTest does not reach
// them by these names. A missing or undecodable file ends the test, while a wrong width still lets
// the height and the images after it be reported.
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

/// The image files every skin asset of the assets file names, each once.
std::vector<std::string> skinImages()
{
    std::vector<std::string> files;
    for (const std::string& asset : assetNames()) {
        if (value(asset, "Type") != "Skin")
            continue;
        // Frames is read as in AssetTest, so both walk the same keys.
        const int frames = std::max(1, std::atoi(value(asset, "Frames").c_str()));
        for (int frame = 1; frame <= frames; ++frame) {
            char key[16];
            std::snprintf(key, sizeof key, "Frame%02d", frame);
            const std::string file = value(asset, key);
            // Empty entries are passed over here because AssetTest is the one to report them. The
            // search keeps the files in the order they are first met, and an image shared by
            // several skins is decoded and compared a single time.
            if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
    }
    return files;
}

/// The colour of a pixel as it shows over black: alpha folded into the channels.
Colour premultiplied(Colour c)
{
    // The product is formed as an int, since it can reach 255 * 255 = 65025, and is rounded down
    // on division. A channel of 200 at alpha 128 becomes 25600 / 255 = 100.
    auto channel = [&](int v) { return static_cast<std::uint8_t>(v * c.a / 255); };
    return Colour{channel(c.r), channel(c.g), channel(c.b), 255};
}

/// The average of each factor x factor block.
Image shrunk(const Image& image, int factor)
{
    // Rows and columns that do not fill a whole block are dropped. A 1600 x 1200 image shrunk by 4
    // gives 400 x 300.
    Image out(image.width() / factor, image.height() / factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    // Alpha is applied before averaging, so the colour stored in fully transparent
                    // pixels has no weight. One opaque white pixel and three transparent ones in a
                    // 2 x 2 block give 255 / 4 = 63, whatever colours the three hold.
                    const Colour c = premultiplied(image.pixel(x * factor + dx, y * factor + dy));
                    r += c.r, g += c.g, b += c.b;
                }
            const int n = factor * factor;
            out.setPixel(x, y, Colour{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                                      static_cast<std::uint8_t>(b / n), 255});
        }
    return out;
}

// Gives a factor-1 image the same treatment that shrunk gives a larger one. meanDifference ignores
// alpha, so without this step the hidden colour of transparent pixels would count as a difference.
Image premultipliedImage(const Image& image)
{
    Image out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y, premultiplied(image.pixel(x, y)));
    return out;
}

/// Whether some factor x factor block holds more than one colour: an image
/// drawn at the larger size has such blocks along every edge, a copy of the
/// factor-1 image with its pixels repeated has none.
bool hasDetailWithinBlocks(const Image& image, int factor)
{
    // Only whole blocks are visited, which keeps the reads inside the image. Each pixel is
    // compared with the top-left one of its block, and the first mismatch settles the answer. With
    // factor 1 a pixel meets only itself, so the result is false.
    for (int y = 0; y + factor <= image.height(); y += factor)
        for (int x = 0; x + factor <= image.width(); x += factor)
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    if (image.pixel(x + dx, y + dy) != image.pixel(x, y))
                        return true;
    return false;
}

// Two opposite checks work together here: the detail check rejects a variant made by repeating
// pixels, and the comparison after shrinking rejects one that shows different art.
TEST(GameData, EverySkinImageIsPackedAtEveryScaleFactorDrawnAtThatSize)
{
    std::vector<std::string> files = skinImages();
    // Guards against a list that came out short or empty, with which the loop below would pass
    // after checking little or nothing.
    ASSERT_GT(files.size(), 40u);
    // The scroll bar images are added by path, so they are held to the same rules without
    // depending on a skin section naming them.
    for (const char* fixed : {"images\\UI\\ScrollUp.png", "images\\UI\\ScrollDown.png", "images\\UI\\ScrollSlider.png"})
        files.push_back(fixed);
    for (const std::string& file : files) {
        const DecodedImage base = decodeImage(packedBytes(gameData(), file));
        ASSERT_TRUE(base.valid) << file;
        const Image baseColours = premultipliedImage(base.pixels);
        // Starts at 2 because the file itself serves as factor 1; its own name carries no variant.
        for (int factor = 2; factor <= zel::kLargestScaleVariant; ++factor) {
            const std::string variant = zel::scaleVariantName(file, factor);
            ASSERT_TRUE(gameData().contains(variant)) << variant;
            const DecodedImage image = decodeImage(packedBytes(gameData(), variant));
            ASSERT_TRUE(image.valid) << variant;
            EXPECT_EQ(image.width, base.width * factor) << variant;
            EXPECT_EQ(image.height, base.height * factor) << variant;
            // Equal depth keeps the memory cost predictable: at factor 4 an image has 16 times the
            // pixels, and a greater depth would multiply that again.
            EXPECT_EQ(image.bitsPerPixel, base.bitsPerPixel) << variant;
            EXPECT_TRUE(hasDetailWithinBlocks(image.pixels, factor)) << variant << " is a blown-up copy";
            // The same art: shrunk back, it is close to the factor-1 image.
            // Text is set with faces opened at each size, whose lines are not
            // exact multiples in height, so a page of text drifts a little.
            EXPECT_LT(meanDifference(shrunk(image.pixels, factor), 0, 0, baseColours, 0, 0, base.width, base.height),
                      24.0)
                << variant;
        }
        // Pins the upper end of the range. If the packages gain a larger factor,
        // kLargestScaleVariant has to grow with them.
        EXPECT_FALSE(gameData().contains(zel::scaleVariantName(file, zel::kLargestScaleVariant + 1))) << file;
    }
}

/// An SDL display whose scale a test sets, as a window of another size has.
class ScaledDisplay : public SDLDisplay {
public:
    // scaleValue can be changed after construction, which lets one display, with the textures made
    // for it, go through several scales.
    explicit ScaledDisplay(double scale) : SDLDisplay(640, 480, 32, 0), scaleValue(scale) {}
    double scale() const override { return scaleValue; }
    double scaleValue;
};

TEST(GameData, EverySkinOfTheGameDrawsFromItsVariantAtTheWindowsScale)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // Mounts the package before the asset manager is asked for skins. The enclosing block
        // makes the manager and the display go away before the video subsystem is shut down below.
        gameData();
        // Declared ahead of the manager, which is given its address: locals are destroyed in
        // reverse order, so the display outlives the manager.
        ScaledDisplay display(1.0);
        AssetManager assets(gameAssets(), &display);
        int skins = 0;
        for (const std::string& asset : assetNames()) {
            if (value(asset, "Type") != "Skin")
                continue;
            ++skins;
            const DecodedImage own = decodeImage(packedBytes(gameData(), value(asset, "Frame01")));
            ASSERT_TRUE(own.valid) << asset;
            // The handle is fetched once and kept while the scale changes. The test thereby shows
            // that currentTexture goes by the scale at the moment of the call and not by the one
            // in force at getSkin.
            SharedSkinHandle skin = assets.getSkin(asset);
            // The 2.5 covers a window whose scale lies between two whole factors;
            // scaleVariantFactor says which variant is expected for it.
            for (double scale : {1.0, 2.0, 2.5, 4.0}) {
                display.scaleValue = scale;
                const int texture = skin.currentTexture();
                ASSERT_NE(texture, 0) << asset << " at " << scale;
                EXPECT_EQ(display.textureDensity(texture), zel::scaleVariantFactor(scale)) << asset << " at " << scale;
                // The reported size stays that of the factor-1 file even when a denser variant is
                // in use. A 10 x 10 image drawn from its 40 x 40 variant still reports 10 x 10, so
                // layout does not move with the scale.
                EXPECT_EQ(display.textureSize(texture).width, own.width) << asset << " at " << scale;
                EXPECT_EQ(display.textureSize(texture).height, own.height) << asset << " at " << scale;
            }
        }
        EXPECT_GT(skins, 40);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/// FNV-1a of bytes, 64 bits.
std::uint64_t fingerprintOf(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    // Each byte is mixed in before the multiplication, as the 1a form requires, and the unsigned
    // product wraps to 64 bits by design. Reading the bytes as unsigned char matters: a signed
    // value above 127 would be sign-extended and change the upper bits too.
    for (unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The fingerprint covers the packed file, not its decoded pixels, so the same picture encoded
// differently fails as well. A deliberate change to one of these images needs a new value in the
// table.
TEST(GameData, FactorOneImagesKeepTheBytesTheyHadBeforeTheScaleVariants)
{
    // Fingerprints of the files as the generator wrote them before it drew
    // anything at other factors; the looks of the game at 640 x 480 rest on
    // them.
    const struct {
        const char* name;
        std::uint64_t fingerprint;
    } files[] = {
    {"images\\Icon.png", 0xc49d955bc2517820ull},
    {"images\\UI\\ArrowLeftHover.png", 0x54bdc155e465a8e1ull},
    {"images\\UI\\ArrowLeftNormal.png", 0xd1e7b25f0ee1ae00ull},
    {"images\\UI\\ArrowLeftPressed.png", 0x5f280047dc46b74eull},
    {"images\\UI\\ArrowRightHover.png", 0x7cdc6fb9ff49821cull},
    {"images\\UI\\ArrowRightNormal.png", 0x81f5217976100a10ull},
    {"images\\UI\\ArrowRightPressed.png", 0x7440812bf38c6ec0ull},
    {"images\\UI\\ButtonDisabled.png", 0x4dccc25d9382a1daull},
    {"images\\UI\\ButtonFocus.png", 0xf8505da7ffc63568ull},
    {"images\\UI\\ButtonHover.png", 0x36ff78354c6d1f61ull},
    {"images\\UI\\ButtonNormal.png", 0x2a81d2c98752d653ull},
    {"images\\UI\\ButtonPressed.png", 0xfabad32f9e11eb90ull},
    {"images\\UI\\CheckDisabled.png", 0xdbe1a3294f41e2fdull},
    {"images\\UI\\CheckDisabledOn.png", 0x65cb0015916cd944ull},
    {"images\\UI\\CheckOff.png", 0x07c0aa02c7560eb3ull},
    {"images\\UI\\CheckOn.png", 0xc356ac53d5500542ull},
    {"images\\UI\\CycleHover.png", 0x11a32fd0da94e3a7ull},
    {"images\\UI\\CycleNormal.png", 0x7e516e8e6eebfd0aull},
    {"images\\UI\\CyclePressed.png", 0xb9086e906ab54cc5ull},
    {"images\\UI\\ListHighlight.png", 0x25a332cd1b2880d7ull},
    {"images\\UI\\MinusHover.png", 0x5306ddfb217afa5cull},
    {"images\\UI\\MinusNormal.png", 0x065a875f33821f3cull},
    {"images\\UI\\MinusPressed.png", 0x54db038e71e54a1full},
    {"images\\UI\\PlusHover.png", 0x16dd2aed0b33d496ull},
    {"images\\UI\\PlusNormal.png", 0xed229476559c9f1dull},
    {"images\\UI\\PlusPressed.png", 0x1b4c82dccf1860e0ull},
    {"images\\UI\\RadioDisabled.png", 0xef3c0381cf917c9dull},
    {"images\\UI\\RadioDisabledOn.png", 0x8ad0ecbb56814cb4ull},
    {"images\\UI\\RadioOff.png", 0xf95b5cb3613babb0ull},
    {"images\\UI\\RadioOn.png", 0xf91622b5df9eef28ull},
    {"images\\UI\\ScrollDown.png", 0x741411aab1df3a4bull},
    {"images\\UI\\ScrollSlider.png", 0xeef59d8c3bd869abull},
    {"images\\UI\\ScrollUp.png", 0x4595226e7fd6d40full},
    {"images\\UI\\SliderKnob.png", 0x9eb09d5a3f9f9c1full},
    {"images\\UI\\SliderTrack.png", 0x846444b062b7fc08ull},
    {"images\\UI\\SmallButtonDisabled.png", 0x7a8dcd325c5ecb80ull},
    {"images\\UI\\SmallButtonFocus.png", 0x5e63fc44f5139081ull},
    {"images\\UI\\SmallButtonHover.png", 0x3e1fb26d7a82ef0full},
    {"images\\UI\\SmallButtonNormal.png", 0xc500a255fbce61adull},
    {"images\\UI\\SmallButtonPressed.png", 0x787b9705e5e681e9ull},
    {"images\\UI\\WideButtonDisabled.png", 0x276939193495366eull},
    {"images\\UI\\WideButtonFocus.png", 0x2992fab4c4d67922ull},
    {"images\\UI\\WideButtonHover.png", 0x25c56a6a2907ed38ull},
    {"images\\UI\\WideButtonNormal.png", 0xc4a95d28624af431ull},
    {"images\\UI\\WideButtonPressed.png", 0x18532d53f1ea381aull},
    {"images\\backgrounds\\AreYouSure.png", 0xf29eb8051d31be38ull},
    {"images\\backgrounds\\CannotOpen.png", 0x1c3725b887d2091dull},
    {"images\\backgrounds\\Credits.png", 0xd9b7e7c0856bf227ull},
    {"images\\backgrounds\\Finished.png", 0xec59970fc5811244ull},
    {"images\\backgrounds\\LeaveGame.png", 0x653fd4ddab4f1f6aull},
    {"images\\backgrounds\\MainMenu.png", 0x118a9111e2c9f1a1ull},
    {"images\\backgrounds\\Options.png", 0x9f459fed160e04ceull},
    {"images\\backgrounds\\PlayPlace.png", 0x6ddd8fc547b9a463ull},
    {"images\\backgrounds\\PlaySwap.png", 0xa362f9f6d25e4dfbull},
    {"images\\backgrounds\\Preview.png", 0xe3271f69c5bea4f6ull},
    {"images\\backgrounds\\RulesPlace.png", 0xf61fc758eecfa327ull},
    {"images\\backgrounds\\RulesSwap.png", 0x21a64acb9908454dull},
    {"images\\broken.png", 0x1867752ea4ad8b8bull},
    {"images\\cursors\\Arrow.png", 0x72b4a03ba7244d02ull},
    {"images\\cursors\\Hand.png", 0x938f02e402f50328ull},
    {"images\\fx\\YouDidIt.png", 0x56af2de4df41c0f4ull},
    {"images\\placeholder.png", 0x5d5131e2222d613dull},
    };
    for (const auto& file : files) {
        ASSERT_TRUE(gameData().contains(file.name)) << file.name;
        EXPECT_EQ(fingerprintOf(packedBytes(gameData(), file.name)), file.fingerprint) << file.name;
    }
}

// The fonts are added up because they share one budget; AssetTest holds each font to the same
// limit alone. A font that fails to decode adds 0 here and is reported there, and the check for a
// total above 0 catches a run that found no font at all.
TEST(GameData, AllFontsFitTheFontCacheTogether)
{
    int total = 0;
    for (const std::string& asset : assetNames())
        if (value(asset, "Type") == "Font")
            total += decodeImage(packedBytes(gameData(), value(asset, "Filename"))).decodedBytes;
    EXPECT_GT(total, 0);
    EXPECT_LE(total, kFontCacheBudget);
}

// Compares the raw contents and not the parsed sections, so a changed comment or a different order
// counts too. After an edit to the source file the package has to be built again before this
// passes.
TEST(GameData, PackedAssetsFileIsTheSourceFile)
{
    EXPECT_EQ(packedBytes(gameData(), kAssetsFile),
              testing_support::readFile(testing_support::sourcePath("data/content/Assets_Demo.ini")));
}

TEST(GameData, GeneratorWritesTheSameFilesAgain)
{
    // The single quotes keep a tool path with spaces in one piece for the shell. The tool writes
    // to the folder named again, and what it prints goes to a file that is shown if the exit
    // status is not 0.
    ASSERT_EQ(testing_support::runCommand(std::string("'") + PIXAROON_DATAGEN_TOOL + "' again", "datagen.out"), 0)
        << testing_support::readFile("datagen.out");
    const fs::path built = PIXAROON_GENERATED_DIR;
    int compared = 0;
    // The walk follows the fresh output, and each file found there must have an equal twin in the
    // build's folder. Anything in the generator that varies between runs, such as a time or an
    // unordered listing, would show up as a difference.
    for (const char* folder : {"content", "packages", "icons"})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path("again") / folder)) {
            if (!entry.is_regular_file())
                continue;
            // Removes the leading folder so that the same path can be looked up under the build:
            // again/icons/a becomes icons/a.
            const fs::path relative = fs::relative(entry.path(), "again");
            EXPECT_EQ(testing_support::readFile(entry.path().string()), testing_support::readFile((built / relative).string()))
                << relative;
            ++compared;
        }
    // Shows that the walk really met files, since empty folders would pass without a single
    // comparison.
    EXPECT_GT(compared, 50);
}

// The generator has to stop with status 1 and name the folder it was given, so that a failed build
// tells the user which path to look at.
TEST(GameData, GeneratorWithoutItsFontsFails)
{
    const std::string command = std::string("'") + PIXAROON_DATAGEN_TOOL + "' --fonts no-fonts-here out";
    EXPECT_EQ(testing_support::runCommand(command, "datagen.out"), 1);
    EXPECT_NE(testing_support::readFile("datagen.out").find("no-fonts-here"), std::string::npos);
}

/// An Ogg Vorbis stream in memory, read through libvorbisfile's callbacks.
struct MemoryStream {
    // A reference, so the string must outlive the stream. The position at stays between 0 and the
    // string's length; read and seek both keep to that.
    const std::string& bytes;
    std::size_t at = 0;

    static std::size_t read(void* out, std::size_t size, std::size_t count, void* source)
    {
        auto& stream = *static_cast<MemoryStream*>(source);
        // Near the end a read is cut to what is left: with 10 bytes, position 8 and a request for
        // 4, it delivers 2. At the end it delivers 0, which libvorbisfile takes as the end of the
        // data.
        const std::size_t bytes = std::min(size * count, stream.bytes.size() - stream.at);
        std::copy_n(stream.bytes.data() + stream.at, bytes, static_cast<char*>(out));
        stream.at += bytes;
        // Like fread, the result counts items and not bytes; the test avoids dividing by a size of
        // 0.
        return size ? bytes / size : 0;
    }
    static int seek(void* source, ogg_int64_t offset, int whence)
    {
        auto& stream = *static_cast<MemoryStream*>(source);
        // The offset counts from the start, the current position or the end. For 100 bytes, -10
        // from the end leads to 90. Both types are signed in the check below, so a target before
        // the start is seen as negative; a refused seek leaves the position as it was.
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? stream.at : stream.bytes.size();
        if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(stream.bytes.size()))
            return -1;
        stream.at = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }
};

// A frame is one sample for each channel. peak is the largest absolute sample value, and valid
// becomes true only after the whole stream was read and its length agreed.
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
    // The seek and tell callbacks make the stream seekable, which ov_pcm_total needs to give a
    // length. The close callback is null because the string belongs to the caller and there is
    // nothing to release.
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
    // The arguments after the buffer size ask for little-endian, 2-byte, signed samples, matching
    // the int16 view below. The result is a count of bytes, 0 at the end and negative on an error,
    // so the loop also ends on damaged data.
    while ((bytesRead = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section)) > 0) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
        // Widening to int before abs matters for -32768, whose absolute value does not fit in 16
        // bits.
        for (long i = 0; i < bytesRead / 2; ++i)
            out.peak = std::max(out.peak, std::abs(static_cast<int>(samples[i])));
        // Bytes become samples and then frames: 4096 bytes of stereo are 2048 samples, or 1024
        // frames.
        out.frames += bytesRead / 2 / out.channels;
    }
    // A clean end alone is not enough; the number of frames decoded must also match the length the
    // stream declares. A negative last result means the loop stopped on an error.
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
    // Length follows from frames, not from single samples: 661500 frames at 22050 per second are
    // 30 seconds.
    const double seconds = static_cast<double>(music.frames) / music.sampleRate;
    EXPECT_GE(seconds, kShortestTitleMusicSeconds);
    EXPECT_LE(seconds, kLongestTitleMusicSeconds);
    // Soft enough to sit under the sound effects, never clipped, not silent.
    EXPECT_GT(music.peak, 32767 * 0.3);
    // With the line above this keeps the loudest sample between about 9830 and 22937 on a scale
    // that ends at 32767.
    EXPECT_LT(music.peak, 32767 * 0.7);
}

TEST(GameData, TitleMusicPlaysAsAMusicTrack)
{
    // The track is opened by its name inside the package, so the package has to be mounted first.
    gameData();
    // A machine without usable audio skips the test instead of failing it. The later skip first
    // shuts SDL down, since it was already started by then.
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "the dummy audio driver does not start: " << SDL_GetError();
    if (!openAudio(22050, AUDIO_S16LSB, 2, 2048)) {
        SDL_Quit();
        GTEST_SKIP() << "the dummy audio driver cannot open the mixer: " << SDL_GetError();
    }
    {
        MusicTrack track(kTitleMusic);
        ASSERT_NE(track.music(), nullptr) << testing_support::logText();
        // The -1 repeats the music without end, so it cannot run out by itself between the two
        // checks around the delay.
        track.play(-1);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        SDL_Delay(300);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    }
    // The track has left its scope, and its destruction is expected to stop the music. This has to
    // be asked before the mixer is closed.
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
    // The length is tested first, so no further block is decoded once there are enough samples. A
    // block can hold up to 4096 of them and may overshoot, which the resize below trims. A short
    // or damaged stream gives fewer than count, so callers check the size.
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
    // Grows on the audio thread while the test thread waits. Direct access is for the time after
    // the hook has been removed; until then the length is read through size.
    std::vector<std::int16_t> samples;

    static void collect(void* self, Uint8* stream, int length)
    {
        // The mixer hands back the pointer given at registration. length is in bytes, hence half
        // as many 16-bit samples.
        auto& output = static_cast<MixedOutput*>(self)->samples;
        const auto* mixed = reinterpret_cast<const std::int16_t*>(stream);
        output.insert(output.end(), mixed, mixed + length / 2);
    }
    std::size_t size() const
    {
        // While the audio lock is held the callback cannot run, so the vector is not growing or
        // moving its storage as its length is read.
        SDL_LockAudio();
        const std::size_t count = samples.size();
        SDL_UnlockAudio();
        return count;
    }
};

int openFileCount()
{
    // Linux lists the open descriptors of the process in this folder. The descriptor used for the
    // listing itself is counted too, which does not matter as long as two counts are compared with
    // each other.
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Gives the index of the first sample that is not 0, or the length of the list if all are silent.
// Both recordings are lined up by it, because the device starts with a stretch of silence of
// unknown length.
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
    // Makes sure a full second follows the first sound, so the comparison at the end cannot run
    // past the reference.
    ASSERT_GT(reference.size(), firstSound(reference) + kComparedSamples);
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "the dummy audio driver does not start: " << SDL_GetError();
    if (!openAudio(22050, AUDIO_S16LSB, 2, 2048)) {
        SDL_Quit();
        GTEST_SKIP() << "the dummy audio driver cannot open the mixer: " << SDL_GetError();
    }
    // Counted after the audio device is open, so descriptors held by the driver belong to the
    // baseline and only the track can change the number.
    const int filesBefore = openFileCount();
    // At any lower volume the mixer would scale the samples, and they would no longer equal the
    // decoded ones.
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    // Lives outside the block because the audio thread writes to it during playback and the checks
    // after the block read it.
    MixedOutput output;
    {
        MusicTrack track(kTitleMusic);
        ASSERT_NE(track.music(), nullptr) << testing_support::logText();
        EXPECT_EQ(openFileCount(), filesBefore);
        // Installed before play so that the first samples are not missed. Silence recorded before
        // them is skipped by firstSound.
        Mix_SetPostMix(MixedOutput::collect, &output);
        track.play(-1);
        const Uint32 start = SDL_GetTicks();
        // Waits for three seconds of sound, 132300 samples, but gives up after ten seconds so that
        // a stalled device cannot hang the test. The unsigned subtraction stays right even if the
        // tick counter wraps.
        while (output.size() < 3 * kComparedSamples && SDL_GetTicks() - start < 10000)
            SDL_Delay(10);
        EXPECT_EQ(openFileCount(), filesBefore);

        const Uint32 fadeStart = SDL_GetTicks();
        // The fade has to end by itself within two seconds, yet not before 200 of its 250
        // milliseconds have passed. The lower bound tells a real fade from an abrupt stop, with
        // some room for the mixer working in blocks.
        Mix_FadeOutMusic(250);
        EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
        while (Mix_PlayingMusic() && SDL_GetTicks() - fadeStart < 2000)
            SDL_Delay(5);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        EXPECT_GE(SDL_GetTicks() - fadeStart, 200u);
        // After this the audio thread no longer touches the recording, so the checks below may
        // read it without the lock.
        Mix_SetPostMix(nullptr, nullptr);
    }
    ASSERT_GE(output.samples.size(), 3 * kComparedSamples);
    const std::size_t heard = firstSound(output.samples);
    const std::size_t decoded = firstSound(reference);
    ASSERT_LE(heard + kComparedSamples, output.samples.size());
    // Differences are counted and checked once, which gives one message with their number instead
    // of up to 44100 failures.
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
    // A directory listing has no defined order; sorting keeps the order of the generated tests the
    // same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// PicturePackageTest takes its parameters from the same listing and would simply have no tests if
// no package were found. This check turns that case into a failure.
TEST(GameData, AtLeastTwoPicturePackagesLieBesideTheGame)
{
    EXPECT_GE(picturePackages().size(), 2u);
}

// The parameter is a package's file name without its extension, which is also the name of the
// folder inside it.
class PicturePackageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PicturePackageTest, ManifestListsDistinctPuzzlePictures)
{
    const std::string& name = GetParam();
    const std::string path = kRunFolder + "/" + name + ".picpak";
    // The manifest and the pictures below are read through the resource manager, so the package is
    // added there first. The PakFile opened next looks into this package alone, which proves that
    // a picture comes from it and not from another mounted one.
    ResourceManager::addPackage(path);
    const PakFile package(path);
    IniFile manifest(name + "\\manifest.ini");
    manifest.load();
    // Commas, blanks and line ends all separate names, so the list may be spread over several
    // lines.
    StringTokenizer files(manifest.section("Package").value("Files"), " ,\r\n\t");
    const std::vector<std::string>& pictures = files.tokens();
    ASSERT_GE(pictures.size(), 8u);

    std::vector<Image> decoded;
    for (const std::string& picture : pictures) {
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(picture.rfind(name + "\\", 0), 0u) << picture << " lies outside the package's folder";
        ASSERT_TRUE(package.contains(picture)) << picture;
        char* bytes = nullptr;
        // The read allocates the buffer and hands it over, to be released with std::free. It is
        // copied into a string for decoding, and the decoded image keeps its own pixels, so the
        // buffer can go before the checks.
        const int size = ResourceManager::read(picture, bytes);
        ASSERT_GT(size, 0) << picture;
        const DecodedImage image = decodeImage(std::string(bytes, static_cast<std::size_t>(size)));
        std::free(bytes);
        ASSERT_TRUE(image.valid) << picture;
        // Width and height are asserted because the loops below use 400 and 300 as fixed limits.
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
        // The squares are numbered row by row, 8 to a row and 6 rows deep. Square 13 has column 13
        // % 8 = 5 and row 13 / 8 = 1, so it starts at x 250, y 50. Starting b after a visits each
        // of the 1128 pairs once and never compares a square with itself.
        for (int a = 0; a < 48; ++a)
            for (int b = a + 1; b < 48; ++b)
                closest = std::min(closest, meanDifference(image.pixels, a % 8 * 50, a / 8 * 50, image.pixels,
                                                           b % 8 * 50, b / 8 * 50, 50, 50));
        EXPECT_GE(closest, 4.0) << picture << " has two squares that look alike";
        // Added in the order of the manifest, with a failed ASSERT leaving the test, so index a
        // here and in pictures mean the same picture below.
        decoded.push_back(image.pixels);
    }
    for (std::size_t a = 0; a < decoded.size(); ++a)
        for (std::size_t b = a + 1; b < decoded.size(); ++b)
            EXPECT_GE(meanDifference(decoded[a], 0, 0, decoded[b], 0, 0, 400, 300), 15.0)
                << pictures[a] << " and " << pictures[b] << " look alike";
}

TEST_P(PicturePackageTest, EveryPictureHasItsDetailedVariantAt1600By1200)
{
    const std::string& name = GetParam();
    const std::string path = kRunFolder + "/" + name + ".picpak";
    const PakFile package(path);
    IniFile manifest(name + "\\manifest.ini");
    // Has to come before load, which is what reads the manifest out of the package; creating the
    // IniFile above only names it.
    ResourceManager::addPackage(path);
    manifest.load();
    StringTokenizer files(manifest.section("Package").value("Files"), " ,\r\n\t");
    ASSERT_GE(files.tokens().size(), 8u);
    for (const std::string& picture : files.tokens()) {
        const std::string variant = zel::scaleVariantName(picture, 4);
        // A variant in the manifest would count as a picture of its own, so its name must be
        // absent from the list although its file is in the package.
        EXPECT_EQ(std::find(files.tokens().begin(), files.tokens().end(), variant), files.tokens().end())
            << "the manifest lists only the pictures themselves";
        ASSERT_TRUE(package.contains(variant)) << variant;
        const DecodedImage detailed = decodeImage(packedBytes(package, variant));
        ASSERT_TRUE(detailed.valid) << variant;
        // Four times the 400 x 300 of the plain picture in each direction, which lets shrunk turn
        // it back into exactly that size for the comparison below.
        ASSERT_EQ(detailed.width, 1600) << variant;
        ASSERT_EQ(detailed.height, 1200) << variant;
        EXPECT_TRUE(hasDetailWithinBlocks(detailed.pixels, 4)) << variant << " is a blown-up copy";
        const DecodedImage plain = decodeImage(packedBytes(package, picture));
        ASSERT_TRUE(plain.valid) << picture;
        // The same picture: shrunk back, it is close to the 400 x 300 one.
        EXPECT_LT(meanDifference(shrunk(detailed.pixels, 4), 0, 0, plain.pixels, 0, 0, 400, 300), 12.0) << variant;
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, PicturePackageTest, ::testing::ValuesIn(picturePackages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return testName(info.param); });

} // namespace
