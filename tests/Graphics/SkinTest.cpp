/*
 * Drives skins through the asset manager, from ini sections and packaged images to pixels on an
 * SDL surface and bytes in the skin cache. SkinTest replaces the millisecond clock with a variable
 * that the animation tests advance in small steps, so the time of each tick is exact. A handle
 * keeps its own frame and timer, while the loaded frames belong to a shared object that the cache
 * may drop and load again between two uses. SkinScaleTest varies the display's scale instead and
 * checks which image a skin picks for it. In both fixtures the manager is destroyed before the
 * display whose textures its skins hold.
 */
#include "Graphics/Display.h"
#include "Graphics/SharedSkinHandle.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Loop/Clock.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/Timer.h"
#include "DisplayFixture.h"
#include "Graphics/Mask.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SharableSkin.h"
#include "Graphics/SkinListener.h"
#include "ImageFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using testing_support::DisplayFixture;
using testing_support::encodePng;
using testing_support::logText;
using testing_support::makeRgbaSurface;
using testing_support::pixelAt;
using testing_support::putPixel;
using testing_support::rgba;
using testing_support::solidPng;
using testing_support::writeFile;
using testing_support::writePackage;

namespace {

const char* const kAssetsFile = "Assets_Test.ini";
// These names serve as package entries and as texture names in the display's registry; the ini
// text below holds the same paths with single backslashes, as it is a raw string.
const char* const kRed = "skins\\red.png";
const char* const kGreen = "skins\\green.png";
const char* const kBlue = "skins\\blue.png";
const char* const kYellow = "skins\\yellow.png";
const char* const kBig = "skins\\big.png";
const Uint32 kBlack = rgba(0, 0, 0);
const Uint32 kRedPixel = rgba(255, 0, 0);
const Uint32 kBluePixel = rgba(0, 0, 255);
// Every small frame is a 10 x 10 RGBA image: 400 decoded bytes.
const unsigned kSmallBytes = 400;
// 40 x 40 pixels of four bytes, 6400 in all, more than the non-zero budgets set below.
const unsigned kBigBytes = 40 * 40 * 4;

// Several sections are irregular on purpose. skn_Red has no Frames key, skn_Blink leaves its
// second frame empty, skn_Huge has gaps and a key with too many digits, and skn_Broken lists
// images that cannot be loaded. Each forced size uses an image name of its own, since skins that
// name the same image share one texture.
const char* const kAssets = R"(
[Text]
Greeting = Hello

[skn_Red]
Type = Skin
Frame01 = skins\red.png

[skn_Green]
Type = Skin
Frames = 1
Frame01 = skins\green.png

[skn_Blue]
Type = Skin
Frames = 1
Frame01 = skins\blue.png

[skn_Yellow]
Type = Skin
Frames = 1
Frame01 = skins\yellow.png

[skn_Big]
Type = Skin
Frames = 1
Frame01 = skins\big.png

[skn_Anim]
Type = Skin
Frames = 3
FPS = 4
Frame01 = skins\red.png
Frame02 = skins\green.png
Frame03 = skins\blue.png

[skn_Blink]
Type = Skin
Frames = 3
FPS = 4
Frame01 = skins\red.png
Frame02 =
Frame03 = skins\blue.png

[skn_Still]
Type = Skin
Frames = 3
FPS = 0
Frame01 = skins\red.png
Frame02 = skins\green.png
Frame03 = skins\blue.png

[skn_Huge]
Type = Skin
Frames = 2000000000
Frame01 = skins\red.png
Frame0002 = skins\green.png
Frame1000 = skins\blue.png

[skn_Broken]
Type = Skin
Frames = 5
Frame01 = skins\cut.png
Frame02 = skins\red.png
Frame03 = skins\junk.png
Frame04 = skins\missing.png
Frame05 = skins\empty.png

[skn_Masked]
Type = Skin
UseMask = 1
Frame01 = skins\holes.png

[skn_MaskTwo]
Type = Skin
UseMask = 2
Frame01 = skins\holes.png

[skn_Forced]
Type = Skin
ForcedSize = 40,30
Frame01 = skins\forced.png

[skn_ForcedZero]
Type = Skin
ForcedSize = 0,50
Frame01 = skins\forcedZero.png

[skn_ForcedOne]
Type = Skin
ForcedSize = 40
Frame01 = skins\forcedOne.png

[snd_Click]
Type = SoundEffect
Filename = sounds\click.wav

[mouse_Arrow]
Type = Mouse
HotSpot = 3,4
)";

// The clock reads this variable through a plain function, so it lives outside the fixture and
// SetUp has to reset it for each test.
std::uint32_t fakeNow = 0;
std::uint32_t fakeClock()
{
    return fakeNow;
}

// 4 x 2: opaque, clear, half-transparent, clear / clear, clear, opaque, faint.
std::string holesImage()
{
    // The pixels that are not set stay at alpha 0, and the mask test expects zeros for them.
    SDL_Surface* surface = makeRgbaSurface(4, 2);
    putPixel(surface, 0, 0, rgba(10, 20, 30, 255));
    putPixel(surface, 2, 0, rgba(10, 20, 30, 128));
    putPixel(surface, 2, 1, rgba(10, 20, 30, 255));
    putPixel(surface, 3, 1, rgba(10, 20, 30, 1));
    std::string png = encodePng(surface, true);
    SDL_FreeSurface(surface);
    return png;
}

