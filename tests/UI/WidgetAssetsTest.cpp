/*
 * Checks how widgets get their looks and sounds from INI sections and game assets. Most tests
 * build a control with readControl, which writes the section to disk, loads it back, hands the
 * widget the game's context and lets it read its properties. They then attach the widget to the
 * root, feed pointer or key input, run game->update() and look at pixels, focus state or playing
 * sounds. Fonts and cursors follow one pattern, the widget's own value first, then the parent's,
 * then the root's. Widgets are locals linked by raw pointers, and the hovered widget is static
 * state shared between them.
 */
#include "UI/Container.h"
#include "UI/MouseCursor.h"
#include "UI/UISystem.h"
#include "UI/UIThing.h"

#include "Core/Files/IniFile.h"
#include "UIAssetsFixture.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::ColourBox;
using testing_support::EventTrace;
using testing_support::place;
using testing_support::UIAssetsFixture;

namespace {

const std::uint32_t kYellow = 0xffff00;
const std::uint32_t kCyan = 0x00ffff;
const std::uint32_t kNavy = 0x000080;
const std::uint32_t kBlack = 0x000000;
const std::uint32_t kRed = 0xff0000;

// Polls every 5 ms and tests the condition before the clock, so a condition that already holds
// returns true without sleeping. The tick difference is taken in unsigned arithmetic, which stays
// right when the SDL counter wraps around.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const Uint32 start = SDL_GetTicks();
    while (!condition()) {
        if (static_cast<int>(SDL_GetTicks() - start) > timeoutMs)
            return false;
        SDL_Delay(5);
    }
    return true;
}

class WidgetAssetsTest : public UIAssetsFixture {
protected:
    /// A control built from a section of INI text with the game's services,
    /// as a dialog of the game builds it.
    void readControl(UIThing& widget, const std::string& sectionText)
    {
        // The header is prepended here so that callers pass bare property lines; its name must
        // match the section("ctl") lookup below.
        testing_support::writeFile("Control.ini", "[ctl]\n" + sectionText);
        IniFile definition("Control.ini");
        definition.load();
        // The context goes in before the properties are read, because keys such as Font, Mouse and
        // TextAsset hold asset names that need the game's services to resolve.
        widget.setContext(uiContext());
        widget.readProperties(definition.section("ctl"));
    }

    /// Renders a frame with SDL's pointer at (x, y).
    void frameWithPointerAt(int x, int y)
    {
        // The pointer has to be moved before the input is refreshed and the frame is run, or the
        // frame would still see the old position.
        warpPointer(x, y);
        game->refreshInput();
        game->update();
    }
};

