/*
 * Tests the asset manager against a small assets document and a package of generated fonts and
 * sounds. TestAssets writes both, loads the document and builds the manager; the two fixtures add
 * logging and, for sounds, the mixer. The tests follow an asset from its definition, where it has
 * an id but no object, through its first use, which loads it, to the point where the cache's byte
 * budget drops it. They also check that unknown names, wrong types and absent files give empty
 * results instead of failures.
 */
#include "Graphics/Display.h"
#include "Core/Assets/AssetManager.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Audio/SoundEffect.h"
#include "Graphics/SharableRotateSkin.h"
#include "ImageFiles.h"
#include "Audio/MixerTest.h"
#include "TestSupport.h"
#include "UI/Font.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::encodePng;
using testing_support::fillPixels;
using testing_support::logText;
using testing_support::makeRgbSurface;
using testing_support::putPixel;
using testing_support::rgba;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

const char* const kAssetsFile = "Assets_Test.ini";

// Sections out of order on purpose: items are numbered in the document's
// own (name) order.
const char* const kAssets = R"(
[snd_Drop]
Type = SoundEffect
Filename = sounds\drop.wav
Group = FX

[skn_B]
Type = Skin
Frame01 = skins\b.png

[Text]
Greeting = Hello there
Type = Skin

[skn_A]
Type = Skin
Frame01 = skins\a.png

[snd_Beep]
Type = SoundEffect
Filename = sounds\beep.wav
Group = FX

[snd_Gone]
Type = SoundEffect
Filename = sounds\gone.wav
Group = FX

[skn_Lower]
Type = skin
Frame01 = skins\a.png

[rsk_Turn]
Type = RotateSkin

[fnt_Small]
Type = Font
Filename = fonts\small.png

[fnt_Wide]
Type = Font
Filename = fonts\wide.png

[fnt_Missing]
Type = Font
Filename = fonts\missing.png

[mus_Title]
Type = Music

[mouse_Arrow]
Type = Mouse
HotSpot = 3,4

[tex_Paper]
Type = Texture

[rel_Thing]
Type = Relevant

[odd_Untyped]
Filename = whatever.png
)";

// An SFont image of the given number of glyphs, each two columns wide, with
// a marker column before the first and after each.
std::string fontImage(int glyphs, int height)
{
    // One leading marker column, then two glyph columns and a marker for each glyph: 4 glyphs make
    // an image 13 wide with markers at columns 0, 3, 6, 9 and 12.
    const int width = 1 + glyphs * 3;
    SDL_Surface* image = makeRgbSurface(width, height);
    fillPixels(image, 0, 0, width, height, rgba(0, 0, 0));
    for (int x = 0; x < width; x += 3)
        putPixel(image, x, 0, rgba(255, 0, 255));
    // One white pixel in each glyph's first column, so that no glyph is blank.
    for (int x = 1; x < width; x += 3)
        putPixel(image, x, height / 2, rgba(255, 255, 255));
    std::string png = encodePng(image, false);
    SDL_FreeSurface(image);
    return png;
}

// The test's assets file over a package of the given files; the package
// must exist before the first resource lookup of the process.
struct TestAssets {
    // The order matters: the package and the document have to be on disk before the document is
    // loaded, and the manager is built from the loaded document.
    void open(const std::vector<std::pair<std::string, std::string>>& files = {})
    {
        writePackage(files);
        writeFile(kAssetsFile, kAssets);
        ini = std::make_unique<IniFile>(kAssetsFile);
        ini->load();
        manager = std::make_unique<AssetManager>(*ini, Display::current);
    }
    // Uses at, so a name that was not defined throws and fails the test instead of passing as id
    // 0.
    int idOf(const std::string& name) { return manager->assetIds().at(name); }

    // Declared before the manager, which is built over it: members are destroyed in reverse order,
    // so the manager goes first.
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> manager;
};

