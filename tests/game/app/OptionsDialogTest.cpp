/*
 * Runs the options dialog against a real options.ini, the SDL mixer and the display, and checks
 * what a player would hear, see and find on disk. A test first prepares options.ini, then builds
 * the dialog, whose construction already applies the file's volumes, and lastly passes a
 * ModalScript to runDialogScreen. The script's steps push input and copy the state into local
 * variables, which are checked after the dialog has closed. The run gives 0 for a cancelled dialog
 * and 1 for an accepted one. Mixer volumes and display mode outlive a dialog, so tests set or
 * check them before relying on them.
 */
#include "game/app/OptionsDialog.h"

#include "Core/Audio/SoundEffect.h"
#include "GameDataFixture.h"
#include "TestSupport.h"
#include "UI/HSlider.h"
#include "DialogRun.h"

#include <SDL_mixer.h>

#include <filesystem>

namespace testing_support {
namespace {

// A relative name, so the dialog and the helpers meet at the same file only while the working
// directory stays the same.
const char* const kOptionsFile = "options.ini";
const char* const kSection = "dlg_Options";

class OptionsDialogTest : public GameDataFixture {
protected:
    std::unique_ptr<OptionsDialog> build()
    {
        // Construction reads the options file and sets the volumes, so the file and the running
        // volumes must be prepared before this call.
        return std::make_unique<OptionsDialog>(dialogs.get(), kSection, game, uiContext());
    }

    /// The volumes the game runs with, set as start-up would.
    static void setRunningVolumes(int fx, int music)
    {
        setGroupVolume("FX", fx);
        Mix_VolumeMusic(music);
    }
    static int fxVolume() { return groupVolume("FX"); }
    // An argument of -1 asks SDL_mixer for the volume without changing it.
    static int musicVolume() { return Mix_VolumeMusic(-1); }

    /// The volume the mixer gives the click sound of the buttons now.
    int clickSoundVolume()
    {
        SoundEffect* click = assets->getSoundEffect("snd_Button").get();
        // The -1 for a missing sound lies outside the scale of 0 to 128, so it can never pass for
        // an expected volume.
        return click && click->chunk() ? Mix_VolumeChunk(click->chunk(), -1) : -1;
    }

    static IniFile optionsOnDisk()
    {
        // Loads the file anew, so the checks see what was saved and not what the dialog holds in
        // memory.
        IniFile options(kOptionsFile);
        options.load();
        return options;
    }
};

TEST_F(OptionsDialogTest, VolumeButtonsChangeTheVolumesAtOnceAndCancelRestoresTheFileValues)
{
    // The volumes in the file, the button clicked, and the volumes expected while the dialog is
    // still open.
    struct Case {
        int fileFx, fileMusic;
        const char* button;
        int fx, music;
    };
    // A step is 16 and stops at the ends of the scale: 64 goes to 80 or 48, 120 up would be 136
    // and becomes 128, 8 down would be -8 and becomes 0. The other volume must not move.
    const Case cases[] = {
        {64, 32, "btn_Options_FXUp", 80, 32},      {64, 32, "btn_Options_FXDown", 48, 32},
        {64, 32, "btn_Options_MusicUp", 64, 48},   {64, 32, "btn_Options_MusicDown", 64, 16},
        {128, 0, "btn_Options_FXUp", 128, 0},      {128, 0, "btn_Options_MusicDown", 128, 0},
        {120, 8, "btn_Options_FXUp", 128, 8},      {120, 8, "btn_Options_MusicDown", 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.fileFx) + "/" +
                     std::to_string(c.fileMusic));
        const std::string file = "[Sound]\nFXVolume=" + std::to_string(c.fileFx) +
                                 "\nMusicVolume=" + std::to_string(c.fileMusic) + "\n";
        writeFile(kOptionsFile, file);
        // 100 and 90 occur in no case, so finding the file's values after build() proves that the
        // dialog set them.
        setRunningVolumes(100, 90);

        std::unique_ptr<OptionsDialog> dialog = build();
        EXPECT_EQ(fxVolume(), c.fileFx) << "the file's volumes apply as the dialog is built";
        EXPECT_EQ(musicVolume(), c.fileMusic);

        // Starting at -1 makes the checks fail if the reading step never ran.
        int fxWhileOpen = -1, musicWhileOpen = -1, clickWhileOpen = -1;
        // The click and the reading are separate steps, so that the dialog can handle the click in
        // between.
        ModalScript script(*dialog, {
            [&] { clickOn(*dialog, c.button); },
            [&] {
                fxWhileOpen = fxVolume();
                musicWhileOpen = musicVolume();
                clickWhileOpen = clickSoundVolume();
                clickOn(*dialog, "btn_Options_Cancel");
            },
        });
        EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 0);
        EXPECT_EQ(fxWhileOpen, c.fx);
        EXPECT_EQ(musicWhileOpen, c.music);
        EXPECT_EQ(clickWhileOpen, c.fx) << "the sound that is playing takes the new volume";
        EXPECT_EQ(fxVolume(), c.fileFx);
        EXPECT_EQ(musicVolume(), c.fileMusic);
        // The text is compared byte for byte. A save writes spaces around the equals sign, so even
        // saving the same values again would show here.
        EXPECT_EQ(readFile(kOptionsFile), file) << "cancelling writes nothing";
    }
}