TEST_F(WidgetAssetsTest, CommonPropertiesFromAControlSection)
{
    struct Case {
        const char* section;
        Rect rect;
        int id;
        RGBAColor colour;
        const char* text;
    };
    // Alpha 0 is what a widget keeps when its section has no BackgroundColor, so it paints no
    // background.
    const RGBAColor none{0, 0, 0, 0};
    // Commas and blanks both separate numbers and empty items are dropped, so "1,,2, ,3,4" gives
    // 1,2,3,4. Any count other than four, as with two or five numbers here, leaves the rectangle
    // at -1 throughout. Colours are more lenient: a missing green or blue becomes 0, a missing
    // alpha 255, and a word counts as 0, so "red, 5" gives 0,5,0,255. TextAsset wins over Text
    // when both are present.
    const Case cases[] = {
        {"", Rect{-1, -1, -1, -1}, 0, none, "old"},
        {"Position = 10, 20 30,40\nId = 7\n", Rect{10, 20, 30, 40}, 7, none, "old"},
        {"Position = 10,\t20\r\n", Rect{-1, -1, -1, -1}, 0, none, "old"},
        {"Position = 1,2,3,4,5\n", Rect{-1, -1, -1, -1}, 0, none, "old"},
        {"Position = 1,,2, ,3,4\nId = x\n", Rect{1, 2, 3, 4}, 0, none, "old"},
        {"BackgroundColor = 255, 0, 0\n", Rect{-1, -1, -1, -1}, 0, RGBAColor{255, 0, 0, 255}, "old"},
        {"BackgroundColor = 255 0 0 0\n", Rect{-1, -1, -1, -1}, 0, RGBAColor{255, 0, 0, 0}, "old"},
        {"BackgroundColor = 12\n", Rect{-1, -1, -1, -1}, 0, RGBAColor{12, 0, 0, 255}, "old"},
        {"BackgroundColor = red, 5\n", Rect{-1, -1, -1, -1}, 0, RGBAColor{0, 5, 0, 255}, "old"},
        {"Text = Play\n", Rect{-1, -1, -1, -1}, 0, none, "Play"},
        {"Text = Play\nTextAsset = txt_Title\n", Rect{-1, -1, -1, -1}, 0, none, "From the assets"},
    };
    for (const Case& c : cases) {
        // The box starts at 5,5,5,5, so the -1 values expected above prove that reading replaces
        // the rectangle even when Position is missing or malformed.
        ColourBox box("box", Rect{5, 5, 5, 5});
        box.text = "old";
        // Cleared so that the dirty flag checked below can come from readControl alone.
        box.setDirty(false);
        readControl(box, c.section);
        SCOPED_TRACE(c.section);
        EXPECT_TRUE(box.propertiesRead);
        EXPECT_TRUE(box.isDirty()) << "setRect is always called";
        EXPECT_EQ(box.rect.x, c.rect.x);
        EXPECT_EQ(box.rect.y, c.rect.y);
        EXPECT_EQ(box.rect.w, c.rect.w);
        EXPECT_EQ(box.rect.h, c.rect.h);
        EXPECT_EQ(box.id, c.id);
        EXPECT_EQ(box.backgroundColor.r, c.colour.r);
        EXPECT_EQ(box.backgroundColor.g, c.colour.g);
        EXPECT_EQ(box.backgroundColor.b, c.colour.b);
        EXPECT_EQ(box.backgroundColor.a, c.colour.a);
        EXPECT_EQ(box.getText(), c.text);
        EXPECT_FALSE(box.font.isSet());
        EXPECT_FALSE(box.cursor.isSet());
    }
}

TEST_F(WidgetAssetsTest, ABackgroundColourFromTheDefinitionFillsOpaqueRedOrNothing)
{
    Container screen;
    place(screen, "screen", Rect{0, 0, 640, 480});
    // With an empty draw, whatever pixels appear come from the background fill.
    struct Empty : UIThing {
        void draw(Display&) override {}
    } opaque, transparent;
    readControl(opaque, "Position = 10, 10, 20, 20\nBackgroundColor = 255, 0, 0\n");
    readControl(transparent, "Position = 50, 10, 20, 20\nBackgroundColor = 255, 0, 0, 0\n");
    screen.addChild(&opaque);
    screen.addChild(&transparent);
    ui().addChild(&screen);
    game->update();
    // Position 10, 10, 20, 20 covers pixels 10 through 29, so (29, 29) is the last one filled and
    // (30, 30) the first left black. (60, 20) lies within the second widget, whose alpha of 0 must
    // leave it unpainted.
    EXPECT_EQ(bufferAt(10, 10), kRed);
    EXPECT_EQ(bufferAt(29, 29), kRed);
    EXPECT_EQ(bufferAt(30, 30), kBlack);
    EXPECT_EQ(bufferAt(60, 20), kBlack);
}

TEST_F(WidgetAssetsTest, FontsAreInheritedFromTheDialogAndThenFromTheRoot)
{
    ui().setFont(assets->getFont("fnt_Expo"));
    Container dialog, plain;
    ColourBox inDialog("inDialog", Rect{}), own("own", Rect{}), inPlain("inPlain", Rect{});
    readControl(dialog, "Font = fnt_Dialog\n");
    // This control sits in the same dialog as inDialog but names its own font, which must beat the
    // dialog's.
    readControl(own, "Font = fnt_Control\n");
    readControl(inDialog, "Text = no font\n");
    dialog.addChild(&inDialog);
    dialog.addChild(&own);
    plain.addChild(&inPlain);
    ui().addChild(&dialog);
    ui().addChild(&plain);

    EXPECT_EQ(inDialog.getFont().itemId, assets->getFont("fnt_Dialog").itemId);
    EXPECT_EQ(own.getFont().itemId, assets->getFont("fnt_Control").itemId);
    EXPECT_EQ(inPlain.getFont().itemId, assets->getFont("fnt_Expo").itemId);
    ColourBox detached("detached", Rect{});
    EXPECT_FALSE(detached.getFont().isSet()) << "no parent and no UI system to inherit from";
    // A context is enough to reach the root's font; no parent is needed.
    detached.setContext(uiContext());
    EXPECT_EQ(detached.getFont().itemId, assets->getFont("fnt_Expo").itemId);

    // inPlain returned fnt_Expo a moment ago, so losing it here shows that an inherited font is
    // looked up on each request and not stored in the child.
    ui().setFont(FontHandle());
    EXPECT_FALSE(inPlain.getFont().isSet());
    EXPECT_FALSE(ui().getFont().isSet());
}