class AssetManagerTest : public ::testing::Test {
protected:
    // Lets errors into the maintenance log, where the font test looks for the message about a file
    // that cannot be loaded.
    void SetUp() override { MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal; }
    void openAssets(const std::vector<std::pair<std::string, std::string>>& files = {})
    {
        assets.open(files);
        manager = assets.manager.get();
    }
    int idOf(const std::string& name) { return assets.idOf(name); }

    TestAssets assets;
    AssetManager* manager = nullptr;
};

TEST_F(AssetManagerTest, EverySectionButTextIsDefinedByItsTypeAndNothingIsLoaded)
{
    openAssets();
    struct Case {
        const char* name;
        AssetManager::AssetType type;
        int id;
    };
    // Ids count from 1 within each type, in name order, so fnt_Missing, fnt_Small and fnt_Wide get
    // 1, 2 and 3 although the document lists fnt_Small first. The types without one of the four
    // caches checked below have id 0, as do sections whose type is absent or unknown.
    const Case cases[] = {
        {"fnt_Missing", AssetManager::FontType, 1},
        {"fnt_Small", AssetManager::FontType, 2},
        {"fnt_Wide", AssetManager::FontType, 3},
        {"mouse_Arrow", AssetManager::MouseType, 0},
        {"mus_Title", AssetManager::MusicType, 0},
        {"odd_Untyped", AssetManager::NoType, 0},
        {"rel_Thing", AssetManager::RelevantType, 0},
        {"rsk_Turn", AssetManager::RotateSkinType, 1},
        {"skn_A", AssetManager::SkinType, 1},
        {"skn_B", AssetManager::SkinType, 2},
        // Type names are matched exactly.
        {"skn_Lower", AssetManager::NoType, 0},
        {"snd_Beep", AssetManager::SoundEffectType, 1},
        {"snd_Drop", AssetManager::SoundEffectType, 2},
        {"snd_Gone", AssetManager::SoundEffectType, 3},
        {"tex_Paper", AssetManager::TextureType, 0},
    };
    // The sizes have to match as well, or an extra asset that is not in the table would go
    // unnoticed.
    ASSERT_EQ(manager->assetIds().size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_EQ(manager->typeOf(c.name), c.type) << c.name;
        EXPECT_EQ(idOf(c.name), c.id) << c.name;
    }
    // The Text section has a Type key of its own, which must not turn it into an asset.
    EXPECT_EQ(manager->assetIds().count("Text"), 0u);
    EXPECT_EQ(manager->typeOf("Text"), AssetManager::NoType);
    // Asset names are found whatever their case, unlike the type names above.
    EXPECT_EQ(idOf("SKN_b"), 2);

    EXPECT_EQ(manager->soundCache().items().size(), 3u);
    EXPECT_EQ(manager->skinCache().items().size(), 2u);
    EXPECT_EQ(manager->rotateSkinCache().items().size(), 1u);
    EXPECT_EQ(manager->fontCache().items().size(), 3u);
    EXPECT_EQ(manager->skinCache().item(2)->name, "skn_B");
    // The entries exist from the start, but their objects stay null until the first use.
    for (const auto& entry : manager->fontCache().items())
        EXPECT_EQ(entry.second->object, nullptr);
    for (const auto& entry : manager->soundCache().items())
        EXPECT_EQ(entry.second->object, nullptr);
    // Id 0 is never an item, and an id past the last one gives null instead of creating an entry.
    EXPECT_EQ(manager->skinCache().item(0), nullptr);
    EXPECT_EQ(manager->skinCache().acquire(7), nullptr);

    // Start-up's budgets are set by start-up; the caches begin unlimited.
    for (unsigned budget : {manager->soundCache().byteBudget(), manager->skinCache().byteBudget(),
                            manager->rotateSkinCache().byteBudget(), manager->fontCache().byteBudget()})
        EXPECT_EQ(budget, 0u);

    // A rotate skin only reserves its name: it holds nothing.
    SharableRotateSkin* turn = manager->rotateSkinCache().acquire(1);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(manager->rotateSkinCache().bytesInUse(), 0u);
}

