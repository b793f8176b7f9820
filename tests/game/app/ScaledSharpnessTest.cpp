// Text and skins in a window of three times the plane are drawn from the
// game's three-times images, as sharp as those: the same drawing from the
// plane-sized images alone, scaled up by the display, blurs every edge. The
// plane-sized images are copies of the game's own under names that have no
// larger variants beside them, named by an assets file of their own.

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/Files/ResourceManager.h"
#include "GameDataFixture.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/Skin.h"
#include "Graphics/SurfaceUtilities.h"
#include "TestSupport.h"
#include "UI/Font.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace testing_support {
namespace {

constexpr int kScale = 3;
constexpr const char* kPlainAssetsFile = "Assets_PlaneSized.ini";
/// Where the drawing lies on the plane, on a background of one colour.
const Rect kArea{20, 20, 300, 60};
const std::uint32_t kBackground = 0x203050;

/// A font or a skin of the game's assets, and the game's file of its
/// plane-sized image.
struct Asset {
    const char* name;
    const char* file;
    bool isFont;
};

const Asset kAssets[] = {
    {"fnt_Expo", "fonts\\Expo.png", true},
    {"fnt_Title", "fonts\\Title.png", true},
    {"skn_Button_Up", "images\\UI\\ButtonNormal.png", false},
    {"skn_Check_On", "images\\UI\\CheckOn.png", false},
};

void PrintTo(const Asset& asset, std::ostream* out)
{
    *out << asset.name;
}

const char* const kText = "Options Quit 0:42";

/// The alpha of the pixel at (x, y) of a 32-bit surface.
int alphaAt(SDL_Surface* surface, int x, int y)
{
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b, &a);
    return a;
}

int luminance(std::uint32_t rgb)
{
    return (299 * static_cast<int>((rgb >> 16) & 0xff) + 587 * static_cast<int>((rgb >> 8) & 0xff) +
            114 * static_cast<int>(rgb & 0xff)) / 1000;
}

