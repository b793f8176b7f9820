// The preview as the game builds it from "UI\\Dialogs.ini" for a generated
// picture, driven through real SDL events while it runs as a dialog screen.

#include "game/library/ChooseModeDlg.h"
#include "game/puzzle/Picture.h"

#include "Core/Files/FileSystem.h"
#include "Core/Files/IniFile.h"
#include "GameDataFixture.h"
#include "TestSupport.h"
#include "UI/Canvas.h"
#include "UI/DropDownList.h"
#include "UI/UISystem.h"
#include "UI/Label.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"
#include "DialogRun.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {
namespace {

// The dialog's name label is expected to show just "Mandelbrot" for this, so the folder and the
// extension must not reach the player.
const char* const kPictureName = "Fractals\\Mandelbrot.jpg";

class PreviewTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        // A static local is initialised once per process, so the package is mounted by the first
        // test to get here and stays for the later ones. TearDown below does not take it out
        // again.
        static const bool mounted = [] {
            ResourceManager::addPackage(std::string(PIXAROON_RUN_DIR) + "/Fractals.picpak");
            return true;
        }();
        ASSERT_TRUE(mounted);
        GameDataFixture::SetUp();
        // The picture is built on the fixture's display, so this follows the base SetUp, and
        // TearDown lets the picture go before it calls the base.
        picture = std::make_unique<Picture>(*display, kPictureName);
    }

    void TearDown() override
    {
        // A test that stopped before buildPreview() has no preview to hide.
        if (preview)
            preview->hide();
        // The preview was given a raw pointer to the picture, so it has to go first.
        preview.reset();
        picture.reset();
        GameDataFixture::TearDown();
    }

    // Replaces the current preview, so a reference returned by an earlier call dangles after the
    // next one. Changes to the definitions or to options.ini must be made before the call to have
    // an effect on the new dialog.
    ChooseModeDlg& buildPreview()
    {
        // A preview leaves the screen before it goes, as the game's do.
        if (preview)
            preview->hide();
        // Assigning the new dialog alone would construct it while the old one still exists, and
        // the radio groups are looked up by name, so both sets of buttons could meet in one group.
        // Resetting first keeps the two lifetimes apart.
        preview.reset();
        preview = std::make_unique<ChooseModeDlg>(dialogs.get(), "dlg_Preview", picture.get(), uiContext());
        preview->show();
        return *preview;
    }

    // Runs the steps while the dialog is up and gives the dialog's result, which the tests read as
    // zero or more for Play and negative for Back. Steps may capture a test's locals by reference,
    // because the run is over when this returns.
    int run(std::vector<std::function<void()>> steps)
    {
        ModalScript script(*preview, std::move(steps));
        return testing_support::runDialogScreen(*preview, &script);
    }

    // Makes a step and clicks nothing yet. The name is copied into it, while the dialog is looked
    // up through the fixture only when the step runs, so the step acts on the preview that is
    // current then.
    std::function<void()> click(const std::string& controlName)
    {
        return [this, controlName] { clickOn(*preview, controlName); };
    }

    /// "E" or "-" per difficulty button, then the same for the guide toggle.
    std::string enabledControls() const
    {
        // Swap mode gives "EEE -": three enabled difficulty buttons, a space, then the disabled
        // guide. Because flags + " " is already a std::string, the last char is appended as a
        // character.
        std::string flags;
        for (const RadioButton* button : preview->difficultyButtons)
            flags += button->enabled ? 'E' : '-';
        return flags + " " + (preview->guideToggle->enabled ? 'E' : '-');
    }

    // Declared before the preview so that, even without TearDown, the reverse order of destruction
    // would drop the preview before the picture it points to.
    std::unique_ptr<Picture> picture;
    std::unique_ptr<ChooseModeDlg> preview;
};

