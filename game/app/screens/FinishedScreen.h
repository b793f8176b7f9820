#pragma once

#include "UI/DialogScreen.h"
#include "game/records/RecordBook.h"

#include <string>

class Picture;
struct FlowContext;

/// What a solved game leaves for the finished screen.
struct FinishedGame {
    std::string timeText;
    int moves = 0;
    int hintHalves = 0;
};

/// The finished screen, "dlg_Finished", after a solved picture: the picture,
/// the game's time, moves and hints beside the records the play screen
/// wrote onto it. The picture is taken off the screen when it leaves, since
/// the picture goes away after the game.
class FinishedScreen : public DialogScreen {
public:
    /// picture must outlive the screen.
    FinishedScreen(FlowContext& flow, const Picture& picture, const FinishedGame& game, Completion done);

    /// Shows the picture's best time and moves in the mode on the finished
    /// screen (nothing for a best that is not solved), and "New best time!"
    /// with the success sound when the game beat the best before (see
    /// RecordBook::beats).
    static void showRecords(FlowContext& flow, const RecordBook::Best& best, bool newBest);

protected:
    void afterHide() override;

private:
    FlowContext& flow_;
};