// Writes down what a handle tells its listeners, with the clock value.
class RecordingListener : public SkinListener {
public:
    // The stream is held by reference and must outlive the listener. Two listeners may write to
    // one stream, which then shows the order of their events.
    RecordingListener(std::ostringstream& trace, std::string name)
        : trace_(trace), name_(std::move(name))
    {
    }
    void animationLooped() override { trace_ << name_ << ":looped@" << fakeNow << " "; }
    void frameChanged() override { trace_ << name_ << ":changed@" << fakeNow << " "; }

private:
    std::ostringstream& trace_;
    std::string name_;
};

// A skin that always shows one texture id.
class FixedSkin : public Skin {
public:
    // Lets a test pass a chosen texture id, even a released one, to the drawing code of Skin; a
    // handle would fetch its id from the cache.
    explicit FixedSkin(int texture) : texture_(texture) {}
    int currentTexture() override { return texture_; }
    Mask* currentMask() override { return nullptr; }
    void setFPS(int) override {}
    int frameCount() override { return 1; }
    void restartAnimation() override {}

private:
    int texture_;
};

class SkinTest : public DisplayFixture {
protected:
    // The clock is replaced before a skin exists, so its timers start from 1000. The manager comes
    // last because it needs the loaded ini file and the display that open has made current.
    void SetUp() override
    {
        DisplayFixture::SetUp();
        zel::setMillisecondSource(fakeClock);
        fakeNow = 1000;
        const std::string red = solidPng(10, 10, rgba(255, 0, 0), true);
        writePackage({{kRed, red},
                      {kGreen, solidPng(10, 10, rgba(0, 255, 0), true)},
                      {kBlue, solidPng(10, 10, rgba(0, 0, 255), true)},
                      {kYellow, solidPng(10, 10, rgba(255, 255, 0), true)},
                      {kBig, solidPng(40, 40, rgba(0, 255, 255), true)},
                      {"skins\\forced.png", red},
                      {"skins\\forcedZero.png", red},
                      {"skins\\forcedOne.png", red},
                      {"skins\\holes.png", holesImage()},
                      {"skins\\cut.png", red.substr(0, red.size() / 2)},
                      {"skins\\junk.png", std::string(300, 'x')},
                      {"skins\\empty.png", ""}});
        writeFile(kAssetsFile, kAssets);
        ASSERT_NE(open(32), nullptr);
        display->clear();
        ini = std::make_unique<IniFile>(kAssetsFile);
        ini->load();
        manager = std::make_unique<AssetManager>(*ini, Display::current);
    }
    // The manager goes first so that its skins can give back their textures while the display
    // still exists. Then the fake clock is withdrawn.
    void TearDown() override
    {
        manager.reset();
        zel::setMillisecondSource(nullptr);
        DisplayFixture::TearDown();
    }

    // Moves the clock to the given time in 10 ms steps, running the timers at
    // every step, as frames would.
    void runClockTo(std::uint32_t time)
    {
        // Timers run at each step, so a tick due at 1250 is reported at 1250. A target already
        // reached does nothing.
        while (fakeNow < time) {
            fakeNow += 10;
            runTimers();
        }
    }

    // An unknown name throws here and so fails the test.
    int idOf(const std::string& name) { return manager->assetIds().at(name); }
    // Looks into the cache without loading the skin or changing the order of use; the result is
    // null once the skin has been dropped.
    SharableSkin* loaded(const std::string& name)
    {
        return manager->skinCache().item(idOf(name))->object;
    }
    // Counts as a use: it loads the skin if needed and moves it to the recently used end. No
    // handle is kept, so the cache is free to drop it later.
    SharableSkin* acquire(const std::string& name)
    {
        return manager->skinCache().acquire(idOf(name));
    }
    // How many users the display's registry counts for a frame image; 0 when
    // it is not registered.
    int users(const std::string& frameName)
    {
        return display->textureUsers(frameName);
    }
    // The frame image name behind a texture id; empty for 0 or unknown ids.
    std::string frameName(int texture)
    {
        return display->textureName(texture);
    }
    // The least recently used skin comes first, so the front of the list is the next to be
    // dropped.
    std::vector<std::string> loadedSkins()
    {
        std::vector<std::string> names;
        for (const auto& item : manager->skinCache().recentlyUsed())
            names.push_back(item->name);
        return names;
    }
    Uint32 at(int x, int y) { return pixelAt(display->surface(), x, y); }

    // Declared before the manager, so it is also destroyed after it when the fixture goes away.
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> manager;
};