TEST_F(OptionsDialogTest, KnobsShowTheVolumesAndFollowTheButtons)
{
    writeFile(kOptionsFile, "[Sound]\nFXVolume=64\nMusicVolume=0\n");
    std::unique_ptr<OptionsDialog> dialog = build();
    // A 14 pixel knob on a 200 pixel slider at 120 + 100, 90 + 76: value v
    // puts it v / 128 * 186 pixels in; its face is bright, the track dark.
    const auto knobFaceAt = [this](int value) {
        // Two pixels inside the knob's left edge. Value 64 gives 220 + 93 + 2 = 315 and value 80
        // gives 220 + 116 + 2 = 338. The knob is 14 wide, so after the step it starts at 336 and
        // no longer covers 315.
        const int x = 220 + static_cast<int>(value / 128.0 * 186) + 2;
        const std::uint32_t rgb = frameAt(x, 177);
        // Red is compared without a mask, so this relies on the top byte of the pixel being 0.
        return (rgb >> 16) > 150 && ((rgb >> 8) & 0xff) > 120;
    };
    // Each flag starts as the opposite of what is expected, so a step that is skipped cannot pass.
    bool before = false, oldPlaceAfter = true, newPlaceAfter = false, musicAtZero = false;
    ModalScript script(*dialog, {
        [&] {
            before = knobFaceAt(64);
            // Value 0 puts the knob at the slider's left edge, 220, and 222 is the same two pixels
            // inside it. Row 235 is the middle of the music slider, 224 + 11.
            musicAtZero = (frameAt(222, 235) >> 16) > 150;
            clickOn(*dialog, "btn_Options_FXUp");
        },
        [] {},
        [&] {
            // The empty step before this one gives the dialog another pass, so that the frame read
            // here shows the knob in its new place.
            oldPlaceAfter = knobFaceAt(64);
            newPlaceAfter = knobFaceAt(80);
            clickOn(*dialog, "btn_Options_Cancel");
        },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 0);
    EXPECT_TRUE(before);
    EXPECT_TRUE(musicAtZero) << "the music knob sits at the left end";
    EXPECT_FALSE(oldPlaceAfter) << "the track shows again where the knob was";
    EXPECT_TRUE(newPlaceAfter);
}

TEST_F(OptionsDialogTest, KnobsFollowTheMouseAndTheArrowKeysAndShowTheVolumeInPerCent)
{
    writeFile(kOptionsFile, "[Sound]\nFXVolume=64\nMusicVolume=0\n");
    std::unique_ptr<OptionsDialog> dialog = build();
    const auto percent = [&](const char* name) { return control(*dialog, name)->getText(); };
    // The sliders lie at (220, 166) and (220, 224), 200 x 22 on the screen;
    // their last column stands for 128.
    const int left = 220, fxY = 177, musicY = 235, right = 419;
    std::string fxAtStart, musicAtStart, fxDragged, musicClicked, afterKeys;
    int fxWhileDragging = -1, fxAfterDrag = -1, musicAfterClick = -1, musicAfterKeys = -1;
    ModalScript script(*dialog, {
        [&] {
            fxAtStart = percent("lbl_Options_FXPercent");
            musicAtStart = percent("lbl_Options_MusicPercent");
            // The press lands at 270, on the track to the left of the knob, which covers 313 to
            // 326 at value 64. The two motions then take the knob to the last column.
            pushButton(true, left + 50, fxY);
            pushMotion(left + 120, fxY);
            pushMotion(right, fxY);
            pushButton(false, right, fxY);
        },
        [&] {
            // The test clock has not moved since the drag, so the mixer must still have 64 while
            // the label already shows the new place.
            fxWhileDragging = fxVolume();
            fxDragged = percent("lbl_Options_FXPercent");
            // Moves the test clock past the 100 ms delay without any real waiting.
            now += 150;
        },
        [&] {
            fxAfterDrag = fxVolume();
            // Column 100 of the 200 is the middle of the track, which stands for 64.
            pushClick(left + 100, musicY);
        },
        [&] { now += 150; },
        [&] {
            musicAfterClick = musicVolume();
            musicClicked = percent("lbl_Options_MusicPercent");
            // The click gave the music slider the focus.
            pushKey(true, SDLK_LEFT);
            pushKey(false, SDLK_LEFT);
            // Left took 64 to 48, and these two steps lead over 64 to 80. Going down first shows
            // that both directions work.
            for (int step = 0; step < 2; ++step) {
                pushKey(true, SDLK_RIGHT);
                pushKey(false, SDLK_RIGHT);
            }
        },
        [&] {
            // The test does not advance the clock after the keys as it does after the mouse: a key
            // step must reach the mixer without that wait.
            musicAfterKeys = musicVolume();
            afterKeys = percent("lbl_Options_MusicPercent");
            clickOn(*dialog, "btn_Options_Cancel");
        },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 0);
    EXPECT_EQ(fxAtStart, "50%");
    EXPECT_EQ(musicAtStart, "0%");
    EXPECT_EQ(fxWhileDragging, 64) << "the volume follows 100 ms after the last move";
    EXPECT_EQ(fxDragged, "100%") << "the label follows the knob at once";
    EXPECT_EQ(fxAfterDrag, 128) << "dragging to the right end gives full volume";
    EXPECT_EQ(musicAfterClick, 64) << "a click on the track's middle";
    EXPECT_EQ(musicClicked, "50%");
    EXPECT_EQ(musicAfterKeys, 80) << "one step down, two up, 16 each";
    // 80 of 128 is 62.5 per cent, which the label rounds up.
    EXPECT_EQ(afterKeys, "63%");
    EXPECT_EQ(fxVolume(), 64) << "cancelling still restores";
    EXPECT_EQ(musicVolume(), 0);
}

TEST_F(OptionsDialogTest, AKnobDraggedQuicklyPastEitherEndReachesTheBound)
{
    // One motion carries the pointer from the knob far past the end, out of
    // the dialog or the window, where the button is let go: no click.
    const int fxY = 177, musicY = 235;
    // The end points also leave the slider's row, so a drag must go on following the pointer's x
    // whatever its y.
    const struct {
        const char* label;
        int pressX, pressY, toX, toY;
        const char* expected;
        bool music;
    } cases[] = {
        {"music past the left end, out of the dialog", 300, musicY, 20, 250, "0%", true},
        {"music past the left end, above the dialog", 300, musicY, 150, 10, "0%", true},
        {"effects past the right end, out of the window", 260, fxY, 700, 170, "100%", false},
        {"effects past the left end, below the window", 380, fxY, 100, 530, "0%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both volumes start in the middle, so neither bound can be met by a knob that did not
        // move.
        writeFile(kOptionsFile, "[Sound]\nFXVolume=64\nMusicVolume=64\n");
        std::unique_ptr<OptionsDialog> dialog = build();
        const char* percentLabel = c.music ? "lbl_Options_MusicPercent" : "lbl_Options_FXPercent";
        std::string shown;
        int volume = -1;
        ModalScript script(*dialog, {
            [&] {
                pushButton(true, c.pressX, c.pressY);
                // A single event covers the whole distance, for example 20 - 300 = -280, and
                // carries the held left button, so it reads as a drag. No motion in between helps
                // the knob towards the end.
                pushMotion(c.toX, c.toY, c.toX - c.pressX, c.toY - c.pressY, SDL_BUTTON(SDL_BUTTON_LEFT));
                pushButton(false, c.toX, c.toY);
            },
            [&] { now += 150; },
            [&] {
                shown = control(*dialog, percentLabel)->getText();
                volume = c.music ? musicVolume() : fxVolume();
                clickOn(*dialog, "btn_Options_Cancel");
            },
        });
        EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 0);
        EXPECT_EQ(shown, c.expected);
        // The volume is derived from the label's text, which works only because the cases all end
        // at a bound. A case ending in between would need an expected volume of its own.
        EXPECT_EQ(volume, std::string(c.expected) == "0%" ? 0 : 128);
    }
}

TEST_F(OptionsDialogTest, AcceptingWritesTheSettingsAndKeepsEveryOtherKey)
{
    // ShowRules and Extra hold keys that this dialog offers no control for, and a save must carry
    // them over.
    writeFile(kOptionsFile, "[ShowRules]\nDontShowPlace=1\nDontShowSwap=1\n"
                            "[Sound]\nFXVolume=64\nMusicVolume=32\n"
                            "[Video]\nFullscreen=0\n"
                            "[Extra]\nNote=kept\n");
    std::unique_ptr<OptionsDialog> dialog = build();
    // Two steps up take the effects from 64 over 80 to 96, and one step down takes the music from
    // 32 to 16.
    ModalScript script(*dialog, {
        [&] { clickOn(*dialog, "btn_Options_FXUp"); },
        [&] { clickOn(*dialog, "btn_Options_FXUp"); },
        [&] { clickOn(*dialog, "btn_Options_MusicDown"); },
        [&] { clickOn(*dialog, "btn_Options_Ok"); },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 1);
    EXPECT_EQ(fxVolume(), 96) << "accepted volumes stay in effect";
    EXPECT_EQ(musicVolume(), 16);

    IniFile written = optionsOnDisk();
    EXPECT_EQ(written.section("Sound").value("FXVolume"), "96");
    EXPECT_EQ(written.section("Sound").value("MusicVolume"), "16");
    EXPECT_EQ(written.section("Video").value("Fullscreen"), "0");
    EXPECT_EQ(written.section("ShowRules").value("DontShowPlace"), "1");
    EXPECT_EQ(written.section("ShowRules").value("DontShowSwap"), "1");
    EXPECT_EQ(written.section("Extra").value("Note"), "kept");
}

// Volumes edited by hand outside the mixer's scale are clamped when read: the
// knobs stay on their tracks and a step from there saves a volume of the scale.
TEST_F(OptionsDialogTest, VolumesOutsideTheScaleAreClampedWhenRead)
{
    struct Case {
        // Kept as text because 99999999999999 does not fit into an int.
        const char* text;
        int read;
        // -50 is read as 0 and saved as 16. 300 is read as 128, and the step up leaves it there.
        int saved; // after one step up of each slider
    } cases[] = {{"-50", 0, 16}, {"99999999999999", 128, 128}, {"300", 128, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(kOptionsFile, std::string("[Sound]\nFXVolume=") + c.text + "\nMusicVolume=" + c.text + "\n");
        std::unique_ptr<OptionsDialog> dialog = build();
        EXPECT_EQ(fxVolume(), c.read);
        EXPECT_EQ(musicVolume(), c.read);
        auto* slider = dynamic_cast<HSlider*>(dialog->controlsByName.at("hs_FXVolume"));
        // The cast gives null for a control of another type, and the assertion ends the test
        // before the pointer is used.
        ASSERT_NE(slider, nullptr);
        // SDL_mixer itself caps a volume above 128, so the mixer alone cannot show that the value
        // was clamped when read. The slider's own value does.
        EXPECT_EQ(slider->getValue(), c.read);
        ModalScript script(*dialog, {
            [&] { clickOn(*dialog, "btn_Options_FXUp"); },
            [&] { clickOn(*dialog, "btn_Options_MusicUp"); },
            [&] { clickOn(*dialog, "btn_Options_Ok"); },
        });
        EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 1);
        IniFile written = optionsOnDisk();
        EXPECT_EQ(written.getInt("Sound", "FXVolume"), c.saved);
        EXPECT_EQ(written.getInt("Sound", "MusicVolume"), c.saved);
    }
}

// The options file is the player's data: a file named under "Includes" is
// neither read nor copied into the options at the next save.
TEST_F(OptionsDialogTest, TheOptionsFileFollowsNoIncludes)
{
    // The 100 differs from the 32 in the options, so following the include could show in the
    // volume as well as in the saved text.
    writeFile("secret.ini", "[Secret]\nStolen=1\n[Sound]\nFXVolume=100\n");
    writeFile(kOptionsFile, "[Includes]\nsecret.ini\n[Sound]\nFXVolume=32\nMusicVolume=16\n");
    std::unique_ptr<OptionsDialog> dialog = build();
    EXPECT_EQ(fxVolume(), 32);
    ModalScript script(*dialog, {[&] { clickOn(*dialog, "btn_Options_Ok"); }});
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 1);
    // The raw text is searched, so the result does not depend on how IniFile would treat the
    // Includes section when reading it back.
    const std::string written = readFile(kOptionsFile);
    EXPECT_EQ(written.find("Stolen"), std::string::npos) << written;
    // The spaces around the equals sign come from the save. Finding them proves that the file was
    // rewritten, without which the missing key would prove nothing.
    EXPECT_NE(written.find("FXVolume = 32"), std::string::npos) << written;
}

TEST_F(OptionsDialogTest, EnterAcceptsAndWritesTheCurrentValuesIntoAFileWithoutThem)
{
    writeFile(kOptionsFile, "[ShowRules]\nDontShowSwap=1\n");
    setRunningVolumes(100, 90);
    std::unique_ptr<OptionsDialog> dialog = build();
    // The file exists, so a missing key counts as 0. The shipped defaults of 64 come in only when
    // there is no options file.
    EXPECT_EQ(fxVolume(), 0) << "missing keys read as 0";
    EXPECT_EQ(musicVolume(), 0);
    ModalScript script(*dialog, {[] {
        pushKey(true, SDLK_RETURN);
        pushKey(false, SDLK_RETURN);
    }});
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 1);

    IniFile written = optionsOnDisk();
    EXPECT_EQ(written.section("Sound").value("FXVolume"), "0");
    EXPECT_EQ(written.section("Sound").value("MusicVolume"), "0");
    EXPECT_EQ(written.section("Video").value("Fullscreen"), "0");
    EXPECT_EQ(written.section("ShowRules").value("DontShowSwap"), "1");
}

TEST_F(OptionsDialogTest, FullScreenAppliesAtOnceWithTheCaptionAndCancelReturnsToTheWindow)
{
    writeFile(kOptionsFile, "[Video]\nFullscreen=0\n");
    // The test depends on starting in a window, so it stops here if an earlier switch was left in
    // effect.
    ASSERT_TRUE(display->isWindowed());
    std::unique_ptr<OptionsDialog> dialog = build();
    // The count must be exactly 1: more would mean that the button is listed twice, 0 that it is
    // hidden.
    EXPECT_EQ(timesShown(*dialog, "btn_Fullscreen"), 1);
    EXPECT_EQ(timesShown(*dialog, "btn_Windowed"), 0);

    bool windowedWhileOpen = true;
    std::string titleWhileOpen;
    int fullscreenShown = -1, windowedShown = -1, fullscreenShownAfterSteps = -1;
    ModalScript script(*dialog, {
        [&] { clickOn(*dialog, "btn_Options_FXUp"); },
        [&] { clickOn(*dialog, "btn_Options_MusicUp"); },
        [&] {
            // Read after two volume steps and before the mode changes, to catch a button that is
            // added again by each step.
            fullscreenShownAfterSteps = timesShown(*dialog, "btn_Fullscreen");
            clickOn(*dialog, "btn_Fullscreen");
        },
        [&] {
            windowedWhileOpen = display->isWindowed();
            titleWhileOpen = windowTitle();
            fullscreenShown = timesShown(*dialog, "btn_Fullscreen");
            windowedShown = timesShown(*dialog, "btn_Windowed");
            clickOn(*dialog, "btn_Options_Cancel");
        },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 0);
    EXPECT_EQ(fullscreenShownAfterSteps, 1) << "volume steps do not list the mode button again";
    EXPECT_FALSE(windowedWhileOpen);
    EXPECT_EQ(titleWhileOpen, kCaption) << "the caption is applied again after the switch";
    EXPECT_EQ(fullscreenShown, 0);
    EXPECT_EQ(windowedShown, 1);
    EXPECT_TRUE(display->isWindowed());
    EXPECT_EQ(windowTitle(), kCaption);
    EXPECT_EQ(readFile(kOptionsFile), "[Video]\nFullscreen=0\n");
}

TEST_F(OptionsDialogTest, AcceptingFullScreenWritesOneAndTheWindowedSwitchWritesZero)
{
    writeFile(kOptionsFile, "[Video]\nFullscreen=0\n");
    {
        // The inner scope destroys this dialog before the next one is built, while the display
        // stays in full screen for the second half.
        std::unique_ptr<OptionsDialog> dialog = build();
        ModalScript script(*dialog, {
            [&] { clickOn(*dialog, "btn_Fullscreen"); },
            [&] { clickOn(*dialog, "btn_Options_Ok"); },
        });
        EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 1);
        EXPECT_FALSE(display->isWindowed()) << "accepting keeps full screen";
        EXPECT_EQ(optionsOnDisk().section("Video").value("Fullscreen"), "1");
    }

    std::unique_ptr<OptionsDialog> dialog = build();
    EXPECT_EQ(timesShown(*dialog, "btn_Fullscreen"), 0) << "in full screen only the way back shows";
    EXPECT_EQ(timesShown(*dialog, "btn_Windowed"), 1);
    std::string titleWhileOpen;
    ModalScript script(*dialog, {
        [&] { clickOn(*dialog, "btn_Windowed"); },
        [&] {
            titleWhileOpen = windowTitle();
            clickOn(*dialog, "btn_Options_Ok");
        },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &script), 1);
    EXPECT_TRUE(display->isWindowed());
    EXPECT_EQ(titleWhileOpen, kCaption);
    EXPECT_EQ(optionsOnDisk().section("Video").value("Fullscreen"), "0");
}

TEST_F(OptionsDialogTest, WithoutAnOptionsFileTheShippedDefaultsSetTheMiddleMarks)
{
    // Silence beforehand means that the 64 found below can only have come from the defaults.
    setRunningVolumes(0, 0);
    std::unique_ptr<OptionsDialog> dialog = build();
    EXPECT_EQ(fxVolume(), 64);
    EXPECT_EQ(musicVolume(), 64);
    EXPECT_EQ(dialog->fxSlider->getValue(), 64);
    EXPECT_EQ(dialog->musicSlider->getValue(), 64);
    // The values came from the defaults, yet saving must go to the player's own file.
    EXPECT_EQ(dialog->optionsFileName, kOptionsFile);

    ModalScript accepted(*dialog, {
        [&] { clickOn(*dialog, "btn_Options_MusicDown"); },
        [&] { clickOn(*dialog, "btn_Options_Ok"); },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &accepted), 1);
    IniFile written = optionsOnDisk();
    // The untouched volume is written too, so the new file is complete without the defaults.
    EXPECT_EQ(written.section("Sound").value("FXVolume"), "64");
    EXPECT_EQ(written.section("Sound").value("MusicVolume"), "48");
    EXPECT_FALSE(std::filesystem::exists("options-default.ini")) << "the defaults are never written";
}

TEST_F(OptionsDialogTest, AnUnreadableOptionsFileSilencesTheGameAndCannotBeOverwritten)
{
    // A directory of that name can be neither read nor replaced as a file, and this does not
    // depend on the permissions of the user running the test.
    std::filesystem::create_directory(kOptionsFile);
    setRunningVolumes(100, 90);
    std::unique_ptr<OptionsDialog> dialog = build();
    EXPECT_EQ(fxVolume(), 0);
    EXPECT_EQ(musicVolume(), 0);

    ModalScript cancelled(*dialog, {
        [&] { clickOn(*dialog, "btn_Options_FXUp"); },
        [&] { clickOn(*dialog, "btn_Options_Cancel"); },
    });
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &cancelled), 0);
    EXPECT_EQ(fxVolume(), 0) << "cancelling restores the 0 read back at opening";
    EXPECT_EQ(musicVolume(), 0);

    // The same dialog is run a second time, starting from the 0 that cancelling restored.
    ModalScript accepted(*dialog, {
        [&] { clickOn(*dialog, "btn_Options_FXUp"); },
        [&] { clickOn(*dialog, "btn_Options_MusicUp"); },
        [&] { clickOn(*dialog, "btn_Options_Ok"); },
    });
    // The dialog still reports acceptance although the save fails. The failure shows only in the
    // log.
    EXPECT_EQ(testing_support::runDialogScreen(*dialog, &accepted), 1);
    EXPECT_EQ(fxVolume(), 16) << "the settings stay in effect for this run";
    EXPECT_EQ(musicVolume(), 16);
    EXPECT_TRUE(std::filesystem::is_directory(kOptionsFile));
    // A failed save must leave no partly written file behind.
    EXPECT_FALSE(std::filesystem::exists(std::string(kOptionsFile) + ".saving"));
    EXPECT_NE(logText().find("Error: options.ini - cannot be written"), std::string::npos) << logText();
}