TEST_F(WidgetAssetsTest, ACursorAssetCarriesItsSkinAndHotSpot)
{
    const MouseCursor withHotSpot(game->assets, "mouse_Default");
    EXPECT_TRUE(withHotSpot.isSet());
    EXPECT_EQ(withHotSpot.hotSpotX, 8);
    EXPECT_EQ(withHotSpot.hotSpotY, 8);
    const MouseCursor without(game->assets, "mouse_Hand");
    EXPECT_TRUE(without.isSet());
    // A cursor without a hot spot reports -1, and drawing subtracts that value as it is: a pointer
    // at 50 puts the image at 51.
    EXPECT_EQ(without.hotSpotX, -1);
    EXPECT_EQ(without.hotSpotY, -1);
    // An unknown name, a null asset source and default construction each give an unset cursor
    // rather than an error.
    EXPECT_FALSE(MouseCursor(game->assets, "mouse_Unknown").isSet());
    EXPECT_FALSE(MouseCursor(nullptr, "mouse_Default").isSet());
    EXPECT_FALSE(MouseCursor().isSet());

    ColourBox box("box", Rect{});
    box.setMouseCursor("");
    EXPECT_FALSE(box.cursor.isSet());
    readControl(box, "Mouse = mouse_Hand\n");
    EXPECT_TRUE(box.cursor.isSet());
    // Comparing addresses proves that the box hands out its own cursor object and not an inherited
    // one that happens to be equal.
    EXPECT_EQ(&box.getMouseCursor(), &box.cursor);
}

TEST_F(WidgetAssetsTest, TheCursorIsDrawnAtItsHotSpotAndLeavesNoTrail)
{
    ui().setMouseCursor("mouse_Default");
    frameWithPointerAt(100, 100);
    // The hot spot 8,8 is subtracted from the pointer, so the image starts at 100 - 8 = 92. It is
    // still there at 107 and gone at 108.
    EXPECT_EQ(frameAt(92, 92), kYellow);
    EXPECT_EQ(frameAt(107, 107), kYellow);
    EXPECT_EQ(frameAt(91, 92), kBlack);
    EXPECT_EQ(frameAt(108, 107), kBlack);
    EXPECT_EQ(bufferAt(92, 92), kYellow) << "the buffer holds what was presented, the cursor included";
    EXPECT_EQ(bufferAt(91, 92), kBlack);

    frameWithPointerAt(300, 300);
    // One more frame with the pointer at rest, so the old spot must also stay clean when nothing
    // moves.
    game->update();
    EXPECT_EQ(frameAt(100, 100), kBlack) << "no trail where the pointer was";
    EXPECT_EQ(bufferAt(100, 100), kBlack);
    EXPECT_EQ(frameAt(300, 300), kYellow);
}

