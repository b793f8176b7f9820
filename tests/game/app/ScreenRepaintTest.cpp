// What the player sees when dialogs open and close over the main menu of the
// game's own definitions: the hover and the focus leave no marks behind, a
// change of video mode repaints everything, and the cursor follows the
// pointer out of the window and back. Pixels are read from the frames as
// they were flipped.

#include "game/app/OptionsDialog.h"

#include "GameDataFixture.h"
#include "TestSupport.h"
#include "UI/IniDialogHelper.h"
#include "UI/RadioButtonGroup.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "DialogRun.h"

#include <memory>
#include <string>

namespace testing_support {
namespace {

class ScreenRepaintTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        ui().setMouseCursor("mouse_Default");
        ui().setFont(assets->getFont("fnt_Expo"));
        writeFile("options.ini", "[Sound]\nFXVolume=64\nMusicVolume=32\n");
        menu = std::make_unique<IniBasedDialog>(dialogs.get(), "dlg_MainMenu", uiContext());
        menu->show();
    }

    void TearDown() override
    {
        menu->hide();
        menu.reset();
        RadioButtonGroup::remove("Mode");
        RadioButtonGroup::remove("Difficulty");
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        ui().cursor = MouseCursor();
        ui().setFont(FontHandle());
        game->pointerInWindow = true;
        GameDataFixture::TearDown();
    }

    /// The pixels of the last frame under the control, as one string.
    std::string drawn(IniBasedDialog& dialog, const std::string& name) const
    {
        const Rect at = control(dialog, name)->getAbsoluteRect();
        std::string pixels;
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                pixels += std::to_string(frameAt(x, y)) + ",";
        return pixels;
    }

    /// Puts the pointer on the control, as the player moves it there.
    void pointAt(IniBasedDialog& dialog, const std::string& name)
    {
        const Rect at = control(dialog, name)->getAbsoluteRect();
        warpPointer(at.x + at.w / 2, at.y + at.h / 2);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            game->update();
    }

    /// Runs the dialog modally over the menu; the steps as in ModalScript.
    int runOver(IniBasedDialog& dialog, std::vector<std::function<void()>> steps)
    {
        dialog.show();
        ModalScript script(dialog, std::move(steps));
        const int result = testing_support::runDialogScreen(dialog, &script);
        dialog.hide();
        menu->setDirty(true);
        return result;
    }

    static std::function<void()> key(SDLKey which)
    {
        return [which] {
            pushKey(true, which);
            pushKey(false, which);
        };
    }

    PictureBrowserFactoryHelper browserHelper;
    std::unique_ptr<IniBasedDialog> menu;
};

TEST_F(ScreenRepaintTest, OnlyTheFocusedButtonShowsTheFocusAndALostHoverIsRepainted)
{
    // The menu's buttons as they look untouched.
    warpPointer(600, 20);
    frames(3);
    const std::string creditsAtRest = drawn(*menu, "btn_MainMenu_Credits");
    const std::string optionsAtRest = drawn(*menu, "btn_MainMenu_Options");

    // Credits is clicked and its screen closed with Enter; then Options is
    // clicked and its screen closed with Escape.
    IniBasedDialog credits(dialogs.get(), "dlg_Credits", uiContext());
    pointAt(*menu, "btn_MainMenu_Credits");
    frames(2);
    clickOn(*menu, "btn_MainMenu_Credits");
    frames(2);
    const std::string creditsHovered = drawn(*menu, "btn_MainMenu_Credits");
    EXPECT_NE(creditsHovered, creditsAtRest);
    EXPECT_EQ(runOver(credits, {[] {}, key(SDLK_RETURN)}), 1);

    OptionsDialog options(dialogs.get(), "dlg_Options", game, uiContext());
    pointAt(*menu, "btn_MainMenu_Options");
    frames(2);
    clickOn(*menu, "btn_MainMenu_Options");
    frames(2);
    // The options panel opens with the pointer in it, away from the button.
    std::string optionsWhileOpen, creditsWhileOpen;
    EXPECT_EQ(runOver(options,
                      {[] { warpPointer(320, 240); }, [] {}, [] {},
                       [&] {
                           optionsWhileOpen = drawn(*menu, "btn_MainMenu_Options");
                           creditsWhileOpen = drawn(*menu, "btn_MainMenu_Credits");
                       },
                       key(SDLK_ESCAPE)}),
              0);
    frames(3);
    EXPECT_EQ(creditsWhileOpen, creditsAtRest) << "Credits shows neither hover nor focus";
    EXPECT_NE(optionsWhileOpen, optionsAtRest) << "Options keeps the focus";
    EXPECT_NE(drawn(*menu, "btn_MainMenu_Options"), drawn(*menu, "btn_MainMenu_Credits"));
    EXPECT_EQ(drawn(*menu, "btn_MainMenu_Credits"), creditsAtRest) << "one focus frame after closing";
}