TEST_F(SkinTest, SectionsGiveTheirFramesInOrderAndSkipEmptyOnes)
{
    struct Case {
        const char* asset;
        std::vector<std::string> frameNames;
        int frameCount;
    };
    // The last number is the Frames value as written, not the number of loaded images: skn_Red
    // loads one frame but reports 0, and skn_Blink loads two but reports 3.
    const Case cases[] = {
        {"skn_Red", {kRed}, 0},
        {"skn_Anim", {kRed, kGreen, kBlue}, 3},
        {"skn_Blink", {kRed, kBlue}, 3},
        // Keys are named with two digits at least; a huge count costs nothing.
        {"skn_Huge", {kRed, kBlue}, 2000000000},
    };
    for (const Case& c : cases) {
        SharedSkinHandle handle = manager->getSkin(c.asset, true);
        ASSERT_TRUE(handle.isSet()) << c.asset;
        SharableSkin* skin = loaded(c.asset);
        ASSERT_NE(skin, nullptr) << c.asset;
        EXPECT_TRUE(skin->loaded);
        EXPECT_EQ(skin->frameNames, c.frameNames) << c.asset;
        std::vector<std::string> textures;
        for (int id : skin->frames)
            textures.push_back(frameName(id));
        EXPECT_EQ(textures, c.frameNames) << c.asset;
        // Each loaded 10 x 10 frame adds 400 bytes, so skn_Anim counts 1200 and skn_Blink 800.
        EXPECT_EQ(skin->bytes, kSmallBytes * c.frameNames.size()) << c.asset;
        EXPECT_EQ(handle.frameCount(), c.frameCount) << c.asset;
        EXPECT_EQ(handle.currentTexture(), skin->frames[0]) << c.asset;
    }
    // Looking for frames adds no empty frame keys to the document.
    EXPECT_EQ(ini->section("skn_Huge").values().count("Frame02"), 0u);
    EXPECT_EQ(ini->section("skn_Blink").values().count("Frame04"), 0u);
}

TEST_F(SkinTest, DamagedFrameImagesAreLoggedAndTheOthersShown)
{
    SharedSkinHandle handle = manager->getSkin("skn_Broken");
    EXPECT_EQ(frameName(handle.currentTexture()), kRed);
    SharableSkin* skin = loaded("skn_Broken");
    ASSERT_NE(skin, nullptr);
    // Frame02 is the one image that loads, and it moves up to index 0, as failed frames leave no
    // gap.
    ASSERT_EQ(skin->frames.size(), 1u);
    EXPECT_EQ(frameName(skin->frames[0]), kRed);
    EXPECT_EQ(skin->bytes, kSmallBytes);
    const std::string log = logText();
    for (const char* name : {"skins\\cut.png", "skins\\junk.png", "skins\\missing.png", "skins\\empty.png"}) {
        const std::string line = std::string("Error: Unable to load texture ") + name + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << name;
        // The first and the last match are the same when the line was logged exactly once.
        EXPECT_EQ(log.find(line), log.rfind(line)) << name;
    }
    EXPECT_EQ(log.find("Unable to load texture skins\\red.png"), std::string::npos);
    // Frame indices past the loaded frames show nothing.
    handle.frame = 1;
    EXPECT_EQ(handle.currentTexture(), 0);
    handle.draw(*display, 5, 5);
    EXPECT_EQ(at(5, 5), kBlack);
}

TEST_F(SkinTest, ForcedSizeAppliesOnlyWithTwoPositiveNumbers)
{
    struct Case {
        const char* asset;
        int width, height;
    };
    // A zero in either number or a missing second number makes the whole setting void, and the
    // image keeps its 10 x 10.
    const Case cases[] = {
        {"skn_Yellow", 10, 10},
        {"skn_Forced", 40, 30},
        {"skn_ForcedZero", 10, 10},
        {"skn_ForcedOne", 10, 10},
    };
    for (const Case& c : cases) {
        SharedSkinHandle handle = manager->getSkin(c.asset);
        const int texture = handle.currentTexture();
        ASSERT_NE(texture, 0) << c.asset;
        EXPECT_EQ(display->textureSize(texture).width, c.width) << c.asset;
        EXPECT_EQ(display->textureSize(texture).height, c.height) << c.asset;
        // The bytes follow the forced size: 40 * 4 * 30 = 4800 for skn_Forced, against 400 for the
        // image as stored.
        EXPECT_EQ(loaded(c.asset)->bytes, unsigned(c.width * 4 * c.height)) << c.asset;
        const bool forced = c.width != 10;
        // -1 marks a size that is not forced, also where the section had an unusable value.
        EXPECT_EQ(loaded(c.asset)->forcedWidth, forced ? c.width : -1) << c.asset;
        EXPECT_EQ(loaded(c.asset)->forcedHeight, forced ? c.height : -1) << c.asset;
    }
}