TEST_F(WidgetAssetsTest, TheHoveredWidgetsCursorIsInheritedUpToTheRoot)
{
    ui().setMouseCursor("mouse_Default");
    Container dialog, plain;
    place(dialog, "dlg", Rect{0, 0, 320, 480});
    place(plain, "plain", Rect{320, 0, 320, 480});
    dialog.setContext(uiContext());
    dialog.setMouseCursor("mouse_Dialog");
    // Child rectangles are relative to their parent: inPlain starts at x = 320 + 10 = 330, which
    // is why the pointer at 350 hits it below.
    ColourBox hand("hand", Rect{10, 10, 100, 100}, kRed);
    ColourBox inDialog("inDialog", Rect{10, 200, 100, 100}, kRed);
    ColourBox inPlain("inPlain", Rect{10, 10, 100, 100}, kRed);
    hand.setContext(uiContext());
    hand.setMouseCursor("mouse_Hand");
    dialog.addChild(&hand);
    dialog.addChild(&inDialog);
    plain.addChild(&inPlain);
    Container screen;
    place(screen, "screen", Rect{0, 0, 640, 480});
    screen.addChild(&dialog);
    screen.addChild(&plain);
    ui().addChild(&screen);

    struct Case {
        int x, y;
        const UIThing* hovered;
        int drawnX, drawnY;
        std::uint32_t colour;
    };
    // The expected corner is the pointer minus the hot spot: 350 - 8 = 342 for the root's cursor,
    // 50 + 1 = 51 for the hand.
    const Case cases[] = {
        {50, 50, &hand, 51, 51, kCyan},           // own cursor, no hot spot
        {50, 250, &inDialog, 50, 250, kNavy},     // the dialog's, hot spot 0,0
        {200, 400, &dialog, 200, 400, kNavy},     // the dialog itself
        {350, 50, &inPlain, 342, 42, kYellow},    // the root's, hot spot 8,8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        frameWithPointerAt(c.x, c.y);
        game->update();
        EXPECT_EQ(UIThing::hoveredWidget, c.hovered);
        EXPECT_EQ(frameAt(c.drawnX, c.drawnY), c.colour);
        // The pixel diagonally before the corner must differ; otherwise the check above would pass
        // for a cursor drawn too far up and left.
        EXPECT_NE(frameAt(c.drawnX - 1, c.drawnY - 1), c.colour);
    }
}

TEST_F(WidgetAssetsTest, ACarriedImageReplacesTheCursorUntilItIsPutDown)
{
    ui().setMouseCursor("mouse_Default");
    SDL_Surface* image = display->createSurface(50, 50);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 0xff, 0, 0));
    // The surface is freed straight after this call, so from here on the image is known by its
    // texture number, which the test gives back at the end.
    const int texture = display->prepareTexture(image, "piece");
    SDL_FreeSurface(image);

    ui().setCarriedImage(texture);
    frameWithPointerAt(300, 200);
    // The 50x50 image is centred on the pointer: 300 - 25 = 275 and 200 - 25 = 175, with 324 and
    // 224 as the last covered pixels.
    EXPECT_EQ(frameAt(275, 175), kRed);
    EXPECT_EQ(frameAt(324, 224), kRed);
    // (292, 192) is the pointer minus the hot spot 8,8, the corner where the default cursor would
    // show if it were drawn too.
    EXPECT_EQ(frameAt(292, 192), kRed) << "no cursor over the carried image";
    EXPECT_EQ(frameAt(325, 225), kBlack);

    // Texture number 0 stands for carrying nothing, which brings the cursor back in the next
    // frame.
    ui().setCarriedImage(0);
    game->update();
    EXPECT_EQ(frameAt(292, 192), kYellow);
    EXPECT_EQ(frameAt(275, 175), kBlack);
    // Released after the image has been put down, so no frame can still ask for the texture.
    display->releaseTexture(texture);
}

TEST_F(WidgetAssetsTest, WithoutAnyCursorNothingIsDrawnAtThePointer)
{
    frameWithPointerAt(100, 100);
    // Samples the diagonal from 90 to 117, a span in which the default cursor of the earlier tests
    // would cover 92 to 107.
    for (int x = 90; x < 120; x += 3)
        EXPECT_EQ(frameAt(x, x), kBlack);
}