TEST_F(ScreenRepaintTest, AButtonLeftHoveredBelowAnOpeningDialogIsRepaintedAtOnce)
{
    // The drawn cursor would stand over the button; only the button counts.
    game->pointerInWindow = false;
    warpPointer(600, 20);
    frames(3);
    const std::string optionsAtRest = drawn(*menu, "btn_MainMenu_Options");
    pointAt(*menu, "btn_MainMenu_Options");
    frames(3);
    const std::string optionsHovered = drawn(*menu, "btn_MainMenu_Options");
    ASSERT_NE(optionsHovered, optionsAtRest);

    // The dialog opens while the pointer still rests on the button, outside
    // the dialog: the button below is no longer hovered and shows it.
    IniBasedDialog credits(dialogs.get(), "dlg_AreYouSure", uiContext());
    std::string whileOpen;
    EXPECT_EQ(runOver(credits, {[] {}, [&] { whileOpen = drawn(*menu, "btn_MainMenu_Options"); },
                                key(SDLK_ESCAPE)}),
              0);
    EXPECT_NE(whileOpen, optionsHovered);
    EXPECT_EQ(whileOpen, optionsAtRest) << "the hover colour is gone while the dialog is open";
}

TEST_F(ScreenRepaintTest, AChangeOfVideoModeRepaintsTheScreenBehindTheDialog)
{
    frames(2);
    const std::uint32_t corner = frameAt(8, 8);
    const std::uint32_t logo = frameAt(320, 30);
    const std::uint32_t bar = frameAt(30, 450);
    ASSERT_NE(bar, 0u) << "the menu is on the screen";
    OptionsDialog options(dialogs.get(), "dlg_Options", game, uiContext());
    std::uint32_t cornerAfter = 1, logoAfter = 1, barAfter = 1;
    bool windowedAfter = true;
    const int result = runOver(options, {
        [&] { clickOn(options, "btn_Fullscreen"); },
        [] {},
        [] {},
        [&] {
            windowedAfter = display->isWindowed();
            cornerAfter = frameAt(8, 8);
            logoAfter = frameAt(320, 30);
            barAfter = frameAt(30, 450);
            clickOn(options, "btn_Options_Cancel");
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(windowedAfter);
    EXPECT_EQ(cornerAfter, corner) << "the menu behind the dialog is drawn again";
    EXPECT_EQ(logoAfter, logo);
    EXPECT_EQ(barAfter, bar);
}

TEST_F(ScreenRepaintTest, ADialogThatOpensTakesTheHoverFromTheThumbnailsUnderIt)
{
    auto* browser = dynamic_cast<PictureBrowser*>(control(*menu, "cus_MainMenu_Browser"));
    ASSERT_NE(browser, nullptr);
    pointAt(*menu, "cus_MainMenu_Browser");
    frames(2);
    ASSERT_EQ(UIThing::hoveredWidget, browser);
    const int hand = browser->getMouseCursor().skin.currentTexture();

    IniBasedDialog preview(dialogs.get(), "dlg_Preview", uiContext());
    UIThing* hoveredInPreview = nullptr;
    int cursorInPreview = -1;
    runOver(preview, {[&] {
                          hoveredInPreview = UIThing::hoveredWidget;
                          cursorInPreview = hoveredInPreview ? hoveredInPreview->getMouseCursor().skin.currentTexture()
                                                             : -1;
                      },
                      key(SDLK_ESCAPE)});
    ASSERT_NE(hoveredInPreview, nullptr);
    EXPECT_NE(hoveredInPreview, browser) << "the widget under the pointer is the preview's";
    EXPECT_NE(cursorInPreview, hand) << "the hand of the thumbnails is gone before the mouse moves";
    EXPECT_EQ(UIThing::hoveredWidget, browser) << "closing the preview gives the hover back";
}

TEST_F(ScreenRepaintTest, TheCursorLeavesTheWindowWithThePointer)
{
    // Over the bare bar at the bottom, where the arrow is drawn.
    warpPointer(560, 300);
    frames(3);
    const auto underPointer = [this] {
        std::vector<std::uint32_t> pixels;
        for (int y = 300; y < 310; ++y)
            for (int x = 560; x < 568; ++x)
                pixels.push_back(frameAt(x, y));
        return pixels;
    };
    const std::vector<std::uint32_t> withCursor = underPointer();

    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = 0;
    event.active.state = SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    frames(2);
    const std::vector<std::uint32_t> bare = underPointer();
    EXPECT_NE(bare, withCursor) << "no cursor at the window's edge once the pointer has left";
    EXPECT_EQ(bare, std::vector<std::uint32_t>(bare.size(), bare.front())) << "the bare bar is repainted there";

    event.active.gain = 1;
    SDL_PushEvent(&event);
    frames(2);
    EXPECT_EQ(underPointer(), withCursor) << "the cursor comes back with the pointer";
}

TEST_F(ScreenRepaintTest, AChangeOfVideoModeShowsOnePointerAtThePointersPlace)
{
    MouseCursor& arrow = ui().cursor;
    ASSERT_TRUE(display->hasTexture(arrow.skin.currentTexture()));
    const TextureSize size = display->textureSize(arrow.skin.currentTexture());
    const auto whole = [this] {
        std::vector<std::uint32_t> pixels;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px)
                pixels.push_back(frameAt(px, py));
        return pixels;
    };
    // Every pixel where the frame with the pointer differs from the same
    // screen with the pointer gone from the window lies in the arrow drawn
    // with its hot spot at (x, y).
    const auto pointerOnlyAt = [&](int x, int y, const std::vector<std::uint32_t>& withPointer) {
        const Rect arrowAt{x - arrow.hotSpotX, y - arrow.hotSpotY, size.width, size.height};
        int inside = 0, outside = 0;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px)
                if (withPointer[static_cast<std::size_t>(py * 640 + px)] != frameAt(px, py))
                    ++(px >= arrowAt.x && px < arrowAt.x + arrowAt.w && py >= arrowAt.y && py < arrowAt.y + arrowAt.h
                           ? inside
                           : outside);
        return ::testing::AssertionResult(inside > 0 && outside == 0)
               << inside << " pointer pixels at (" << x << ", " << y << "), " << outside << " elsewhere";
    };
    // The top left corner as the menu draws it, the dialog not covering it.
    const auto corner = [this] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                pixels.push_back(frameAt(x, y));
        return pixels;
    };
    warpPointer(600, 20);
    frames(3);
    const std::vector<std::uint32_t> cornerAtRest = corner();

    OptionsDialog options(dialogs.get(), "dlg_Options", game, uiContext());
    Rect fullscreenAt, windowedAt;
    std::vector<::testing::AssertionResult> seen;
    std::vector<int> cornerChanges;
    // A look keeps the frame with the pointer and takes the pointer out of
    // the window; the next frame shows the screen without it.
    Rect lookedAt;
    std::vector<std::uint32_t> withPointer;
    const auto look = [&](const Rect& at) {
        lookedAt = at;
        withPointer = whole();
        game->pointerInWindow = false;
    };
    const auto compare = [&] {
        game->pointerInWindow = true;
        seen.push_back(pointerOnlyAt(lookedAt.x + lookedAt.w / 2, lookedAt.y + lookedAt.h / 2, withPointer));
        const std::vector<std::uint32_t> now = corner();
        int changed = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            changed += now[i] != cornerAtRest[i];
        cornerChanges.push_back(changed);
    };
    runOver(options, {
        [&] {
            fullscreenAt = control(options, "btn_Fullscreen")->getAbsoluteRect();
            pointAt(options, "btn_Fullscreen");
        },
        [] {},
        [&] { clickOn(options, "btn_Fullscreen"); },
        [] {},
        [] {},
        [&] {
            // Full screen, the pointer where the player clicked.
            EXPECT_FALSE(display->isWindowed());
            look(fullscreenAt);
        },
        [&] {
            compare();
            windowedAt = control(options, "btn_Windowed")->getAbsoluteRect();
            pointAt(options, "btn_Windowed");
        },
        [] {},
        [] {},
        [&] { look(windowedAt); },
        [&] {
            compare();
            clickOn(options, "btn_Windowed");
        },
        [] {},
        [] {},
        [&] {
            // Back in the window, the pointer still on the button it clicked.
            EXPECT_TRUE(display->isWindowed());
            look(windowedAt);
        },
        [&] {
            compare();
            warpPointer(500, 400);
        },
        [] {},
        [] {},
        [&] { look(Rect{500, 400, 0, 0}); },
        [&] {
            compare();
            options.endModal(0);
        },
    });
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i]);
        EXPECT_EQ(cornerChanges[i], 0) << "nothing drawn at (0, 0)";
    }
}