TEST_F(AssetManagerTest, TextsAndStringsReadTheDocumentAndMissingKeysAreEmpty)
{
    openAssets();
    // Keys are matched without regard to case too.
    EXPECT_EQ(manager->getText("Greeting"), "Hello there");
    EXPECT_EQ(manager->getText("greeting"), "Hello there");
    EXPECT_EQ(manager->getText("Farewell"), "");
    EXPECT_EQ(manager->getString("mouse_Arrow", "HotSpot"), "3,4");
    EXPECT_EQ(manager->getString("mouse_Arrow", "Speed"), "");
    EXPECT_EQ(manager->getString("nowhere", "HotSpot"), "");
}

TEST_F(AssetManagerTest, FontHandlesShareOneFontThatTheBudgetDropsAndReloads)
{
    // The images are 13 by 6 and 91 by 12 pixels, so the fonts differ in height and in size, and
    // each can be recognised by either.
    openAssets({{"fonts\\small.png", fontImage(4, 6)}, {"fonts\\wide.png", fontImage(30, 12)}});
    FontHandle small = manager->getFont("fnt_Small");
    FontHandle again = manager->getFont("fnt_Small");
    ASSERT_TRUE(small.isSet());
    EXPECT_EQ(small.itemId, again.itemId);
    // Getting a handle loads nothing by default; the first get on it does.
    EXPECT_EQ(manager->fontCache().item(small.itemId)->object, nullptr);

    Font* font = small.get();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getHeight(), 6);
    EXPECT_EQ(font->glyphs().size(), 5u);
    // The second handle reaches the object the first one loaded, so the bytes are counted once.
    EXPECT_EQ(again.get(), font);
    const unsigned smallBytes = static_cast<unsigned>(font->byteSize());
    // A lower bound only: 13 by 6 pixels at three bytes each are 234 bytes.
    EXPECT_GE(smallBytes, 13u * 3 * 6);
    EXPECT_EQ(manager->fontCache().bytesInUse(), smallBytes);

    // With true the font is loaded at once, which is checked on the cache item before any get
    // could load it.
    FontHandle wide = manager->getFont("fnt_Wide", true);
    ASSERT_NE(manager->fontCache().item(wide.itemId)->object, nullptr);
    const unsigned wideBytes = static_cast<unsigned>(wide.get()->byteSize());
    EXPECT_EQ(manager->fontCache().bytesInUse(), smallBytes + wideBytes);

    // Using a loaded font never drops anything, even over the budget.
    manager->fontCache().setByteBudget(smallBytes + wideBytes - 1);
    // This use also makes fnt_Small the more recent of the two, which decides that fnt_Wide is
    // dropped next.
    EXPECT_EQ(small.get(), font);
    EXPECT_EQ(manager->fontCache().bytesInUse(), smallBytes + wideBytes);

    // Loading one, even an empty one, drops the least recently used.
    FontHandle missing = manager->getFont("fnt_Missing");
    // A font whose file is absent still gives an object, unloaded and with height -1, so callers
    // get no null here. It adds no bytes: after fnt_Wide is dropped, exactly those of fnt_Small
    // remain.
    Font* broken = missing.get();
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->isLoaded());
    EXPECT_EQ(broken->getHeight(), -1);
    EXPECT_NE(logText().find("*Error: Unable to load SFont: fonts\\missing.png"), std::string::npos);
    EXPECT_EQ(manager->fontCache().item(wide.itemId)->object, nullptr);
    EXPECT_EQ(manager->fontCache().item(small.itemId)->object, font);
    EXPECT_EQ(manager->fontCache().bytesInUse(), smallBytes);

    // A dropped font loads again on its next use.
    Font* reloaded = wide.get();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->getHeight(), 12);
    EXPECT_EQ(manager->fontCache().item(small.itemId)->object, nullptr);
    EXPECT_EQ(manager->fontCache().bytesInUse(), wideBytes);
    EXPECT_EQ(small.get()->getHeight(), 6);
    EXPECT_EQ(manager->fontCache().recentlyUsed().size(), 1u);
    EXPECT_EQ(manager->fontCache().bytesInUse(), smallBytes);

    // An unknown name, a name of another type and a default handle all end in a null font, even
    // when loading at once is asked for.
    FontHandle none = manager->getFont("fnt_Nowhere", true);
    EXPECT_FALSE(none.isSet());
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(manager->getFont("snd_Beep").get(), nullptr);
    EXPECT_EQ(FontHandle().get(), nullptr);
}

