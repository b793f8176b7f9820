// What moving the pointer over the real main menu presents: the cursor's
// old and new rectangles and the controls whose hover changed, never the
// whole screen; and with no input, nothing at all.

#include "game/app/StartUp.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"

#include "GameDataFixture.h"
#include "UI/IniDialogHelper.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace testing_support {
namespace {

class MenuFramesTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        copyPicturePackages();
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        ui().setMouseCursor(kDefaultCursorAsset);
        ui().setFont(assets->getFont(kDefaultFontAsset));
        menu = std::make_unique<MainMenuDlg>(dialogs.get(), "dlg_MainMenu", uiContext());
        menu->show();
        warpPointer(400, 250);
        for (int frame = 0; frame < 5; ++frame)
            game->update();
        ASSERT_GT(shownCursorArea(), 0) << "a cursor is drawn";
    }

    /// The size of the cursor shown now, the hovered widget's.
    long long shownCursorArea()
    {
        UIThing* hovered = UIThing::hoveredWidget;
        MouseCursor& shown = hovered ? hovered->getMouseCursor() : ui().cursor;
        const TextureSize size = display->textureSize(shown.skin.currentTexture());
        return static_cast<long long>(size.width) * size.height;
    }

    void TearDown() override
    {
        menu->hide();
        menu.reset();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        ui().cursor = MouseCursor();
        ui().font = FontHandle();
        GameDataFixture::TearDown();
    }

    /// Moves the pointer and runs the frames that show it; the pixels
    /// presented meanwhile.
    long long pixelsPresentedByMovingTo(int x, int y)
    {
        const long long before = display->presentedPixels;
        warpPointer(x, y);
        for (int frame = 0; frame < 3; ++frame)
            game->update();
        return display->presentedPixels - before;
    }

    PictureBrowserFactoryHelper browserHelper;
    std::unique_ptr<MainMenuDlg> menu;
};

TEST_F(MenuFramesTest, WithoutInputTheMenuPresentsNothing)
{
    const int presents = display->flips;
    for (int frame = 0; frame < 50; ++frame) {
        now += ZK_Game::kThinkInterval;
        game->update();
    }
    EXPECT_EQ(display->flips, presents);
}

TEST_F(MenuFramesTest, MovingThePointerPresentsTheCursorAndWhatItsHoverChangedOnly)
{
    const long long browserCursor = shownCursorArea();
    EXPECT_EQ(pixelsPresentedByMovingTo(430, 270), 2 * browserCursor)
        << "within one thumbnail only the cursor's two rectangles";

    // Onto the next thumbnail: the browser frames the one pointed at and the
    // caption below it names it.
    const Rect browserArea = menu->browser->getAbsoluteRect();
    const long long toNeighbour = pixelsPresentedByMovingTo(430 + 133, 270);
    EXPECT_GE(toNeighbour, static_cast<long long>(browserArea.w) * browserArea.h);
    EXPECT_LT(toNeighbour, 640 * 480 / 2) << "never the whole screen";

    // From a spot of the menu that no control takes to a button and back.
    const int cornerX = 560;
    const int cornerY = 12;
    pixelsPresentedByMovingTo(cornerX, cornerY);
    const Rect options = menu->findChildByName("btn_MainMenu_Options")->getAbsoluteRect();
    const long long buttonArea = static_cast<long long>(options.w) * options.h;
    const long long arrowCursor = shownCursorArea();
    EXPECT_EQ(pixelsPresentedByMovingTo(cornerX - 60, cornerY + 28), 2 * arrowCursor)
        << "where nothing is hovered only the cursor's two rectangles";
    const long long onButton = pixelsPresentedByMovingTo(options.x + 20, options.y + 10);
    EXPECT_GE(onButton, buttonArea) << "the button shows that it is pointed at";
    EXPECT_LE(onButton, buttonArea + 2 * arrowCursor)
        << "the button, the cursor's old place and the cursor's new place, once each";

    const long long offButton = pixelsPresentedByMovingTo(cornerX, cornerY);
    EXPECT_GE(offButton, buttonArea) << "the button shows it is left";
    EXPECT_LE(offButton, buttonArea + 2 * arrowCursor);
    EXPECT_LT(std::max(onButton, offButton), 640 * 480 / 20);
}

} // namespace
} // namespace testing_support
