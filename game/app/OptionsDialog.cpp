/*
 * Lets the player change the volumes and the window mode with immediate effect, then either keeps
 * the result or undoes it. A button press reaches actionPerformed, which steps a slider or
 * switches the mode; a moved slider reports to adjustmentValueChanged, which sets the mixer
 * volume. beginModal takes the snapshot that fireCancelled restores, so it has to run before the
 * player can cancel. fireAccepted writes what the sliders and the display show at that moment, not
 * the snapshot.
 */
#include "game/app/OptionsDialog.h"

#include "Core/Files/IniFile.h"
#include "Core/MaintLog.h"
#include "Core/Audio/SoundEffect.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"
#include "UI/Button.h"
#include "UI/HSlider.h"
#include "UI/UISystem.h"
#include "game/app/OptionsFile.h"
#include "game/app/StartUp.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace {

const char* const kFxSliderName = "hs_FXVolume";
const char* const kMusicSliderName = "hs_MusicVolume";
const char* const kFullscreenButtonName = "btn_Fullscreen";
const char* const kWindowedButtonName = "btn_Windowed";
const char* const kFullscreenValue = "1";
const char* const kWindowedValue = "0";
/// Asks Mix_VolumeMusic for the volume without changing it.
const int kReadMusicVolume = -1;

// Looks for the widget in its parent's list by pointer. A widget without a parent counts as not
// listed, so showOnce still calls show on it.
bool isListed(const UIThing* widget)
{
    const Container* parent = widget->parent;
    return parent && std::find(parent->children.begin(), parent->children.end(), widget) !=
                         parent->children.end();
}

/// Shows a widget that is not shown yet. Showing appends to the parent's
/// list, so showing a shown widget again would list it twice.
void showOnce(UIThing* widget)
{
    if (widget && !isListed(widget))
        widget->show();
}

void hideShown(UIThing* widget)
{
    if (widget)
        widget->hide();
}

} // namespace

// Puts the file's volumes into effect first, then finds the controls and listens to them. A
// missing control is left null and does not stop the dialog from being built.
OptionsDialog::OptionsDialog(IniFile* document, const std::string& section, ZK_Game* game,
                             const UIContext& context)
    : IniBasedDialog(document, section, context), game_(game)
{
    IniFile options = loadOptions();
    optionsFileName = options.fileName();
    const int fileFxVolume = readVolume(options, kFxVolumeKey);
    const int fileMusicVolume = readVolume(options, kMusicVolumeKey);
    setGroupVolume(kEffectsGroup, fileFxVolume);
    Mix_VolumeMusic(fileMusicVolume);
    // Read back from the mixer instead of copied from the file, so the snapshot holds the volumes
    // really in effect until beginModal takes a new one.
    savedFxVolume = groupVolume(kEffectsGroup);
    savedMusicVolume = Mix_VolumeMusic(kReadMusicVolume);

    fxSlider = control<HSlider>(kFxSliderName, Presence::Required, "slider");
    musicSlider = control<HSlider>(kMusicSliderName, Presence::Required, "slider");
    // The volumes are already in effect, so the sliders can be set before the dialog listens to
    // them.
    showVolumes(fileFxVolume, fileMusicVolume);
    for (HSlider* slider : {fxSlider, musicSlider})
        if (slider)
            slider->addAdjustmentListener(this);

    fullscreenButton = control<UIThing>(kFullscreenButtonName);
    windowedButton = control<UIThing>(kWindowedButtonName);

    // Relies on the six ids running without a gap from kMusicDownId (120) to kWindowedId (125); a
    // new button needs an id in that range or its own registration. The cast gives null both for a
    // missing child and for one that is no Button, so both are logged and the loop goes on.
    for (int commandId = kMusicDownId; commandId <= kWindowedId; ++commandId) {
        auto* button = dynamic_cast<Button*>(findChildById(commandId));
        if (button)
            button->addActionListener(this);
        else
            maintLog(Error, "%s - no button with the id %d", sectionName.c_str(), commandId);
    }

    updateModeButtons();
}

void OptionsDialog::showVolumes(int fxVolume, int musicVolume)
{
    if (fxSlider) {
        fxSlider->setValue(fxVolume);
        fxSlider->setDirty(true);
    }
    if (musicSlider) {
        musicSlider->setValue(musicVolume);
        musicSlider->setDirty(true);
    }
}

