/*
 * Exercises the canvas controls and the slider by building them from INI text on the fixture's
 * screen, running frames and reading pixels back from the display buffer. Control positions are
 * relative to that screen, so each probe adds kScreenX and kScreenY: a canvas at 100, 50 starts at
 * buffer pixel 140, 80. Changes to a control show up only after a later game->update(), which is
 * why setters are followed by a frame before pixels are checked. Controls belong to the fixture,
 * while textures and world views belong to the test that made them and have to be released or
 * detached there.
 */
#include "UI/Canvas.h"
#include "UI/HSlider.h"
#include "UI/Label.h"
#include "UI/ProgressBar.h"
#include "UI/SkinCanvas.h"
#include "UI/WorldCanvas.h"
#include "UI/WorldView.h"

#include "ControlsFixture.h"

#include <gtest/gtest.h>

using testing_support::ControlsFixture;
using testing_support::kBlackPixel;
using testing_support::kBluePixel;
using testing_support::kCyanPixel;
using testing_support::kRedPixel;
using testing_support::kYellowPixel;

namespace {

class CanvasTest : public ControlsFixture {
protected:
    /// A registered display texture of one colour.
    int solidTexture(const std::string& textureName, int w, int h, Uint8 r, Uint8 g, Uint8 b)
    {
        SDL_Surface* image = display->createSurface(w, h);
        SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, r, g, b));
        // The surface is only the source of the pixels and is freed straight after. The returned
        // texture counts as one use held by the caller, who gives it back with releaseTexture.
        const int texture = display->prepareTexture(image, textureName);
        SDL_FreeSurface(image);
        return texture;
    }
};

/// Fills a large area around its screen rectangle, to show the clipping.
class FloodView : public WorldView {
public:
    // Starts empty, so a test can tell that drawContents ran and which rectangle it was given.
    Rect drawnInto{0, 0, 0, 0};

protected:
    void drawContents(Display& display) override
    {
        drawnInto = screenRect;
        // Deliberately ignores screenRect: yellow stays inside the canvas only if a clip is in
        // force while this runs.
        display.fillRect(0, 0, 639, 479, 255, 255, 0, 255);
    }
};