class ScaledSharpnessTest : public GameDataFixture, public ::testing::WithParamInterface<Asset> {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        ASSERT_TRUE(display->resizeWindow(640 * kScale, 480 * kScale));
        ASSERT_DOUBLE_EQ(display->scale(), kScale);
    }

    void TearDown() override
    {
        plainAssets.reset();
        plainAssetsFile.reset();
        display->resizeWindow(640, 480);
        GameDataFixture::TearDown();
    }

    /// The plane-sized name of a game file: its copy in the working folder.
    static std::string plainName(const std::string& file)
    {
        return "PlaneSized_" + file.substr(file.rfind('\\') + 1);
    }

    /// Copies the resource name into the working folder as copy.
    static void copyOut(const std::string& name, const std::string& copy)
    {
        char* bytes = nullptr;
        const std::uint64_t size = ResourceManager::read(name, bytes);
        ASSERT_GT(size, 0u) << name;
        writeFile(copy, std::string(bytes, size));
        std::free(bytes);
    }

    /// An asset manager over one asset of the same name as asset whose image
    /// is the plane-sized copy.
    void makePlainAssets(const Asset& asset)
    {
        copyOut(asset.file, plainName(asset.file));
        const std::string characters = Font::characterListName(asset.file);
        if (asset.isFont && ResourceManager::exists(characters))
            copyOut(characters, Font::characterListName(plainName(asset.file)));
        const std::string section = std::string("[") + asset.name + "]\n";
        writeFile(kPlainAssetsFile, asset.isFont
                                        ? section + "Type=Font\nFilename=" + plainName(asset.file) + "\n"
                                        : section + "Type=Skin\nFrames=1\nFrame01=" + plainName(asset.file) + "\n");
        plainAssetsFile = std::make_unique<IniFile>(kPlainAssetsFile);
        plainAssetsFile->load();
        plainAssets = std::make_unique<AssetManager>(*plainAssetsFile, display);
    }

    /// Fills the area with the background and draws the asset into it from
    /// assets: the text in the font, or the skin at the area's top-left.
    void drawWith(AssetManager& from, const Asset& asset)
    {
        display->fillRect(kArea.x, kArea.y, kArea.w - 1, kArea.h - 1, (kBackground >> 16) & 0xff,
                          (kBackground >> 8) & 0xff, kBackground & 0xff, 255);
        if (asset.isFont) {
            FontHandle font = from.getFont(asset.name);
            ASSERT_NE(font.get(), nullptr);
            font.get()->drawText(display, kText, kArea.x + 2, kArea.y + 2, false);
        } else {
            SharedSkinHandle skin = from.getSkin(asset.name, true);
            skin.draw(*display, kArea.x, kArea.y);
        }
    }

    /// The device pixels across a horizontal edge that lie strictly between
    /// their neighbours, more than a step of a smooth shade from each: the
    /// ramp that blurring an edge leaves.
    int rampPixels() const
    {
        const Rect device = display->mapping().toDevice(kArea);
        int count = 0;
        for (int y = device.y; y < device.y + device.h; ++y)
            for (int x = device.x + 1; x + 1 < device.x + device.w; ++x) {
                const int left = luminance(bufferAt(x - 1, y));
                const int middle = luminance(bufferAt(x, y));
                const int right = luminance(bufferAt(x + 1, y));
                const bool between = (left < middle && middle < right) || (left > middle && middle > right);
                count += between && std::abs(middle - left) > 12 && std::abs(right - middle) > 12 ? 1 : 0;
            }
        return count;
    }

    /// The blocks of kScale x kScale device pixels, one per logical pixel of
    /// the area, that are not all of one colour: none when the drawing is a
    /// plane-sized image with every pixel repeated.
    int mixedBlocks() const
    {
        int count = 0;
        for (int y = kArea.y; y < kArea.y + kArea.h; ++y)
            for (int x = kArea.x; x < kArea.x + kArea.w; ++x) {
                const std::uint32_t first = bufferAt(x * kScale, y * kScale);
                bool mixed = false;
                for (int dy = 0; dy < kScale && !mixed; ++dy)
                    for (int dx = 0; dx < kScale && !mixed; ++dx)
                        mixed = bufferAt(x * kScale + dx, y * kScale + dy) != first;
                count += mixed ? 1 : 0;
            }
        return count;
    }

    /// The device pixels of the drawing that differ from the game's
    /// three-times image where that image is not transparent: the glyphs of
    /// the text one after the other, or the skin's image.
    int differencesFromTheLargeImage(const Asset& asset) const
    {
        SDL_Surface* image = loadSurface(zel::scaleVariantName(asset.file, kScale));
        EXPECT_NE(image, nullptr);
        if (!image)
            return -1;
        EXPECT_EQ(image->format->BytesPerPixel, 4);
        if (image->format->BytesPerPixel != 4) {
            SDL_FreeSurface(image);
            return -1;
        }
        // Where the image is keyed (a font's bottom-left colour, the engine's
        // magenta) the background shows; elsewhere its pixels are blended
        // onto the background by their alpha.
        const std::uint32_t key = asset.isFont ? colourAt(image, 0, image->h - 1) : 0xf000f0;
        int differing = 0;
        auto compare = [&](int imageX, int imageY, int width, int height, int deviceX, int deviceY) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t source = colourAt(image, imageX + x, imageY + y);
                    const int alpha = source == key ? 0 : alphaAt(image, imageX + x, imageY + y);
                    const std::uint32_t drawn = bufferAt(deviceX + x, deviceY + y);
                    for (int shift : {16, 8, 0}) {
                        const int from = static_cast<int>((source >> shift) & 0xff);
                        const int under = static_cast<int>((kBackground >> shift) & 0xff);
                        const int expected = under + (from - under) * alpha / 255;
                        if (std::abs(static_cast<int>((drawn >> shift) & 0xff) - expected) > 2) {
                            ++differing;
                            break;
                        }
                    }
                }
        };
        if (asset.isFont) {
            Font font(asset.file, display);
            EXPECT_EQ(font.drawingFactor(*display), kScale);
            int pen = kArea.x + 2;
            for (const char* c = kText; *c; ++c) {
                const auto listed = font.characters().find(static_cast<char32_t>(*c));
                const int index = font.characters().empty() ? *c - 33
                                  : listed == std::u32string::npos ? -1
                                                                   : static_cast<int>(listed);
                if (*c == ' ' || index < 0) {
                    pen += font.textWidth(std::string(1, *c));
                    continue;
                }
                const Glyph& large = font.glyphs(kScale)[index];
                compare(large.x, large.y, large.width, font.getHeight() * kScale, pen * kScale,
                        (kArea.y + 2) * kScale);
                pen += font.glyphs()[index].width;
            }
        } else {
            compare(0, 0, image->w, image->h, kArea.x * kScale, kArea.y * kScale);
        }
        SDL_FreeSurface(image);
        return differing;
    }

    std::unique_ptr<IniFile> plainAssetsFile;
    std::unique_ptr<AssetManager> plainAssets;
};

TEST_P(ScaledSharpnessTest, EdgesAreAsSharpAsTheThreeTimesImagesAndBlurredFromThePlaneSizedOnes)
{
    const Asset& asset = GetParam();
    ASSERT_TRUE(ResourceManager::exists(zel::scaleVariantName(asset.file, kScale)))
        << "the game ships a three-times image of " << asset.file;
    makePlainAssets(asset);

    drawWith(*assets, asset);
    const int sharpRamps = rampPixels();
    EXPECT_GT(mixedBlocks(), 0) << "not a plane-sized image with its pixels repeated";
    EXPECT_EQ(differencesFromTheLargeImage(asset), 0);

    drawWith(*plainAssets, asset);
    const int blurredRamps = rampPixels();
    EXPECT_GT(blurredRamps, 0) << "the plane-sized image was drawn";
    EXPECT_GT(differencesFromTheLargeImage(asset), 0) << "scaled up, the plane-sized image shows other pixels";
    EXPECT_LT(sharpRamps * 2, blurredRamps) << sharpRamps << " ramp pixels from the three-times image, "
                                            << blurredRamps << " from the plane-sized one scaled up";
}

INSTANTIATE_TEST_SUITE_P(GameAssets, ScaledSharpnessTest, ::testing::ValuesIn(kAssets),
                         [](const ::testing::TestParamInfo<Asset>& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

} // namespace
} // namespace testing_support