class AssetSoundTest : public audio_test::MixerTest {
protected:
    void SetUp() override
    {
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
        audio_test::MixerTest::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop by
        // itself before it touches the mixer.
        if (IsSkipped())
            return;
        setGroupVolume("FX", 100);
        assets.open({{"sounds\\beep.wav", audio_test::waveTone(3000)},
                     {"sounds\\drop.wav", audio_test::waveTone(50)}});
        manager = assets.manager.get();
    }
    void TearDown() override
    {
        // The manager and its cached sounds go before the base class takes down the mixer. After a
        // skipped set-up it is null and the reset does nothing.
        assets.manager.reset();
        audio_test::MixerTest::TearDown();
    }

    TestAssets assets;
    AssetManager* manager = nullptr;
};

TEST_F(AssetSoundTest, SoundHandlesPlayOneSharedEffectFromTheSoundCache)
{
    SoundEffectHandle beep = manager->getSoundEffect("snd_Beep");
    SoundEffectHandle same = manager->getSoundEffect("snd_Beep");
    ASSERT_TRUE(beep.isSet());
    EXPECT_EQ(manager->soundCache().item(beep.itemId)->object, nullptr);

    beep.play();
    SoundEffect* effect = manager->soundCache().item(beep.itemId)->object;
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->chunk(), nullptr);
    EXPECT_EQ(effect->group(), "FX");
    EXPECT_EQ(same.get(), effect);
    EXPECT_NE(effect->channel(), -1);
    EXPECT_EQ(Mix_Playing(effect->channel()), 1);
    // A volume of -1 only reads the chunk's volume, which is the one SetUp gave the group FX.
    EXPECT_EQ(Mix_VolumeChunk(effect->chunk(), -1), 100);

    same.halt();
    // The channel is not expected to be free as soon as halt returns, so the test waits for it.
    // Halting through the other handle shows that both control the same sound.
    EXPECT_TRUE(audio_test::waitUntil([&] { return effect->channel() == -1; }));
    // The effect was loaded, yet the sound cache counts no bytes for it.
    EXPECT_EQ(manager->soundCache().bytesInUse(), 0u);

    SoundEffectHandle drop = manager->getSoundEffect("snd_Drop", true);
    ASSERT_NE(manager->soundCache().item(drop.itemId)->object, nullptr);
    drop.play(-1);
    const int channel = drop.get()->channel();
    ASSERT_NE(channel, -1);
    drop.fadeOut(20);
    EXPECT_TRUE(audio_test::waitUntil([&] { return drop.get()->channel() == -1; }));
}

TEST_F(AssetSoundTest, SoundsThatCannotSoundAreSilent)
{
    SoundEffectHandle gone = manager->getSoundEffect("snd_Gone");
    gone.play();
    // The package has no gone.wav: the effect object exists, but without a chunk, and playing it
    // takes no channel.
    ASSERT_NE(gone.get(), nullptr);
    EXPECT_EQ(gone.get()->chunk(), nullptr);
    EXPECT_EQ(gone.get()->channel(), -1);
    // Measured after the failed load, so that the comparison at the end covers only the calls on
    // unset handles.
    const std::size_t logSize = logText().size();

    for (const char* name : {"snd_Nowhere", "skn_A", "mus_Title", ""}) {
        SoundEffectHandle handle = manager->getSoundEffect(name, true);
        EXPECT_FALSE(handle.isSet()) << name;
        handle.play();
        handle.fadeOut(10);
        handle.halt();
        EXPECT_EQ(handle.get(), nullptr) << name;
    }
    SoundEffectHandle().play();
    // For channel -1 the mixer returns the number of channels playing, so 0 means that nothing at
    // all was started.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(logText().size(), logSize);
}

} // namespace