TEST_F(PreviewTest, ShowsThePictureAndStartsFromTheDefinitionsChoices)
{
    ChooseModeDlg& dialog = buildPreview();
    // The cast gives null both for a missing child and for one of another type, so the assertion
    // below covers either mistake in the definitions.
    auto* canvas = dynamic_cast<Canvas*>(dialog.findChildByName(ChooseModeDlg::kPictureCanvasName));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->texture, picture->texture());
    EXPECT_EQ(dialog.pictureNameLabel->text, "Mandelbrot");
    for (const auto* control : {static_cast<UIThing*>(dialog.guideToggle), static_cast<UIThing*>(dialog.rotateToggle),
                                static_cast<UIThing*>(dialog.hintToggle)})
        ASSERT_NE(control, nullptr);
    EXPECT_EQ(dialog.modeGroup, RadioButtonGroup::get(ChooseModeDlg::kModeGroupName));
    EXPECT_EQ(dialog.modeGroup->buttons.size(), 3u);
    EXPECT_EQ(dialog.difficultyGroup->buttons.size(), 3u);

    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kPlaceModeId);
    // Difficulty buttons carry the ids 300, 301 and 302, and difficulty() counts from the first of
    // them, so 301 here is the difficulty 1 that other tests read.
    EXPECT_EQ(dialog.difficultyGroup->selectedId(), 301) << "place mode starts at 48 squares";
    EXPECT_EQ(enabledControls(), "EEE E") << "place mode: a size, a guide";
    EXPECT_TRUE(dialog.guide());
    EXPECT_FALSE(dialog.rotation());
    EXPECT_TRUE(dialog.hint());

    // The empty first step lets a frame go by before the second one reads pixels. It compares a
    // point well inside the canvas with one 10 pixels to the left of it, at the same height.
    run({[] {}, [&] {
             const Rect at = canvas->getAbsoluteRect();
             EXPECT_NE(frameAt(at.x + 200, at.y + 150), frameAt(at.x - 10, at.y + 150))
                 << "the picture is on the screen";
             clickOn(dialog, ChooseModeDlg::kBackName);
         }});
}

// Makes every choice through clicks and reads them back after the dialog has ended. Rotation
// starts off and the hint on, so one click on each turns them the other way, while the guide,
// disabled by swap mode, must ignore its click.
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

TEST_F(PreviewTest, SwapModeFromTheDefinitionEnablesTheDifficultiesAndPlaceModeTheSizes)
{
    // The definitions are changed in memory before the dialog is built from them. Both buttons are
    // set, since exactly one of the group should start checked.
    dialogs->section("btn_Preview_Place").value("Checked") = "0";
    dialogs->section("btn_Preview_Swap").value("Checked") = "1";
    ChooseModeDlg& dialog = buildPreview();
    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kSwapModeId);
    EXPECT_EQ(enabledControls(), "EEE -");
    EXPECT_EQ(dialog.difficulty(), 0) << "the definition's difficulty";
    const int result = run({
        click("btn_Preview_Place"),
        [&] {
            EXPECT_EQ(enabledControls(), "EEE E");
            EXPECT_EQ(dialog.difficulty(), 1) << "place mode's own, 48 squares";
            clickOn(dialog, "btn_Preview_Hard");
        },
        click(ChooseModeDlg::kPlayName),
    });
    EXPECT_GE(result, 0);
    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kPlaceModeId);
    EXPECT_EQ(dialog.difficulty(), 2) << "108 squares";
}

// Swap mode is left at 2 and place mode at 0, then each is entered again. If the two shared one
// value, the sixth step would report place mode's 0 instead of 2.
TEST_F(PreviewTest, PlaceAndSwapModeEachKeepTheirOwnDifficulty)
{
    ChooseModeDlg& dialog = buildPreview();
    // Each step clicks a control, then the chosen mode and difficulty are
    // looked at.
    const struct Step {
        const char* click;
        int mode;
        int difficulty;
    } steps[] = {
        {"btn_Preview_Swap", ChooseModeDlg::kSwapModeId, 0},
        {"btn_Preview_Hard", ChooseModeDlg::kSwapModeId, 2},
        {"btn_Preview_Place", ChooseModeDlg::kPlaceModeId, 1},
        {"btn_Preview_Easy", ChooseModeDlg::kPlaceModeId, 0},
        {"btn_Preview_Jigsaw", ChooseModeDlg::kJigsawModeId, 0},
        {"btn_Preview_Swap", ChooseModeDlg::kSwapModeId, 2},
        {"btn_Preview_Place", ChooseModeDlg::kPlaceModeId, 0},
    };
    std::vector<std::function<void()>> script;
    std::vector<std::pair<int, int>> seen;
    for (const Step& step : steps) {
        script.push_back(click(step.click));
        // Recording is a step of its own, after the click's step, so the dialog has handled the
        // click before its mode and difficulty are read.
        script.push_back([&] { seen.emplace_back(dialog.mode(), dialog.difficulty()); });
    }
    script.push_back(click(ChooseModeDlg::kBackName));
    EXPECT_LT(run(std::move(script)), 0);
    // Fewer entries would mean the dialog ended early. Stopping here also keeps the loop from
    // pairing results with the wrong rows.
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t n = 0; n < seen.size(); ++n) {
        EXPECT_EQ(seen[n].first, steps[n].mode) << "after " << n << ": " << steps[n].click;
        EXPECT_EQ(seen[n].second, steps[n].difficulty) << "after " << n << ": " << steps[n].click;
    }
}

