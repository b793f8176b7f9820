// The preview as the game builds it from "UI\\Dialogs.ini" for a generated
// picture, driven through real SDL events inside its modal loop.

#include "game/library/ChooseModeDlg.h"
#include "game/puzzle/Picture.h"

#include "GameDataFixture.h"
#include "UI/Canvas.h"
#include "UI/Label.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {
namespace {

const char* const kPictureName = "Fractals\\Mandelbrot.jpg";

class PreviewTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        static const bool mounted = [] {
            ResourceManager::addPackage(std::string(PIXAROON_RUN_DIR) + "/Fractals.picpak");
            return true;
        }();
        ASSERT_TRUE(mounted);
        GameDataFixture::SetUp();
        picture = std::make_unique<Picture>(kPictureName);
    }

    void TearDown() override
    {
        preview.reset();
        picture.reset();
        GameDataFixture::TearDown();
    }

    ChooseModeDlg& buildPreview()
    {
        preview = std::make_unique<ChooseModeDlg>(dialogs.get(), "dlg_Preview", picture.get());
        preview->show();
        return *preview;
    }

    int run(std::vector<std::function<void()>> steps)
    {
        ModalScript script(*preview, std::move(steps));
        return preview->doModal(&script);
    }

    std::function<void()> click(const std::string& controlName)
    {
        return [this, controlName] { clickOn(*preview, controlName); };
    }

    /// "E" or "-" per difficulty button, then the same for the guide toggle.
    std::string enabledControls() const
    {
        std::string flags;
        for (const RadioButton* button : preview->difficultyButtons)
            flags += button->enabled ? 'E' : '-';
        return flags + " " + (preview->guideToggle->enabled ? 'E' : '-');
    }

    std::unique_ptr<Picture> picture;
    std::unique_ptr<ChooseModeDlg> preview;
};

TEST_F(PreviewTest, ShowsThePictureAndStartsFromTheDefinitionsChoices)
{
    ChooseModeDlg& dialog = buildPreview();
    auto* canvas = dynamic_cast<Canvas*>(dialog.findChildByName(ChooseModeDlg::kPictureCanvasName));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->texture, picture->texture());
    EXPECT_EQ(dialog.pictureNameLabel->text, "Mandelbrot");
    for (const auto* control : {static_cast<UIThing*>(dialog.guideToggle), static_cast<UIThing*>(dialog.rotateToggle),
                                static_cast<UIThing*>(dialog.hintToggle)})
        ASSERT_NE(control, nullptr);
    EXPECT_EQ(dialog.modeGroup, RadioButtonGroup::get(ChooseModeDlg::kModeGroupName));
    EXPECT_EQ(dialog.modeGroup->buttons.size(), 2u);
    EXPECT_EQ(dialog.difficultyGroup->buttons.size(), 3u);

    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kPlaceModeId);
    EXPECT_EQ(dialog.difficultyGroup->selectedId(), 300);
    EXPECT_EQ(enabledControls(), "--- E") << "place mode: no difficulty, a guide";
    EXPECT_TRUE(dialog.guide());
    EXPECT_FALSE(dialog.rotation());
    EXPECT_TRUE(dialog.hint());

    run({[] {}, [&] {
             const Rect at = canvas->getAbsoluteRect();
             EXPECT_NE(frameAt(at.x + 200, at.y + 150), frameAt(at.x - 10, at.y + 150))
                 << "the picture is on the screen";
             clickOn(dialog, ChooseModeDlg::kBackName);
         }});
}

TEST_F(PreviewTest, ReturnsTheModeTheDifficultyAndTheOptionsOnPlay)
{
    ChooseModeDlg& dialog = buildPreview();
    const int result = run({
        click("btn_Preview_Swap"),
        [&] {
            EXPECT_EQ(enabledControls(), "EEE -") << "swap mode: difficulties, no guide";
            clickOn(dialog, "btn_Preview_Medium");
        },
        click("tgl_Preview_Rotate"),
        click("tgl_Preview_Hint"),
        // A disabled guide keeps its state.
        click("tgl_Preview_Guide"),
        [&] {
            EXPECT_TRUE(dialog.running) << "choosing does not end the preview";
            clickOn(dialog, ChooseModeDlg::kPlayName);
        },
    });
    EXPECT_GE(result, 0);
    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kSwapModeId);
    EXPECT_EQ(dialog.difficulty(), 1);
    EXPECT_TRUE(dialog.rotation());
    EXPECT_FALSE(dialog.hint());
    EXPECT_TRUE(dialog.guide());
}

TEST_F(PreviewTest, SwapModeFromTheDefinitionEnablesTheDifficultiesUntilPlaceModeIsChosen)
{
    dialogs->section("btn_Preview_Place").value("Checked") = "0";
    dialogs->section("btn_Preview_Swap").value("Checked") = "1";
    ChooseModeDlg& dialog = buildPreview();
    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kSwapModeId);
    EXPECT_EQ(enabledControls(), "EEE -");
    const int result = run({
        click("btn_Preview_Place"),
        [&] {
            EXPECT_EQ(enabledControls(), "--- E");
            clickOn(dialog, "btn_Preview_Hard");
        },
        click(ChooseModeDlg::kPlayName),
    });
    EXPECT_GE(result, 0);
    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kPlaceModeId);
    EXPECT_EQ(dialog.difficulty(), 0) << "a disabled difficulty cannot be chosen";
}

TEST_F(PreviewTest, BackEndsWithANegativeIdAndTheNextPreviewForgetsTheChoices)
{
    buildPreview();
    EXPECT_LT(run({click("btn_Preview_Swap"), click("btn_Preview_Hard"), click("tgl_Preview_Rotate"),
                   click(ChooseModeDlg::kBackName)}),
              0);
    EXPECT_EQ(preview->mode(), ChooseModeDlg::kSwapModeId);
    EXPECT_EQ(preview->difficulty(), 2);

    preview.reset();
    ChooseModeDlg& again = buildPreview();
    EXPECT_EQ(again.modeGroup->buttons.size(), 2u) << "the groups left with the first preview";
    EXPECT_EQ(again.mode(), ChooseModeDlg::kPlaceModeId);
    EXPECT_EQ(again.difficulty(), 0);
    EXPECT_FALSE(again.rotation());
    EXPECT_EQ(enabledControls(), "--- E");
}

TEST_F(PreviewTest, WithoutACheckedDifficultyTheLowestIsPlayed)
{
    dialogs->section("btn_Preview_Easy").value("Checked") = "0";
    ChooseModeDlg& dialog = buildPreview();
    EXPECT_EQ(dialog.difficultyGroup->selectedId(), -1);
    EXPECT_EQ(dialog.difficulty(), 0);
}

} // namespace
} // namespace testing_support
