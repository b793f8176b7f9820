#pragma once

#include "UI/Screen.h"

#include <functional>
#include <memory>
#include <string>

class ChooseModeDlg;
class GameDialog;
class Picture;
struct FinishedGame;
struct FlowContext;
class Label;
struct SavedGame;

/// The play screen (see GameDialog) for one game of a picture with the
/// preview's choices, from the start or from a saved game. It ends itself
/// once the board is finished or the player has confirmed leaving (asked
/// before the first frame and whenever it is on top after a frame). A game
/// left before it is finished (by Quit, or a stop) is kept in the saved
/// games; a finished one goes into the records, onto the finished screen,
/// and its saved game is dropped.
class PlayScreen : public Screen {
public:
    /// Called while the screen leaves: with the finished game, or null when
    /// the game was left before it was finished.
    using Completion = std::function<void(const FinishedGame* finished)>;

    /// picture and preview must outlive the screen; resumed, when not null,
    /// is read while the screen enters.
    PlayScreen(FlowContext& flow, const std::string& pictureName, Picture& picture, ChooseModeDlg& preview,
               const SavedGame* resumed, Completion done);
    ~PlayScreen() override;

    /// The screen's game; null before it entered.
    GameDialog* game() const { return playScreen_.get(); }

    // Screen
    void enter(ScreenStack& stack) override;
    void activated(ScreenStack& stack) override;
    void frame(ScreenStack& stack) override;
    void leave(ScreenStack& stack) override;

private:
    bool over() const;
    /// Finishes the solved game in the safe order (GameFinish: the solved
    /// game kept, its record written, then its save deleted) and shows the
    /// picture's records in this mode on the finished screen.
    void recordResult();
    /// The pieces in place in the hint image's well, when it is free.
    void showProgress();

    FlowContext& flow_;
    std::string pictureName_;
    Picture& picture_;
    ChooseModeDlg& preview_;
    const SavedGame* resumed_ = nullptr;
    Completion done_;
    std::unique_ptr<GameDialog> playScreen_;
    /// In the hint image's well while the hint image is off; else null.
    Label* wellName_ = nullptr;
    Label* wellProgress_ = nullptr;
};
