#pragma once

#include "Core/Noncopyable.h"
#include "UI/AdjustmentListener.h"
#include "UI/IniBasedDialog.h"

#include <string>

class HSlider;
class IniFile;
class ZK_Game;

/// The options screen: the sound-effect and music volumes and the window
/// mode. Every change takes effect at once; accepting writes the three
/// settings to the player's options file (see OptionsFile.h), cancelling puts the volumes and the window mode back as they were when
/// the dialog was opened.
///
/// The buttons with the ids 120 to 123 step the music ("hs_MusicVolume")
/// and sound-effect ("hs_FXVolume") sliders down and up; 124 switches to
/// full screen and 125 to a window. Of "btn_Fullscreen" and "btn_Windowed"
/// only the one that switches away from the current mode is shown.
class OptionsDialog : public IniBasedDialog, public AdjustmentListener, private zel::Noncopyable {
public:
    /// Builds the dialog from its definition, then reads the player's
    /// options (the shipped defaults while they have no file) and applies
    /// its volumes at once (0 for a file or key that cannot be read). The
    /// window mode is the display's of context, which switches it; game
    /// (may be null) sets the caption again after a switch, and context's
    /// UI system repaints the screens.
    OptionsDialog(IniFile* document, const std::string& sectionName, ZK_Game* game,
                  const UIContext& context);

    /// Remembers the current volumes and window mode, shows them on the
    /// sliders, then begins the modal run. See DialogBox::beginModal.
    void beginModal() override;
    /// Writes the volumes and the window mode to the options file, keeping
    /// its other keys, then accepts the dialog. A file that cannot be
    /// written leaves the settings in effect for this run and its cause in
    /// saveFailure.
    void fireAccepted() override;
    /// Restores the volumes and the window mode remembered by beginModal, then
    /// cancels the dialog.
    void fireCancelled() override;
    /// Shows "btn_Fullscreen" in a window and "btn_Windowed" in full
    /// screen, and hides the other.
    virtual void updateModeButtons();

    /// Empty unless the last accept could not write the options file: the
    /// cause in words.
    std::string saveFailure;

    // ActionListener
    /// The volume steps and the mode switches by id; any other action as in
    /// a DialogBox.
    void actionPerformed(const ActionEvent& event) override;

    // AdjustmentListener
    /// Applies the value of the slider that moved to its volume.
    void adjustmentValueChanged(const AdjustmentEvent& event) override;

    /// Command ids of the buttons the dialog listens to.
    static constexpr int kMusicDownId = 120;
    static constexpr int kMusicUpId = 121;
    static constexpr int kFxDownId = 122;
    static constexpr int kFxUpId = 123;
    static constexpr int kFullscreenId = 124;
    static constexpr int kWindowedId = 125;

    int savedFxVolume = 0;
    int savedMusicVolume = 0;
    bool savedWindowed = true;
    /// The player's options file, as the file layout names it.
    std::string optionsFileName;
    /// Null when the definition lacks the control or gives it another class.
    HSlider* fxSlider = nullptr;
    HSlider* musicSlider = nullptr;
    UIThing* fullscreenButton = nullptr;
    UIThing* windowedButton = nullptr;

private:
    /// Puts the values on the sliders, which repaint; nobody is told.
    void showVolumes(int fxVolume, int musicVolume);
    /// Whether the display shows a window; true without a display.
    bool isWindowed() const;
    /// Puts the display in the mode, sets the caption again, which the
    /// switch loses, and has every screen repainted on the new surface.
    void switchMode(bool windowed);

    ZK_Game* game_;
};
