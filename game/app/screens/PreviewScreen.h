#pragma once

#include "Graphics/SurfaceFitting.h"
#include "UI/Screen.h"
#include "game/records/SavedGame.h"

#include <functional>
#include <memory>
#include <string>

class ChooseModeDlg;
class Picture;
struct FinishedGame;
struct FlowContext;

/// Everything about one chosen picture: the preview, "dlg_Preview", then,
/// unless the player goes back, the rules, the game and after a solved
/// picture the finished screen; the screen then takes itself off. It owns
/// the picture and the preview while they run above it. A picture that
/// cannot be prepared is logged and said to the player (CannotOpenScreen)
/// in its place.
class PreviewScreen : public Screen {
public:
    PreviewScreen(FlowContext& flow, const std::string& pictureName);
    ~PreviewScreen() override;

    // Screen
    void enter(ScreenStack& stack) override;

private:
    /// The part of the photo the player kept last time (CropStore); the
    /// centre when none.
    FitCrop rememberedCrop() const;
    /// Remembers the part chosen in the preview, when it offered the
    /// choice, and cuts the picture to it. A picture that can no longer be
    /// prepared takes this screen off for CannotOpenScreen: false then.
    bool applyCrop(ScreenStack& stack);
    /// Offers Resume in the preview for the modes with a kept game.
    void offerKept();
    /// Runs the preview (again) above this screen.
    void runPreview(ScreenStack& stack);
    /// The preview closed with choice. Start again over a game in progress
    /// asks "dlg_StartAgain" first; No goes back to the preview.
    void chosen(ScreenStack& stack, int choice);
    /// A new game: the rules of the mode unless switched off, then the game.
    /// Escape on the rules goes back to the preview.
    void startNew(ScreenStack& stack);
    /// The game with the preview's choices, from resumed when not null.
    void play(ScreenStack& stack, const SavedGame* resumed);
    void played(ScreenStack& stack, const FinishedGame* finished);

    FlowContext& flow_;
    std::string pictureName_;
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<ChooseModeDlg> preview_;
    /// The saved games of the picture in place (0), swap (1) and jigsaw (2)
    /// mode.
    static constexpr int kModes = 3;
    SavedGame saved_[kModes];
    bool hasSaved_[kModes] = {false, false, false};
};