// The snapshot is complete before the base class starts the modal run, in which the player can
// already move a slider or cancel.
void OptionsDialog::beginModal()
{
    savedFxVolume = groupVolume(kEffectsGroup);
    savedMusicVolume = Mix_VolumeMusic(kReadMusicVolume);
    // Shows the volumes in effect, which differ from the file's after an accept that could not be
    // saved.
    showVolumes(savedFxVolume, savedMusicVolume);
    savedWindowed = isWindowed();
    IniBasedDialog::beginModal();
}

void OptionsDialog::fireAccepted()
{
    // Loaded afresh, so that keys written since the dialog was built, such as the kept window
    // size, are not put back to older values.
    IniFile options = loadOptions();
    // Without its slider a volume keeps the value it has in the file.
    if (fxSlider)
        options.section(kSoundSection).value(kFxVolumeKey) = intToString(fxSlider->getValue());
    if (musicSlider)
        options.section(kSoundSection).value(kMusicVolumeKey) = intToString(musicSlider->getValue());
    options.section(kVideoSection).value(kFullscreenKey) = isWindowed() ? kWindowedValue : kFullscreenValue;
    saveFailure.clear();
    // An empty saveFailure means success to the reader, so a failure that comes without a cause
    // gets a general text.
    if (!saveOptions(options, &saveFailure) && saveFailure.empty())
        saveFailure = "the file cannot be written";
    // Reached after a failed save too: the dialog is accepted and the cause stays in saveFailure.
    IniBasedDialog::fireAccepted();
}

void OptionsDialog::fireCancelled()
{
    // Sets the mixer directly and leaves the sliders where they are; the next beginModal puts them
    // right.
    setGroupVolume(kEffectsGroup, savedFxVolume);
    Mix_VolumeMusic(savedMusicVolume);
    // Switching only on a difference spares an untouched mode a new video surface and a full
    // repaint.
    if (savedWindowed != isWindowed())
        switchMode(savedWindowed);
    IniBasedDialog::fireCancelled();
}

// Runs after each action, often with the mode unchanged, which is why showing goes through
// showOnce.
void OptionsDialog::updateModeButtons()
{
    if (isWindowed()) {
        showOnce(fullscreenButton);
        hideShown(windowedButton);
    } else {
        hideShown(fullscreenButton);
        showOnce(windowedButton);
    }
}

bool OptionsDialog::isWindowed() const
{
    Display* display = context().display;
    return !display || display->isWindowed();
}

void OptionsDialog::switchMode(bool windowed)
{
    if (Display* display = context().display)
        display->setWindowed(windowed);
    if (game_)
        game_->applyCaption();
    // The new video surface starts black: every screen behind the dialog
    // and the dialog itself are painted again, and the hover is found anew.
    if (UISystem* ui = context().ui) {
        ui->repaintAll();
        ui->refreshHover();
    }
}

void OptionsDialog::actionPerformed(const ActionEvent& event)
{
    switch (event.id) {
    case kMusicDownId:
    case kMusicUpId:
    case kFxDownId:
    case kFxUpId: {
        // The id picks the slider here and the direction below: 121 steps the music slider up, 122
        // steps the effects slider down.
        HSlider* slider = event.id == kMusicDownId || event.id == kMusicUpId ? musicSlider : fxSlider;
        if (slider) {
            if (event.id == kMusicUpId || event.id == kFxUpId)
                slider->increment();
            else
                slider->decrement();
        }
        break;
    }
    case kFullscreenId:
    case kWindowedId:
        // Both mode buttons share this step: 124 gives false, for full screen, and 125 gives true,
        // for a window.
        switchMode(event.id == kWindowedId);
        setDirty(true);
        break;
    default:
        IniBasedDialog::actionPerformed(event);
        break;
    }
    updateModeButtons();
}

void OptionsDialog::adjustmentValueChanged(const AdjustmentEvent& event)
{
    // Has to come first: with a missing slider, a null source would equal the null pointer below
    // and be used to read a value.
    if (!event.source)
        return;
    if (event.source == fxSlider)
        setGroupVolume(kEffectsGroup, fxSlider->getValue());
    else if (event.source == musicSlider)
        Mix_VolumeMusic(musicSlider->getValue());
}