TEST_F(PreviewTest, BackEndsWithANegativeIdAndTheNextPreviewForgetsTheChoices)
{
    buildPreview();
    EXPECT_LT(run({click("btn_Preview_Swap"), click("btn_Preview_Hard"), click("tgl_Preview_Rotate"),
                   click(ChooseModeDlg::kBackName)}),
              0);
    // Back changes the result and not the dialog's state: the object still answers with what was
    // clicked until it is destroyed.
    EXPECT_EQ(preview->mode(), ChooseModeDlg::kSwapModeId);
    EXPECT_EQ(preview->difficulty(), 2);

    preview->hide();
    preview.reset();
    ChooseModeDlg& again = buildPreview();
    // The group is found by name and outlives a single dialog, so buttons the first preview failed
    // to remove would make this 6.
    EXPECT_EQ(again.modeGroup->buttons.size(), 3u) << "the groups left with the first preview";
    EXPECT_EQ(again.mode(), ChooseModeDlg::kPlaceModeId);
    EXPECT_EQ(again.difficulty(), 1);
    EXPECT_FALSE(again.rotation());
    EXPECT_EQ(enabledControls(), "EEE E");
}

TEST_F(PreviewTest, PlayKeepsTheChoicesInTheOptionsFileForEveryLaterPreview)
{
    // The foreign section is there to show that writing the preview's choices leaves other
    // settings alone. The first Play is compared with the whole text of the file, so even a
    // rewrite in another layout would fail.
    writeFile("options.ini", "[Sound]\nFXVolume=64\n");
    buildPreview();
    EXPECT_GE(run({click(ChooseModeDlg::kPlayName)}), 0);
    EXPECT_EQ(readFile("options.ini"), "[Sound]\nFXVolume=64\n") << "unchanged choices write nothing";
    preview->hide();
    preview.reset();
    buildPreview();
    EXPECT_GE(run({click("btn_Preview_Swap"), click("btn_Preview_Medium"), click("tgl_Preview_Rotate"),
                   click("tgl_Preview_Hint"), click(ChooseModeDlg::kPlayName)}),
              0);
    // A fresh IniFile reads what reached the disk and not what the running dialog remembers.
    IniFile kept("options.ini");
    kept.load();
    EXPECT_EQ(kept.section("Preview").value("Mode"), "101");
    // Both difficulty keys hold 301 for different reasons: this one is the Medium clicked in swap
    // mode, the next is place mode's starting choice.
    EXPECT_EQ(kept.section("Preview").value("Difficulty"), "301");
    EXPECT_EQ(kept.section("Preview").value("PlaceDifficulty"), "301") << "place mode's untouched 48 squares";
    EXPECT_EQ(kept.section("Preview").value("Guide"), "1");
    EXPECT_EQ(kept.section("Preview").value("Rotate"), "1");
    EXPECT_EQ(kept.section("Preview").value("Hint"), "0");
    EXPECT_EQ(kept.section("Sound").value("FXVolume"), "64") << "the other settings stay";

    // The next picture's preview, in this run or the next, starts from them.
    preview->hide();
    preview.reset();
    ChooseModeDlg& again = buildPreview();
    EXPECT_EQ(again.mode(), ChooseModeDlg::kSwapModeId);
    EXPECT_EQ(again.difficulty(), 1);
    EXPECT_TRUE(again.guide());
    EXPECT_TRUE(again.rotation());
    EXPECT_FALSE(again.hint());
    EXPECT_EQ(enabledControls(), "EEE -") << "the kept mode enables its controls";

    // Going back keeps nothing; values that name no button are ignored.
    EXPECT_LT(run({click("btn_Preview_Place"), click(ChooseModeDlg::kBackName)}), 0);
    preview->hide();
    preview.reset();
    // Mode 7 and the guide's "yes" are not usable, so the definition decides those two, while the
    // valid keys beside them still count. With place mode in force, PlaceDifficulty=300 gives
    // difficulty 0; reading Difficulty=302 by mistake would give 2.
    writeFile("options.ini",
              "[Preview]\nMode=7\nDifficulty=302\nPlaceDifficulty=300\nGuide=yes\nRotate=1\nHint=0\n");
    ChooseModeDlg& third = buildPreview();
    EXPECT_EQ(third.mode(), ChooseModeDlg::kPlaceModeId) << "the definition's mode";
    EXPECT_EQ(third.difficulty(), 0) << "place mode's kept 12 squares";
    EXPECT_TRUE(third.guide()) << "the definition's guide";
    EXPECT_TRUE(third.rotation());
    EXPECT_FALSE(third.hint());
}

