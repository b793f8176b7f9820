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
        game->ui.setMouseCursor("mouse_Default");
        game->ui.setFont(assets->getFont("fnt_Expo"));
        writeFile("options.ini", "[Sound]\nFXVolume=64\nMusicVolume=32\n");
        menu = std::make_unique<IniBasedDialog>(dialogs.get(), "dlg_MainMenu");
        menu->show();
    }

    void TearDown() override
    {
        menu->hide();
        menu.reset();
        RadioButtonGroup::remove("Mode");
        RadioButtonGroup::remove("Difficulty");
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        game->ui.cursor = MouseCursor();
        game->ui.setFont(FontHandle());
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
        const int result = dialog.doModal(&script);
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
    IniBasedDialog credits(dialogs.get(), "dlg_Credits");
    pointAt(*menu, "btn_MainMenu_Credits");
    frames(2);
    clickOn(*menu, "btn_MainMenu_Credits");
    frames(2);
    const std::string creditsHovered = drawn(*menu, "btn_MainMenu_Credits");
    EXPECT_NE(creditsHovered, creditsAtRest);
    EXPECT_EQ(runOver(credits, {[] {}, key(SDLK_RETURN)}), 1);

    OptionsDialog options(dialogs.get(), "dlg_Options");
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
    IniBasedDialog credits(dialogs.get(), "dlg_AreYouSure");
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
    OptionsDialog options(dialogs.get(), "dlg_Options");
    std::uint32_t cornerAfter = 1, logoAfter = 1, barAfter = 1;
    bool windowedAfter = true;
    const int result = runOver(options, {
        [&] { clickOn(options, "btn_Fullscreen"); },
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

    IniBasedDialog preview(dialogs.get(), "dlg_Preview");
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
    const auto cursorShown = [this] {
        int differing = 0;
        for (int y = 300; y < 310; ++y)
            for (int x = 560; x < 568; ++x)
                differing += frameAt(x, y) != bufferAt(x, y);
        return differing > 0;
    };
    EXPECT_TRUE(cursorShown());

    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = 0;
    event.active.state = SDL_APPMOUSEFOCUS;
    SDL_PushEvent(&event);
    frames(2);
    EXPECT_FALSE(cursorShown()) << "no cursor at the window's edge once the pointer has left";

    event.active.gain = 1;
    SDL_PushEvent(&event);
    frames(2);
    EXPECT_TRUE(cursorShown());
}

/// Every dialog of the definitions, opened over the main menu and closed
/// again as the screen flow does it (the menu's own modal run follows),
/// leaves the screen exactly as the menu alone draws it.
TEST_F(ScreenRepaintTest, NothingIsLeftBehindWhenAnyDialogCloses)
{
    game->pointerInWindow = false;
    const auto runMenu = [this] {
        ModalScript script(*menu, {[] {}, [] {}, [this] { menu->endModal(0); }});
        menu->doModal(&script);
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
            IniBasedDialog dialog(dialogs.get(), sectionName);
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