TEST_F(WidgetAssetsTest, EventSoundsPlayForTheirEvents)
{
    Container screen;
    place(screen, "screen", Rect{0, 0, 640, 480});
    ColourBox button("btn", Rect{100, 100, 100, 100});
    // Position has to be part of the section, because reading it would otherwise reset the
    // constructor's rectangle to -1 and the pointer would miss the button.
    readControl(button,
                "Position = 100, 100, 100, 100\n"
                "SFX_MousePress = snd_Press\nSFX_MouseRelease = snd_Release\n"
                "SFX_MouseClick = snd_Click\nSFX_MouseEnter = snd_Enter\n"
                "SFX_MouseExit = snd_Exit\nSFX_KeyPress = snd_KeyPress\n"
                "SFX_KeyRelease = snd_KeyRelease\n");
    screen.addChild(&button);
    // Keys go to the focused child, so without this the two key sounds would stay silent.
    screen.setFocus(&button);
    ui().addChild(&screen);

    const char* all[] = {"snd_Press", "snd_Release", "snd_Click", "snd_Enter",
                         "snd_Exit",  "snd_KeyPress", "snd_KeyRelease"};
    // Lists the sounds in the order of the array, not in the order they started; that is why
    // snd_Press stands before snd_Enter below. The checks add up, so each sound must still be
    // playing when the later ones are tested.
    const auto soundingNow = [&] {
        std::string playing;
        for (const char* name : all)
            if (sounding(name))
                playing += std::string(name) + " ";
        return playing;
    };

    pushMotion(150, 150);
    game->update();
    EXPECT_EQ(soundingNow(), "snd_Enter ");
    pushButton(true, 150, 150);
    game->update();
    EXPECT_EQ(soundingNow(), "snd_Press snd_Enter ");
    pushButton(false, 150, 150);
    game->update();
    // Press and release landed on the same widget, so the release also brings the click sound.
    EXPECT_EQ(soundingNow(), "snd_Press snd_Release snd_Click snd_Enter ");
    pushKey(true, SDLK_a);
    pushKey(false, SDLK_a);
    pushMotion(500, 400);
    game->update();
    EXPECT_EQ(soundingNow(), "snd_Press snd_Release snd_Click snd_Enter snd_Exit snd_KeyPress "
                             "snd_KeyRelease ");
}

TEST_F(WidgetAssetsTest, ALoopingOverSoundRepeatsUntilThePointerLeavesThenFadesOut)
{
    ColourBox button("btn", Rect{});
    readControl(button, "Position = 100, 100, 100, 100\nSFX_MouseOver = snd_Over, 1\n");
    EXPECT_TRUE(button.overSoundLoops);
    ui().addChild(&button);

    pushMotion(150, 150);
    game->update();
    ASSERT_TRUE(sounding("snd_Over"));
    // Waits four tone lengths, long enough for a single playback to have ended; a sound heard
    // after that must be repeating.
    SDL_Delay(4 * kShortToneMs);
    EXPECT_TRUE(sounding("snd_Over")) << "still repeating while the pointer is over";

    pushMotion(500, 400);
    game->update();
    SoundEffect* over = assets->getSoundEffect("snd_Over").get();
    // A stopped sound has no channel to ask about, so the test ends here rather than pass a
    // negative number to SDL_mixer.
    ASSERT_GE(over->channel(), 0);
    // Must be asked right after the frame in which the pointer left, while the fade is still
    // running.
    EXPECT_EQ(Mix_FadingChannel(over->channel()), MIX_FADING_OUT);
    EXPECT_TRUE(waitUntil([&] { return !sounding("snd_Over"); }));
}

TEST_F(WidgetAssetsTest, AnOverSoundWithoutALoopNumberPlaysOnce)
{
    ColourBox button("btn", Rect{});
    readControl(button, "Position = 100, 100, 100, 100\nSFX_MouseOver = snd_Over\n");
    EXPECT_FALSE(button.overSoundLoops);
    ui().addChild(&button);

    pushMotion(150, 150);
    game->update();
    ASSERT_TRUE(sounding("snd_Over"));
    EXPECT_TRUE(waitUntil([&] { return !sounding("snd_Over"); }))
        << "it ends by itself while the pointer is still over";
    EXPECT_EQ(UIThing::hoveredWidget, &button);

    // The loop number may follow a blank instead of a comma, and 0 means no loop: its value
    // decides, not its presence.
    ColourBox zero("zero", Rect{});
    readControl(zero, "SFX_MouseOver = snd_Over 0\n");
    EXPECT_FALSE(zero.overSoundLoops);
}

} // namespace