TEST_F(CanvasTest, EveryControlAnswersItsTypeNameAndOnlyTheSliderTakesTheFocus)
{
    struct Case {
        UIThing* control;
        const char* typeName;
        bool canFocus;
    };
    // The controls sit side by side, 20 pixels apart, so a click 5 pixels into one cannot land on
    // its neighbour. The slider comes last, so no earlier row runs with the focus already on it.
    const Case cases[] = {
        {build<Label>("lbl_A", "Position = 0, 0, 20, 20\n"), "UITHing", false},
        {build<Canvas>("cvs_A", "Position = 20, 0, 20, 20\n"), "Canvas", false},
        {build<SkinCanvas>("cvs_B", "Position = 40, 0, 20, 20\n"), "Canvas", false},
        {build<WorldCanvas>("cvs_C", "Position = 60, 0, 20, 20\n"), "WorldCanvas", false},
        {build<ProgressBar>("pb_A", "Position = 80, 0, 20, 20\n"), "Canvas", false},
        {build<HSlider>("hs_A", "Position = 100, 0, 20, 20\n"), "UITHing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->name);
        EXPECT_EQ(c.control->getTypeName(), c.typeName);
        EXPECT_EQ(c.control->canFocus(), c.canFocus);
        // Queues the click in buffer coordinates, for example 145, 35 for the slider at 100, 0;
        // the update that follows handles it.
        pushClick(kScreenX + c.control->rect.x + 5, kScreenY + 5);
        game->update();
        EXPECT_EQ(screen.getFocusedWidget() == c.control, c.canFocus);
    }
}

TEST_F(CanvasTest, ACanvasDrawsItsTextureWholeAtItsCornerAndLeavesItToItsOwner)
{
    const int texture = solidTexture("preview", 30, 20, 255, 0, 0);
    auto* canvas = build<Canvas>("cvs_Preview", "Position = 100, 50, 10, 10\n");
    auto* blank = build<Canvas>("cvs_Blank", "Position = 200, 50, 10, 10\n"
                                             "BackgroundColor = 0, 0, 255\n");
    game->update();
    const int x = kScreenX + 100;
    const int y = kScreenY + 50;
    EXPECT_EQ(bufferAt(x, y), kBlackPixel) << "no texture yet";
    EXPECT_EQ(bufferAt(kScreenX + 200, y), kBluePixel);
    // The last pixel of a 10 by 10 canvas is at offset 9, so offset 10 must already be outside the
    // background fill.
    EXPECT_EQ(bufferAt(kScreenX + 209, y + 9), kBluePixel);
    EXPECT_EQ(bufferAt(kScreenX + 210, y + 10), kBlackPixel);

    canvas->setTexture(texture);
    EXPECT_TRUE(canvas->isDirty());
    game->update();
    EXPECT_EQ(bufferAt(x, y), kRedPixel);
    EXPECT_EQ(bufferAt(x + 29, y + 19), kRedPixel) << "neither scaled nor cut to the canvas";
    EXPECT_EQ(bufferAt(x + 30, y), kBlackPixel);
    EXPECT_EQ(bufferAt(x, y + 20), kBlackPixel);
    EXPECT_EQ(bufferAt(x - 1, y), kBlackPixel);
    EXPECT_EQ(blank->texture, 0);

    discard(canvas);
    // Stops the test here if deleting the canvas also dropped the test's use, because the release
    // below would then be one too many.
    ASSERT_GT(display->textureUsers("preview"), 0);
    EXPECT_EQ(display->textureUsers("preview"), 1);
    display->releaseTexture(texture);
}

TEST_F(CanvasTest, ATextureBeyondTheCanvasIsRepaintedWhereverTheFrameIsDamagedAndClearedWhenReplaced)
{
    // The sizes lie on either side of the 10 by 10 canvas: one reaches past it, the other leaves
    // part of it bare.
    const int large = solidTexture("large", 30, 20, 255, 0, 0);
    const int small = solidTexture("small", 5, 5, 0, 0, 255);
    auto* canvas = build<Canvas>("cvs_Preview", "Position = 100, 50, 10, 10\n");
    const int x = kScreenX + 100;
    const int y = kScreenY + 50;
    EXPECT_EQ(canvas->paintedArea().w, 11) << "without a texture, the rectangle and its inclusive edge";
    canvas->setTexture(large);
    EXPECT_EQ(canvas->paintedArea().x, x);
    EXPECT_EQ(canvas->paintedArea().y, y);
    EXPECT_EQ(canvas->paintedArea().w, 30);
    EXPECT_EQ(canvas->paintedArea().h, 20);
    game->update();
    ASSERT_EQ(bufferAt(x + 25, y + 15), kRedPixel);

    // Damage only where the texture reaches past the canvas's rectangle.
    ui().damageArea(Rect{x + 20, y + 12, 6, 6});
    // The damage covers offsets 20 to 25 across and 12 to 17 down, wholly outside the canvas's
    // rectangle, so the probe at 22, 14 stays red only if the painted area is what decides the
    // repaint.
    game->update();
    EXPECT_EQ(bufferAt(x + 22, y + 14), kRedPixel) << "repainted from the canvas, not left cleared";

    canvas->setTexture(small);
    game->update();
    EXPECT_EQ(bufferAt(x + 2, y + 2), kBluePixel);
    EXPECT_EQ(bufferAt(x + 25, y + 15), kBlackPixel) << "the old texture's reach is repainted";
    EXPECT_EQ(bufferAt(x + 8, y + 2), kBlackPixel);

    // The canvas goes first, so it never holds a texture that has been released.
    discard(canvas);
    display->releaseTexture(large);
    display->releaseTexture(small);
}

TEST_F(CanvasTest, ASkinCanvasDrawsItsSkinAtItsCornerAndNothingForAnUnknownOrEmptySkin)
{
    auto* picture = build<SkinCanvas>("cvs_Picture", "Skin = skn_Picture\nPosition = 100, 50, 30, 20\n");
    auto* unknown = build<SkinCanvas>("cvs_Unknown", "Skin = skn_Missing\nPosition = 200, 50, 40, 40\n");
    auto* empty = build<SkinCanvas>("cvs_Empty", "Position = 300, 50, 40, 40\n");
    EXPECT_TRUE(picture->skin.isSet());
    EXPECT_FALSE(unknown->skin.isSet());
    EXPECT_FALSE(empty->skin.isSet());
    EXPECT_EQ(picture->texture, 0);
    game->update();
    const int x = kScreenX + 100;
    const int y = kScreenY + 50;
    EXPECT_EQ(bufferAt(x, y), kBluePixel);
    EXPECT_EQ(bufferAt(x + 29, y + 19), kBluePixel);
    EXPECT_EQ(bufferAt(x - 1, y - 1), kBlackPixel);
    EXPECT_EQ(bufferAt(x + 30, y + 20), kBlackPixel);
    // Samples ten points down the diagonal of each 40 by 40 canvas, offsets 0 to 36.
    for (int dx = 0; dx < 40; dx += 4) {
        EXPECT_EQ(bufferAt(kScreenX + 200 + dx, y + dx), kBlackPixel);
        EXPECT_EQ(bufferAt(kScreenX + 300 + dx, y + dx), kBlackPixel);
    }

    // The knob is 20 by 10 and the old picture 30 by 20, so offset 25, 15 was blue and is not
    // covered by the new skin.
    picture->setSkin("skn_Knob");
    game->update();
    EXPECT_EQ(bufferAt(x, y), kRedPixel);
    EXPECT_EQ(bufferAt(x + 25, y + 15), kBlackPixel) << "the old skin is painted over";
}

TEST_F(CanvasTest, AnimatedSkinsRepaintTheCanvasAndTheSliderKnobOnEveryFrame)
{
    auto* canvas = build<SkinCanvas>("cvs_Blink", "Skin = skn_Blink\nPosition = 100, 50, 16, 16\n");
    auto* slider = build<HSlider>("hs_Blink", "SliderSkin = skn_Blink\nPosition = 100, 100, 16, 16\n");
    const int x = kScreenX + 100;
    game->update();
    EXPECT_EQ(bufferAt(x, kScreenY + 50), kYellowPixel);
    EXPECT_EQ(bufferAt(x, kScreenY + 100), kYellowPixel);
    EXPECT_FALSE(canvas->isDirty());
    EXPECT_FALSE(slider->isDirty());

    // One step of 100 ms is one frame at 10 FPS. The update inside advance leaves both controls
    // dirty, and the next update paints the new colour.
    advance(kBlinkFrameMs);
    EXPECT_TRUE(canvas->isDirty());
    EXPECT_TRUE(slider->isDirty());
    game->update();
    EXPECT_EQ(bufferAt(x, kScreenY + 50), kCyanPixel);
    EXPECT_EQ(bufferAt(x, kScreenY + 100), kCyanPixel);

    // Gone with their skins: later frame ticks reach nobody.
    discard(canvas);
    discard(slider);
    // Two steps take the two-frame skin through a full cycle. Nothing is asserted; the test passes
    // if no tick touches the deleted controls.
    advance(kBlinkFrameMs);
    advance(kBlinkFrameMs);
}

TEST_F(CanvasTest, AWorldCanvasHandsItsRectangleToItsViewWhichDrawsClippedToIt)
{
    auto* canvas = build<WorldCanvas>("cvs_World", "Position = 100, 50, 30, 20\n");
    game->update();
    EXPECT_EQ(bufferAt(kScreenX + 110, kScreenY + 60), kBlackPixel) << "no view, nothing drawn";

    FloodView view;
    canvas->setWorld(&view);
    // The canvas was already painted in the frame above, so it is marked dirty to be drawn again
    // with its view.
    canvas->setDirty(true);
    game->update();
    EXPECT_EQ(view.drawnInto.x, kScreenX + 100);
    EXPECT_EQ(view.drawnInto.y, kScreenY + 50);
    EXPECT_EQ(view.drawnInto.w, 30);
    EXPECT_EQ(view.drawnInto.h, 20);
    const int x = kScreenX + 100;
    const int y = kScreenY + 50;
    EXPECT_EQ(bufferAt(x, y), kYellowPixel);
    EXPECT_EQ(bufferAt(x + 29, y + 19), kYellowPixel);
    EXPECT_EQ(bufferAt(x - 1, y), kBlackPixel);
    EXPECT_EQ(bufferAt(x + 30, y + 19), kBlackPixel);
    EXPECT_EQ(bufferAt(x, y + 20), kBlackPixel);
    // A single remaining entry shows that the clip set for the view was taken off again after
    // drawing.
    EXPECT_EQ(display->clipStack.size(), 1u);
    // The view is a local and dies at the end of this test, while the canvas lives until TearDown,
    // so the pointer is cleared first.
    canvas->setWorld(nullptr);
}

} // namespace