TEST_F(PreviewTest, TheJigsawTakesAPieceCountChosenByKeyboardAndKeepsIt)
{
    writeFile("options.ini", "[Sound]\nFXVolume=64\n");
    ChooseModeDlg& dialog = buildPreview();
    ASSERT_NE(dialog.piecesList, nullptr);
    EXPECT_FALSE(dialog.piecesList->enabled) << "place mode has no piece count";
    EXPECT_EQ(dialog.pieceCount(), 24);
    bool reached = false;
    std::vector<std::function<void()>> steps = {click("btn_Preview_Jigsaw"), [&] {
                                                     EXPECT_EQ(enabledControls(), "--- E")
                                                         << "the jigsaw: no difficulty, a guide";
                                                     EXPECT_TRUE(dialog.piecesList->enabled);
                                                 }};
    // Tab walks the controls, one a frame, until it reaches the piece count.
    for (int n = 0; n < 30; ++n)
        steps.push_back([&] {
            reached = reached || ui().focusHandler.focusedWidget() == dialog.piecesList;
            if (!reached)
                pushKey(true, SDLK_TAB);
        });
    // Three steps forward and one back take the count from 24 to 96, so both directions are
    // exercised and the dialog has to follow the last key.
    steps.push_back([&] {
        pushKey(true, SDLK_RIGHT);
        pushKey(true, SDLK_RIGHT);
        pushKey(true, SDLK_RIGHT);
        pushKey(true, SDLK_LEFT);
    });
    steps.push_back(click(ChooseModeDlg::kPlayName));
    const int result = run(std::move(steps));
    EXPECT_TRUE(reached) << "Tab reaches the piece count";
    EXPECT_GE(result, 0);
    EXPECT_EQ(dialog.mode(), ChooseModeDlg::kJigsawModeId);
    EXPECT_EQ(dialog.pieceCount(), 96);
    IniFile kept("options.ini");
    kept.load();
    EXPECT_EQ(kept.section("Preview").value("Mode"), "102");
    EXPECT_EQ(kept.section("Preview").value("Pieces"), "96");

    // This destroys the first preview, so the reference named dialog must not be used from here
    // on.
    ChooseModeDlg& again = buildPreview();
    EXPECT_EQ(again.mode(), ChooseModeDlg::kJigsawModeId);
    EXPECT_EQ(again.pieceCount(), 96);
    EXPECT_TRUE(again.piecesList->enabled);
    EXPECT_LT(run({click("btn_Preview_Swap"), click(ChooseModeDlg::kBackName)}), 0);
    EXPECT_FALSE(again.piecesList->enabled) << "swap mode has no piece count";
}