TEST_F(OptionsDialogTest, ADefinitionWithoutTheControlsIsLoggedAndStillRuns)
{
    writeFile(kOptionsFile, "[Sound]\nFXVolume=48\nMusicVolume=24\n");
    // The section has a position and the options file's name but no controls, so each lookup of a
    // control fails.
    writeFile("Bare.ini", "[dlg_Bare]\nPosition = 0, 0, 100, 100\nOptionsFilename = options.ini\n");
    IniFile bare("Bare.ini");
    // The definition is declared before the dialog and is therefore destroyed after it, which
    // keeps the pointer passed here valid throughout.
    OptionsDialog dialog(&bare, "dlg_Bare", game, uiContext());
    EXPECT_EQ(fxVolume(), 48);
    EXPECT_EQ(musicVolume(), 24);
    const std::string log = logText();
    EXPECT_NE(log.find("Error: dlg_Bare - no slider hs_FXVolume\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Error: dlg_Bare - no control btn_Windowed\n"), std::string::npos);
    EXPECT_NE(log.find("Error: dlg_Bare - no button with the id 123\n"), std::string::npos);

    // There is no button to click, so the step calls the handlers directly. The volume action must
    // do nothing without its slider, which is why 48 is still expected.
    ModalScript script(dialog, {[&] {
        dialog.actionPerformed(ActionEvent{nullptr, OptionsDialog::kFxUpId});
        dialog.fireAccepted();
    }});
    EXPECT_EQ(testing_support::runDialogScreen(dialog, &script), 1);
    EXPECT_EQ(fxVolume(), 48);
    IniFile written = optionsOnDisk();
    EXPECT_EQ(written.section("Sound").value("FXVolume"), "48") << "no slider, the key stays";
    // The file had no Video section. Accepting adds the key even though the mode buttons are
    // missing.
    EXPECT_EQ(written.section("Video").value("Fullscreen"), "0");
}

} // namespace
} // namespace testing_support
