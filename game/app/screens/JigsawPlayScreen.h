#pragma once

#include "UI/Screen.h"
#include "game/app/screens/PlayScreen.h"

#include <memory>
#include <string>

class JigsawGameDialog;

/// The play screen of a jigsaw game (see JigsawGameDialog) of a picture with
/// the preview's choices, freshly cut or from a saved game. It ends itself
/// once the game is finished or the player has confirmed leaving. A game
/// left before it is finished is kept in the saved games; a finished one
/// goes into the records of its picture and piece count, onto the finished
/// screen, and its saved game is dropped.
class JigsawPlayScreen : public Screen {
public:
    static const char* const kSection;

    /// picture and preview must outlive the screen; resumed, when not null,
    /// is read while the screen enters.
    JigsawPlayScreen(FlowContext& flow, const std::string& pictureName, Picture& picture, ChooseModeDlg& preview,
                     const SavedGame* resumed, PlayScreen::Completion done);
    ~JigsawPlayScreen() override;

    /// The screen's game; null before it entered.
    JigsawGameDialog* game() const { return dialog_.get(); }

    // Screen
    void enter(ScreenStack& stack) override;
    void activated(ScreenStack& stack) override;
    void frame(ScreenStack& stack) override;
    void leave(ScreenStack& stack) override;

private:
    bool over() const;
    /// See PlayScreen::recordResult.
    void recordResult();

    FlowContext& flow_;
    std::string pictureName_;
    Picture& picture_;
    ChooseModeDlg& preview_;
    const SavedGame* resumed_ = nullptr;
    PlayScreen::Completion done_;
    std::unique_ptr<JigsawGameDialog> dialog_;
};