TEST_F(PreviewTest, DisabledChoicesShowTheirStateAndDimTheirCaptions)
{
    ChooseModeDlg& dialog = buildPreview();
    // Turns the control's rectangle on the last frame into a list of pixel values. Two results are
    // only good for comparing: equal strings mean the control looked the same.
    const auto shown = [&](const char* name) {
        const Rect at = control(dialog, name)->getAbsoluteRect();
        std::string pixels;
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                pixels += std::to_string(frameAt(x, y)) + ",";
        return pixels;
    };
    // The jigsaw disables the difficulties; swap mode enables them again,
    // with the same one chosen.
    std::string easyJigsaw, mediumJigsaw, easyCaptionJigsaw, easyCaptionSwap, easySwap;
    // Both start at the opposite of what is expected, so a step that never ran fails the checks at
    // the end.
    bool captionEnabledInJigsaw = true, captionEnabledInSwap = false;
    // The empty steps let a frame with the new mode be drawn before the pixels are read.
    run({
        click("btn_Preview_Swap"),
        click("btn_Preview_Medium"),
        click("btn_Preview_Jigsaw"),
        [] {},
        [&] {
            easyJigsaw = shown("btn_Preview_Easy");
            mediumJigsaw = shown("btn_Preview_Medium");
            easyCaptionJigsaw = shown("lbl_Preview_Easy");
            captionEnabledInJigsaw = control(dialog, "lbl_Preview_Easy")->enabled;
            clickOn(dialog, "btn_Preview_Swap");
        },
        [] {},
        [&] {
            EXPECT_EQ(dialog.difficulty(), 1);
            easySwap = shown("btn_Preview_Easy");
            easyCaptionSwap = shown("lbl_Preview_Easy");
            captionEnabledInSwap = control(dialog, "lbl_Preview_Easy")->enabled;
            clickOn(dialog, ChooseModeDlg::kBackName);
        },
    });
    EXPECT_NE(easyJigsaw, mediumJigsaw) << "a disabled choice still shows whether it is chosen";
    // Easy is not the chosen difficulty in either picture, so being enabled is what differs
    // between them.
    EXPECT_NE(easyJigsaw, easySwap) << "and shows that it is disabled";
    EXPECT_FALSE(captionEnabledInJigsaw);
    EXPECT_TRUE(captionEnabledInSwap);
    EXPECT_NE(easyCaptionJigsaw, easyCaptionSwap) << "the caption of a disabled choice is dimmed";
}

TEST_F(PreviewTest, WithoutACheckedDifficultySwapModePlaysTheLowestAndPlaceMode48Squares)
{
    dialogs->section("btn_Preview_Easy").value("Checked") = "0";
    dialogs->section("btn_Preview_Place").value("Checked") = "0";
    dialogs->section("btn_Preview_Swap").value("Checked") = "1";
    ChooseModeDlg& dialog = buildPreview();
    // With nothing checked the group answers -1, and difficulty() must turn that into 0 and not
    // into an offset from the first id. Switching to place mode then selects 301 by itself.
    EXPECT_EQ(dialog.difficultyGroup->selectedId(), -1);
    EXPECT_EQ(dialog.difficulty(), 0);
    EXPECT_LT(run({click("btn_Preview_Place"), click(ChooseModeDlg::kBackName)}), 0);
    EXPECT_EQ(dialog.difficultyGroup->selectedId(), 301);
}

TEST_F(PreviewTest, TheFirstChoicesKeptLeaveTheShippedOptionsAsTheyWere)
{
    // The test needs a start without the player's own file, so that Play has to create it from the
    // shipped settings.
    ASSERT_FALSE(fileExists("options.ini"));
    buildPreview();
    EXPECT_GE(run({click("btn_Preview_Hard"), click(ChooseModeDlg::kPlayName)}), 0);
    IniFile kept("options.ini");
    kept.load();
    ASSERT_TRUE(kept.loaded);
    IniFile shipped("defaults");
    ASSERT_TRUE(shipped.parseFile("options-default.ini"));
    for (const auto& [section, key] : {std::pair{"Video", "Fullscreen"}, std::pair{"Sound", "FXVolume"},
                                       std::pair{"Sound", "MusicVolume"}}) {
        // Checked first because two missing keys would both read as empty and make the comparison
        // below pass without proving anything.
        EXPECT_FALSE(shipped.section(section).value(key).empty()) << key;
        EXPECT_EQ(kept.section(section).value(key), shipped.section(section).value(key)) << key;
    }
    EXPECT_EQ(kept.section("Preview").value("PlaceDifficulty"), "302");
    preview->hide();
    preview.reset();
    EXPECT_EQ(buildPreview().difficulty(), 2) << "read back the same";
}

} // namespace
} // namespace testing_support