/// Every dialog of the definitions, opened over the main menu and closed
/// again as the screen flow does it (the menu's own modal run follows),
/// leaves the screen exactly as the menu alone draws it.
TEST_F(ScreenRepaintTest, NothingIsLeftBehindWhenAnyDialogCloses)
{
    game->pointerInWindow = false;
    const auto runMenu = [this] {
        ModalScript script(*menu, {[] {}, [] {}, [this] { menu->endModal(0); }});
        testing_support::runDialogScreen(*menu, &script);
    };
    runMenu();
    SDL_Surface* alone = SDL_ConvertSurface(display->surface(), display->surface()->format, SDL_SWSURFACE);
    ASSERT_NE(alone, nullptr);
    int dialogsSeen = 0;
    for (const auto& [sectionName, section] : dialogs->sections()) {
        if (sectionName.rfind("dlg_", 0) != 0 || sectionName == "dlg_MainMenu")
            continue;
        SCOPED_TRACE(sectionName);
        ++dialogsSeen;
        {
            IniBasedDialog dialog(dialogs.get(), sectionName, uiContext());
            int covered = 0;
            runOver(dialog, {[] {},
                             [&] {
                                 for (int y = 0; y < 480; y += 4)
                                     for (int x = 0; x < 640; x += 4)
                                         covered += frameAt(x, y) != colourAt(alone, x, y);
                             },
                             [&] { dialog.endModal(0); }});
            EXPECT_GT(covered, 500) << "the dialog was on the screen";
        }
        RadioButtonGroup::remove("Mode");
        RadioButtonGroup::remove("Difficulty");
        runMenu();
        int differing = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                differing += colourAt(display->surface(), x, y) != colourAt(alone, x, y);
        EXPECT_EQ(differing, 0) << "pixels left behind";
    }
    SDL_FreeSurface(alone);
    EXPECT_GE(dialogsSeen, 9);
}

} // namespace
} // namespace testing_support