TEST_F(SkinTest, MasksComeFromTheAlphaChannelOnlyWhenUseMaskIsOne)
{
    SharedSkinHandle masked = manager->getSkin("skn_Masked");
    Mask* mask = masked.currentMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->width, 4);
    EXPECT_EQ(mask->height, 2);
    // A pixel with an alpha above zero counts as solid, so 128 and even 1 give 0xFF.
    EXPECT_EQ(mask->bytes, (std::vector<Uint8>{0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(mask->at(2, 1), 0xFF);
    // Column 4 lies just outside the mask of width 4 and reads as empty.
    EXPECT_EQ(mask->at(4, 0), 0);

    SharedSkinHandle two = manager->getSkin("skn_MaskTwo");
    EXPECT_NE(two.currentTexture(), 0);
    EXPECT_EQ(two.currentMask(), nullptr);
    SharedSkinHandle plain = manager->getSkin("skn_Red");
    EXPECT_EQ(plain.currentMask(), nullptr);
    // The frame index now lies past the one loaded frame, which has no mask to offer.
    masked.frame = 1;
    EXPECT_EQ(masked.currentMask(), nullptr);
}

TEST_F(SkinTest, DrawsAtTheCornerOrCentredOnTheKnownTextureSize)
{
    SharedSkinHandle red = manager->getSkin("skn_Red");
    red.draw(*display, 20, 30);
    EXPECT_EQ(at(20, 30), kRedPixel);
    EXPECT_EQ(at(29, 39), kRedPixel);
    EXPECT_EQ(at(19, 30), kBlack);
    EXPECT_EQ(at(30, 39), kBlack);

    SharedSkinHandle big = manager->getSkin("skn_Big");
    big.draw(*display, 100, 101, true);
    // Centred, the 40 x 40 image starts 20 pixels before the given point, so it covers columns 80
    // to 119 and rows 81 to 120.
    EXPECT_EQ(at(80, 81), rgba(0, 255, 255));
    EXPECT_EQ(at(119, 120), rgba(0, 255, 255));
    EXPECT_EQ(at(79, 81), kBlack);
    EXPECT_EQ(at(120, 120), kBlack);

    // A texture the display no longer holds has no size and is drawn
    // neither centred nor at its corner.
    SharedSkinHandle blue = manager->getSkin("skn_Blue");
    const int blueTexture = blue.currentTexture();
    ASSERT_TRUE(display->hasTexture(blueTexture));
    SDL_Surface* blank = display->createSurface(8, 8);
    SDL_FillRect(blank, nullptr, SDL_MapRGB(blank->format, 255, 255, 255));
    // Makes an id that was valid once and is then released, which tests a stale id rather than one
    // that was not handed out.
    const int freed = display->prepareTexture(blank, "");
    SDL_FreeSurface(blank);
    display->releaseTexture(freed);
    ASSERT_FALSE(display->hasTexture(freed));
    FixedSkin stale(freed);
    stale.draw(*display, 300, 300, true);
    stale.draw(*display, 300, 300);
    // The area covers both places where the 8 x 8 texture could have appeared, centred on 300 or
    // with its corner there.
    for (int y = 290; y < 310; ++y)
        for (int x = 290; x < 310; ++x)
            ASSERT_EQ(at(x, y), kBlack) << x << "," << y;
    FixedSkin held(blueTexture);
    held.draw(*display, 300, 300, true);
    EXPECT_EQ(at(300, 300), kBluePixel);
    // With half the size taken off, (295, 295) is the first pixel of the centred 10 x 10 image.
    EXPECT_EQ(at(300 - display->textureSize(blueTexture).width / 2,
                  300 - display->textureSize(blueTexture).height / 2), kBluePixel);
}

TEST_F(SkinTest, AnimationStepsEveryThousandOverFpsAndLoopsAfterAllFrames)
{
    std::ostringstream trace;
    RecordingListener listener(trace, "a");
    SharedSkinHandle handle = manager->getSkin("skn_Anim");
    handle.addListener(&listener);
    // Adding the same listener again must not double its events; the trace below holds one entry
    // for each.
    handle.addListener(&listener);
    ASSERT_NE(handle.pendingTimer(), nullptr);
    EXPECT_EQ(handle.pendingTimer()->name, "SharedSkin");
    EXPECT_EQ(handle.pendingTimer()->id, -1);
    // 1000 ms at 4 frames a second.
    EXPECT_EQ(handle.pendingTimer()->interval, 250);
    EXPECT_TRUE(handle.pendingTimer()->repeat);

    std::vector<std::string> shown{frameName(handle.currentTexture())};
    // Each round looks 10 ms before the tick, where the old frame must still show, and then at the
    // tick itself.
    for (std::uint32_t time = 1250; time <= 2750; time += 250) {
        runClockTo(time - 10);
        ASSERT_EQ(frameName(handle.currentTexture()), shown.back()) << time;
        runClockTo(time);
        shown.push_back(frameName(handle.currentTexture()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed, kGreen}));
    // When the animation wraps to frame 0, the loop is reported before the change of frame, both
    // at the same clock value.
    EXPECT_EQ(trace.str(), "a:changed@1250 a:changed@1500 a:looped@1750 a:changed@1750 "
                           "a:changed@2000 a:changed@2250 a:looped@2500 a:changed@2500 "
                           "a:changed@2750 ");

    // Falling behind catches up with one tick per missed interval.
    trace.str("");
    // The clock jumps from 2750 past the ticks due at 3000, 3250 and 3500. Starting from frame 1,
    // the three late ticks lead to 2, 0 and 1, with the loop reported before frame 0.
    fakeNow = 3510;
    runTimers();
    EXPECT_EQ(trace.str(), "a:changed@3510 a:looped@3510 a:changed@3510 a:changed@3510 ");
    EXPECT_EQ(handle.frame, 1);

    trace.str("");
    handle.removeListener(&listener);
    runClockTo(4500);
    EXPECT_EQ(trace.str(), "");
}

TEST_F(SkinTest, AMissingFrameShowsNothingOnItsTurn)
{
    SharedSkinHandle handle = manager->getSkin("skn_Blink");
    std::vector<std::string> shown;
    std::vector<Uint32> pixels;
    // Samples fall on the ticks, seven in all, so the cycle of three frames is seen twice and
    // begins a third time.
    for (std::uint32_t time = 1000; time <= 2500; time += 250) {
        runClockTo(time);
        shown.push_back(frameName(handle.currentTexture()));
        // Without clearing, the picture of the previous frame would remain and hide that the empty
        // turn draws nothing.
        display->clear();
        handle.draw(*display, 0, 0);
        pixels.push_back(at(5, 5));
    }
    // Frame 1 is the second loaded image, Frame03; frame 2 lies past the
    // loaded frames.
    EXPECT_EQ(shown, (std::vector<std::string>{kRed, kBlue, "", kRed, kBlue, "", kRed}));
    EXPECT_EQ(pixels, (std::vector<Uint32>{kRedPixel, kBluePixel, kBlack, kRedPixel, kBluePixel,
                                           kBlack, kRedPixel}));
}

TEST_F(SkinTest, WithoutFpsASkinNeverAnimates)
{
    std::ostringstream trace;
    RecordingListener listener(trace, "s");
    // skn_Still has three frames but FPS = 0, while skn_Red gives no rate. Neither may start a
    // timer.
    for (const char* asset : {"skn_Still", "skn_Red"}) {
        SharedSkinHandle handle = manager->getSkin(asset);
        handle.addListener(&listener);
        EXPECT_EQ(handle.pendingTimer(), nullptr) << asset;
        runClockTo(fakeNow + 3000);
        EXPECT_EQ(handle.frame, 0) << asset;
        EXPECT_EQ(frameName(handle.currentTexture()), kRed) << asset;
    }
    EXPECT_EQ(trace.str(), "");
}

TEST_F(SkinTest, HandlesOfOneSkinShareItsFramesButAnimateOutOfStep)
{
    std::ostringstream trace;
    RecordingListener first(trace, "1");
    RecordingListener second(trace, "2");
    SharedSkinHandle one = manager->getSkin("skn_Anim");
    one.addListener(&first);
    runClockTo(1100);
    // The second handle starts at 1100, so its ticks fall at 1350 and 1600, while the first one
    // ticks at 1250 and 1500.
    SharedSkinHandle two = manager->getSkin("skn_Anim");
    two.addListener(&second);
    EXPECT_EQ(one.itemId, two.itemId);
    runClockTo(1600);
    EXPECT_EQ(trace.str(), "1:changed@1250 2:changed@1350 1:changed@1500 2:changed@1600 ");
    EXPECT_EQ(frameName(one.currentTexture()), kBlue);
    // Only this handle goes back to its first frame; position and timer belong to the handle, not
    // to the shared skin.
    two.restartAnimation();
    EXPECT_EQ(frameName(two.currentTexture()), kRed);

    // One object and one texture per frame image, loaded once.
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Anim"}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), 3 * kSmallBytes);
    // The user count is one because the skin holds the texture; the two handles add nothing to it.
    for (const char* name : {kRed, kGreen, kBlue})
        EXPECT_EQ(users(name), 1) << name;
}

TEST_F(SkinTest, CopiesAndAssignmentsRestartTheirOwnAnimation)
{
    std::ostringstream trace;
    RecordingListener target(trace, "t");
    RecordingListener source(trace, "s");
    SharedSkinHandle handle = manager->getSkin("skn_Anim");
    handle.addListener(&target);
    runClockTo(1250);
    ASSERT_EQ(handle.frame, 1);
    SharedSkinHandle other = manager->getSkin("skn_Still");
    other.addListener(&source);

    runClockTo(1300);
    // The new interval of 100 ms counts from this call, so the next tick comes at 1400 and not 100
    // ms after the last one.
    handle.setFPS(10);
    runClockTo(1400);
    EXPECT_EQ(trace.str(), "t:changed@1250 t:changed@1400 ");

    // Assignment takes the asset and its rate, keeps the target's listeners
    // and stops the old timer.
    trace.str("");
    // Assigned at 1400 with a rate of 4, so the first tick is due at 1650. The rate of 10 set on
    // the old animation does not carry over.
    handle = manager->getSkin("skn_Blink");
    EXPECT_EQ(handle.frame, 0);
    EXPECT_EQ(handle.frameCount(), 3);
    runClockTo(1640);
    EXPECT_EQ(trace.str(), "");
    runClockTo(1650);
    EXPECT_EQ(trace.str(), "t:changed@1650 ");

    trace.str("");
    // The source stands still, so no timer may remain on the target. The source's listener is not
    // taken over either.
    handle = other;
    EXPECT_EQ(handle.pendingTimer(), nullptr);
    EXPECT_EQ(frameName(handle.currentTexture()), kRed);
    runClockTo(3000);
    EXPECT_EQ(trace.str(), "");

    // A copy animates on its own and hears nobody's listeners.
    SharedSkinHandle animated = manager->getSkin("skn_Anim");
    animated.addListener(&source);
    runClockTo(3100);
    SharedSkinHandle copy(animated);
    EXPECT_NE(copy.pendingTimer(), animated.pendingTimer());
    trace.str("");
    runClockTo(3350);
    // The copy was made at 3100 and ticks at 3350, where its frame moves to 1; the silence in the
    // trace shows that it did not inherit the listener.
    EXPECT_EQ(trace.str(), "s:changed@3250 ");
    EXPECT_EQ(copy.frame, 1);

    SharedSkinHandle empty;
    // Assigning an empty handle has to leave the target as empty as one that was never set.
    handle = empty;
    EXPECT_FALSE(handle.isSet());
    EXPECT_EQ(handle.currentTexture(), 0);
}

TEST_F(SkinTest, DestroyedHandlesStopTheirTimers)
{
    std::ostringstream trace;
    RecordingListener listener(trace, "d");
    {
        // Held by pointer so that it is destroyed at 1250 with a repeating timer still pending; a
        // later call into it would reach a dead object.
        auto handle = std::make_unique<SharedSkinHandle>(manager->getSkin("skn_Anim"));
        handle->addListener(&listener);
        runClockTo(1250);
    }
    runClockTo(3000);
    EXPECT_EQ(trace.str(), "d:changed@1250 ");
}

TEST_F(SkinTest, NamesThatAreNoSkinGiveEmptyHandles)
{
    const std::size_t logSize = logText().size();
    std::ostringstream trace;
    RecordingListener listener(trace, "e");
    // An unknown name, assets of two other types, a section without a type and an empty name all
    // have to behave alike.
    for (const char* name : {"skn_Nowhere", "snd_Click", "mouse_Arrow", "Text", ""}) {
        SharedSkinHandle handle = manager->getSkin(name, true);
        handle.addListener(&listener);
        EXPECT_FALSE(handle.isSet()) << name;
        EXPECT_EQ(handle.currentTexture(), 0) << name;
        EXPECT_EQ(handle.currentMask(), nullptr) << name;
        EXPECT_EQ(handle.frameCount(), 0) << name;
        // A rate alone must not start a timer when there is no skin to animate.
        handle.setFPS(25);
        EXPECT_EQ(handle.pendingTimer(), nullptr) << name;
        handle.draw(*display, 0, 0);
        runClockTo(fakeNow + 500);
    }
    SharedSkinHandle defaulted;
    EXPECT_FALSE(defaulted.isSet());
    EXPECT_EQ(defaulted.currentTexture(), 0);
    EXPECT_EQ(trace.str(), "");
    EXPECT_EQ(manager->skinCache().bytesInUse(), 0u);
    EXPECT_TRUE(manager->skinCache().recentlyUsed().empty());
    // A name that gives no skin is not an error worth a line in the log.
    EXPECT_EQ(logText().size(), logSize);
}

TEST_F(SkinTest, TheLeastRecentlyUsedSkinIsDroppedFirst)
{
    // Room for two small skins at 800 bytes; a third would make 1200.
    manager->skinCache().setByteBudget(1000);
    acquire("skn_Red");
    acquire("skn_Green");
    // The second use moves skn_Red behind skn_Green, so skn_Green is the one to go when skn_Blue
    // arrives.
    acquire("skn_Red");
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Green", "skn_Red"}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), 2 * kSmallBytes);

    acquire("skn_Blue");
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Red", "skn_Blue"}));
    EXPECT_EQ(loaded("skn_Green"), nullptr);
    EXPECT_NE(loaded("skn_Red"), nullptr);
    EXPECT_EQ(manager->skinCache().bytesInUse(), 2 * kSmallBytes);

    acquire("skn_Yellow");
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Blue", "skn_Yellow"}));

    // A three-frame skin needs the room of two: both older ones go.
    acquire("skn_Anim");
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Anim"}));
    // At 1200 bytes this skin exceeds the budget of 1000 by itself, and it stays all the same.
    EXPECT_EQ(manager->skinCache().bytesInUse(), 3 * kSmallBytes);
}

TEST_F(SkinTest, UsingALoadedSkinNeverDropsAnything)
{
    acquire("skn_Red");
    acquire("skn_Green");
    acquire("skn_Blue");
    // Lowering the budget below the 1200 bytes in use drops nothing at once. Uses of loaded skins
    // only change their order, and the limit takes effect with the next load.
    manager->skinCache().setByteBudget(500);
    SharedSkinHandle red = manager->getSkin("skn_Red");
    EXPECT_NE(red.currentTexture(), 0);
    acquire("skn_Green");
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Blue", "skn_Red", "skn_Green"}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), 3 * kSmallBytes);

    acquire("skn_Yellow");
    // One more skin beside the new one would make 800 bytes against a budget of 500, so the three
    // older ones go together.
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Yellow"}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), kSmallBytes);
}

TEST_F(SkinTest, ASkinLargerThanTheBudgetEvictsTheRestAndStays)
{
    manager->skinCache().setByteBudget(1000);
    acquire("skn_Red");
    acquire("skn_Green");
    SharableSkin* big = acquire("skn_Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->frames.size(), 1u);
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Big"}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), kBigBytes);
    // The same object comes back, so the oversized skin was not dropped and loaded anew between
    // two uses.
    EXPECT_EQ(acquire("skn_Big"), big);

    acquire("skn_Red");
    // Once another skin needs room, the oversized one is dropped like the others.
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Red"}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), kSmallBytes);
}

TEST_F(SkinTest, ABudgetOfZeroNeverDrops)
{
    const char* const all[] = {"skn_Red", "skn_Green", "skn_Blue", "skn_Yellow", "skn_Big", "skn_Anim"};
    for (const char* asset : all)
        acquire(asset);
    EXPECT_EQ(manager->skinCache().byteBudget(), 0u);
    EXPECT_EQ(loadedSkins().size(), 6u);
    // Four single frames and the three of skn_Anim make seven small images. Bytes count per skin,
    // so the red, green and blue images are counted twice although their textures are shared.
    EXPECT_EQ(manager->skinCache().bytesInUse(), 7 * kSmallBytes + kBigBytes);
    for (const char* asset : all)
        EXPECT_NE(loaded(asset), nullptr) << asset;
}

TEST_F(SkinTest, ADroppedSkinReleasedItsTexturesAndReloadsOnTheNextUse)
{
    // Room for one small skin, so using either handle pushes out the skin of the other.
    manager->skinCache().setByteBudget(500);
    SharedSkinHandle red = manager->getSkin("skn_Red");
    SharedSkinHandle green = manager->getSkin("skn_Green");
    // Asking for the texture loads skn_Red again if it was dropped, so the id belongs to frames
    // that are in the cache now.
    const int firstRed = red.currentTexture();
    ASSERT_NE(firstRed, 0);
    EXPECT_EQ(users(kRed), 1);

    green.draw(*display, 0, 0);
    EXPECT_EQ(loaded("skn_Red"), nullptr);
    EXPECT_EQ(users(kRed), 0);
    // The old id is dead once the skin is dropped, so callers have to ask the handle for the
    // texture on each use instead of keeping the number.
    EXPECT_EQ(SDLDisplay::findTexture(firstRed), nullptr);
    EXPECT_EQ(users(kGreen), 1);

    // The handle outlives the dropped skin and loads it again here, which in turn pushes out
    // skn_Green.
    red.draw(*display, 50, 50);
    EXPECT_EQ(at(50, 50), kRedPixel);
    EXPECT_NE(loaded("skn_Red"), nullptr);
    EXPECT_EQ(users(kRed), 1);
    EXPECT_EQ(users(kGreen), 0);
    EXPECT_EQ(loaded("skn_Red")->frameNames, (std::vector<std::string>{kRed}));
    EXPECT_EQ(manager->skinCache().bytesInUse(), kSmallBytes);
    EXPECT_EQ(logText().find("Error:"), std::string::npos);
}

TEST_F(SkinTest, SkinsSharingAFrameImageShareItsTexture)
{
    // skn_Red with 400 bytes and skn_Blink with 800 fill this budget exactly; skn_Green then
    // forces out skn_Red, the older of the two.
    manager->skinCache().setByteBudget(3 * kSmallBytes);
    SharedSkinHandle red = manager->getSkin("skn_Red");
    SharedSkinHandle blink = manager->getSkin("skn_Blink");
    const int redTexture = red.currentTexture();
    EXPECT_EQ(blink.currentTexture(), redTexture);
    EXPECT_EQ(users(kRed), 2);

    acquire("skn_Green");
    EXPECT_EQ(loadedSkins(), (std::vector<std::string>{"skn_Blink", "skn_Green"}));
    // Dropping skn_Red gives back one of two uses, so the texture itself must stay for skn_Blink.
    EXPECT_EQ(users(kRed), 1);
    EXPECT_NE(SDLDisplay::findTexture(blink.currentTexture()), nullptr);
    blink.draw(*display, 0, 0);
    EXPECT_EQ(at(0, 0), kRedPixel);
}

} // namespace

namespace {

// Three sections name the same image, so plain, forced and masked loading can be tested against
// the same set of variants.
const char* const kScaledAssets = R"(
[skn_Shipped]
Type = Skin
Frame01 = skins\shipped.png

[skn_Own]
Type = Skin
Frame01 = skins\own.png

[skn_ShippedForced]
Type = Skin
ForcedSize = 20,15
Frame01 = skins\shipped.png

[skn_ShippedMasked]
Type = Skin
UseMask = 1
Frame01 = skins\shipped.png
)";

/// An SDL display whose scale a test sets, as a window of another size has.
class ScaledDisplay : public SDLDisplay {
public:
    // The manager is given this display directly, but it also has to be the current one, as
    // DisplayFixture is not used here.
    ScaledDisplay() : SDLDisplay(640, 480, 32, 0) { Display::current = this; }
    double scale() const override { return scaleValue; }
    // Changing this sends no notice to anyone, so a skin has to compare the scale when it is used.
    double scaleValue = 1.0;
};

/// The colour of the image made for each factor, so a test sees which one
/// a texture came from.
Uint32 factorColour(int factor)
{
    return rgba(40 * factor, 255 - 40 * factor, 10 * factor);
}

/// A skin package as the data generator lays it out: "skins\shipped.png"
/// 10 x 10 beside its variants "@2x" to "@4x" at 20 x 20 to 40 x 40, each in
/// its own colour, and a player's own "skins\own.png" of 12 x 8 without any.
class SkinScaleTest : public ::testing::Test {
protected:
    // Without DisplayFixture this set-up has to open the log and start SDL itself before the
    // display is made.
    void SetUp() override
    {
        MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        testing_support::PackageFiles files = {{"skins\\own.png", solidPng(12, 8, rgba(9, 9, 9), true)}};
        for (int factor = 1; factor <= zel::kLargestScaleVariant; ++factor)
            files.push_back({zel::scaleVariantName("skins\\shipped.png", factor),
                             solidPng(10 * factor, 10 * factor, factorColour(factor), true)});
        writePackage(files);
        writeFile(kAssetsFile, kScaledAssets);
        display = std::make_unique<ScaledDisplay>();
        ini = std::make_unique<IniFile>(kAssetsFile);
        ini->load();
        manager = std::make_unique<AssetManager>(*ini, display.get());
    }
    // Skins release their textures into the display, and the display needs SDL, which fixes this
    // order.
    void TearDown() override
    {
        manager.reset();
        display.reset();
        SDL_Quit();
    }

    /// The colour of the first pixel of the surface behind a texture.
    Uint32 sourceColour(int texture)
    {
        const TextureInfo* info = SDLDisplay::findTexture(texture);
        // Returns 0 for an unknown texture, a value that none of the factor colours has.
        return info && info->surface ? pixelAt(info->surface, 0, 0) : 0;
    }

    std::unique_ptr<ScaledDisplay> display;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> manager;
};

TEST_F(SkinScaleTest, AShippedSkinLoadsTheVariantAtOrAboveTheScaleAtItsDensity)
{
    // The smallest factor that is not below the scale is chosen, so 1.25 takes 2 and 2.5 takes 3.
    // A tiny excess such as 2.0000001 still counts as 2, and scales above 4 stay with the largest
    // variant.
    const struct {
        double scale;
        int factor;
    } cases[] = {{1.0, 1}, {1.25, 2}, {2.0, 2}, {2.0000001, 2}, {2.5, 3}, {3.0, 3}, {3.75, 4}, {4.0, 4}, {6.0, 4}};
    for (const auto& c : cases) {
        display->scaleValue = c.scale;
        SharedSkinHandle skin = manager->getSkin("skn_Shipped");
        const int texture = skin.currentTexture();
        ASSERT_NE(texture, 0) << c.scale;
        EXPECT_EQ(display->textureDensity(texture), c.factor) << c.scale;
        // The reported size is in logical units: the 30 x 30 image at density 3 still measures 10
        // x 10.
        EXPECT_EQ(display->textureSize(texture).width, 10) << c.scale;
        EXPECT_EQ(display->textureSize(texture).height, 10) << c.scale;
        EXPECT_EQ(sourceColour(texture), factorColour(c.factor)) << c.scale;
        EXPECT_EQ(display->textureName(texture), zel::scaleVariantName("skins\\shipped.png", c.factor));
    }
}

TEST_F(SkinScaleTest, ASkinWithoutVariantsLoadsItsOwnImageAtDensityOne)
{
    for (double scale : {1.0, 2.0, 3.0, 4.0}) {
        display->scaleValue = scale;
        SharedSkinHandle skin = manager->getSkin("skn_Own");
        const int texture = skin.currentTexture();
        ASSERT_NE(texture, 0) << scale;
        // The density says how the image was made, not how it is shown, so it stays at 1 while the
        // scale rises.
        EXPECT_EQ(display->textureDensity(texture), 1.0) << scale;
        EXPECT_EQ(display->textureSize(texture).width, 12) << scale;
        EXPECT_EQ(display->textureSize(texture).height, 8) << scale;
        EXPECT_EQ(display->textureName(texture), "skins\\own.png") << scale;
    }
}

TEST_F(SkinScaleTest, ALiveSkinPicksItsVariantAgainWhenTheScaleChanges)
{
    SharedSkinHandle skin = manager->getSkin("skn_Shipped");
    const int atOne = skin.currentTexture();
    const unsigned bytesAtOne = manager->skinCache().bytesInUse();
    EXPECT_EQ(bytesAtOne, 10u * 10u * 4u);
    EXPECT_EQ(skin.currentTexture(), atOne) << "the same scale keeps the loaded frames";

    display->scaleValue = 3.0;
    // Asking for the texture is what makes the skin notice the new scale and exchange its frames.
    const int atThree = skin.currentTexture();
    EXPECT_EQ(sourceColour(atThree), factorColour(3));
    EXPECT_EQ(display->textureUsers("skins\\shipped.png"), 0) << "the factor-1 frame is released";
    EXPECT_EQ(display->textureUsers(zel::scaleVariantName("skins\\shipped.png", 3)), 1);
    // The cache counts a skin by its room on the logical plane at any scale.
    EXPECT_EQ(manager->skinCache().bytesInUse(), bytesAtOne);
    // The frames were exchanged within the same cache entry, not added as a second one.
    EXPECT_EQ(manager->skinCache().recentlyUsed().size(), 1u);

    display->scaleValue = 1.0;
    EXPECT_EQ(sourceColour(skin.currentTexture()), factorColour(1));
    EXPECT_EQ(display->textureUsers(zel::scaleVariantName("skins\\shipped.png", 3)), 0);
}

TEST_F(SkinScaleTest, AForcedSizeIsMetAtTheVariantsFactor)
{
    display->scaleValue = 2.0;
    SharedSkinHandle skin = manager->getSkin("skn_ShippedForced");
    const int texture = skin.currentTexture();
    const TextureInfo* info = SDLDisplay::findTexture(texture);
    ASSERT_NE(info, nullptr);
    // The forced 20 x 15 is multiplied by factor 2 for the surface, so the skin keeps both its
    // logical size and the finer detail.
    EXPECT_EQ(info->surface->w, 40);
    EXPECT_EQ(info->surface->h, 30);
    EXPECT_EQ(display->textureSize(texture).width, 20);
    EXPECT_EQ(display->textureSize(texture).height, 15);
    EXPECT_EQ(sourceColour(texture), factorColour(2));
}

TEST_F(SkinScaleTest, MasksStayAtTheLogicalSizeForHitTests)
{
    display->scaleValue = 4.0;
    SharedSkinHandle skin = manager->getSkin("skn_ShippedMasked");
    ASSERT_NE(skin.currentTexture(), 0);
    const Mask* mask = skin.currentMask();
    ASSERT_NE(mask, nullptr);
    // The frame is loaded from the 40 x 40 variant, yet the mask is 10 x 10, so hit tests can use
    // logical coordinates without knowing the scale.
    EXPECT_EQ(mask->width, 10);
    EXPECT_EQ(mask->height, 10);
    // (9, 9) is the last pixel of the logical size; the image is opaque throughout, so it must be
    // solid.
    EXPECT_EQ(mask->at(9, 9), 0xFF);
}

} // namespace
