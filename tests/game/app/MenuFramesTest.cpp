// What moving the pointer over the real main menu presents: the cursor's
// old and new rectangles and the controls whose hover changed, never the
// whole screen; and with no input, nothing at all.

#include "game/app/StartUp.h"
#include "game/library/MainMenuDlg.h"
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
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            if (entry.path().extension() == ".picpak")
                fs::copy_file(entry.path(), entry.path().filename());
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        game->ui.setMouseCursor(kDefaultCursorAsset);
        game->ui.setFont(assets->getFont(kDefaultFontAsset));
        menu = std::make_unique<MainMenuDlg>(dialogs.get(), "dlg_MainMenu");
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
        MouseCursor& shown = hovered ? hovered->getMouseCursor() : game->ui.cursor;
        const TextureSize size = display->textureSizes[shown.skin.currentTexture()];
        return static_cast<long long>(size.width) * size.height;
    }

    void TearDown() override
    {
        menu->hide();
        menu.reset();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        game->ui.cursor = MouseCursor();
        game->ui.font = FontHandle();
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
        << "within the picture browser only the cursor's two rectangles";

    const Rect options = menu->findChildByName("btn_MainMenu_Options")->getAbsoluteRect();
    const long long buttonArea = static_cast<long long>(options.w) * options.h;
    const long long onButton = pixelsPresentedByMovingTo(options.x + 20, options.y + 10);
    const long long arrowCursor = shownCursorArea();
    EXPECT_GE(onButton, buttonArea) << "the button shows that it is pointed at";
    EXPECT_LE(onButton, buttonArea + browserCursor + 2 * arrowCursor)
        << "the button, the cursor's old place and the cursor's new place, once each";

    const long long offButton = pixelsPresentedByMovingTo(430, 270);
    EXPECT_GE(offButton, buttonArea) << "the button shows it is left";
    EXPECT_LE(offButton, buttonArea + browserCursor + 2 * arrowCursor);
    EXPECT_LT(std::max(onButton, offButton), 640 * 480 / 20) << "never the whole screen";
}

} // namespace
} // namespace testing_support
