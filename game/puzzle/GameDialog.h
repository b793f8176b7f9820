#pragma once

#include "Core/Noncopyable.h"
#include "Core/Loop/ThinkDelegate.h"
#include "UI/IniBasedDialog.h"
#include "game/puzzle/BoardListener.h"
#include "game/puzzle/PlayClock.h"
#include "game/records/SavedGame.h"

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class ChooseModeDlg;
class IniFile;
class Label;
class Layout;
class LayoutPuzzle;
class Picture;
class Piece;
class PieceBucket;
class ToggleButton;
class ZK_Game;

/// The screen a game is played on, built from its dialog definition with the
/// preview whose choices it reads. It puts the board of the chosen mode in
/// place of the placeholder "cvs_PlayScreen_Layout", wires the six on-deck
/// buckets in place mode or hides them in swap mode, carries the piece the
/// player has picked up at the pointer, shows moves, hints and the running
/// time, and answers the quit, hint and grid controls. A solved board starts
/// the congratulation sequence: the skin "skn_fx_YouDidIt" blinks over the
/// board, then the screen reports that it is finished. The board and the
/// buckets tell the screen of moves, the piece in hand and the end as its
/// BoardListener.
///
/// The clock (a PlayClock) counts only time the player can play: it stands
/// still while a question is up, while the game is paused (P, or the window
/// losing the keyboard focus) and from the solving move on. Hints asked
/// while one is still shown wait their turn, up to kHintQueue of them; one
/// more is refused.
///
/// Not run modally: whoever shows it ends it once isFinished or
/// quitRequested says so.
class GameDialog : public IniBasedDialog, public BoardListener, private zel::Noncopyable {
public:
    static constexpr int kQuitId = -1;
    static constexpr int kHintId = 10001;
    static constexpr int kShowGridId = 10002;
    /// The answer of the quit confirmation that confirms.
    static constexpr int kQuitConfirmed = 1;
    static constexpr int kPlaying = 1;
    static constexpr int kFinishing = 2;
    static constexpr int kFinished = 3;
    /// Think ticks between two refreshes of the clock (about half a second).
    static constexpr int kClockTicks = 15;
    /// Think ticks between two steps of the finish sequence.
    static constexpr int kFinishStepTicks = 10;
    /// The step after this many steps finishes the screen.
    static constexpr int kFinishSteps = 6;
    /// Hints that may wait behind the one shown.
    static constexpr int kHintQueue = 12;
    /// Why the game is paused.
    enum class PauseCause { Player, Window };

    static const char* const kHintCanvasName;
    static const char* const kLayoutCanvasName;
    static const char* const kQuitName;
    static const char* const kHintName;
    static const char* const kShowGridName;
    static const char* const kMovesName;
    static const char* const kHintsName;
    static const char* const kTimeName;
    /// The help lines naming the keys of each mode.
    static const char* const kPlaceHelpName;
    static const char* const kSwapHelpName;
    static const char* const kBucketNameFormat;
    static const char* const kCycleNameFormat;
    static const char* const kCountNameFormat;
    static const char* const kPlaceBackground;
    static const char* const kSwapBackground;
    static const char* const kYouDidItSkin;
    static const char* const kTimeFormat;
    /// The panel over the board while paused, and its line saying why.
    static const char* const kPausedName;
    static const char* const kPauseCauseName;
    static const char* const kPausedByPlayerText;
    static const char* const kPausedByWindowText;

    /// Builds the screen from sectionName of document for the choices of
    /// preview, which must outlive the construction. The hint and layout
    /// canvases must exist, in place mode also the six buckets; the buttons,
    /// the labels and the grid toggle are used when they exist. The screen,
    /// its controls and its board take their skins and sounds from context's
    /// asset manager; its UI system carries the piece in hand, gives the
    /// board the focus and shows the quit confirmation.
    GameDialog(IniFile* document, const std::string& sectionName, ChooseModeDlg* preview,
               const UIContext& context);
    /// Deletes the board and stops the clock and the finish sequence; the
    /// picture stays its owner's.
    ~GameDialog() override;

    /// Gives the board the picture (not owned), which deals or cuts its
    /// pieces, and shows the picture's hint image.
    void setPicture(Picture* picture);
    /// Gives the board the picture laid out as game kept it, with its
    /// counters and clock; false when its pieces do not fit this screen's
    /// board (which then holds a freshly dealt game).
    bool resume(Picture* picture, const SavedGame& game);
    /// The game as it stands, to be kept: a piece in hand goes back into a
    /// bucket, a selected sector is let go.
    SavedGame keep(const std::string& pictureName);
    /// Puts piece (null: none) into the player's hand in place mode; the UI
    /// system draws its current texture centred on the pointer in place of
    /// the cursor. from is the bucket it was taken from, null when it came
    /// off the board. Nothing in swap mode, which has no hand.
    void setHeldPiece(Piece* piece, PieceBucket* from = nullptr);
    /// True from a press that took the carried piece out of a bucket until
    /// that button is released: releasing over a board cell drops it there.
    bool pieceDragged() const;
    /// Puts the carried piece back into the bucket it came from, or the
    /// first bucket with room; nothing when no piece is carried.
    void returnHeldPiece();
    /// The piece in the player's hand; null for none and in swap mode.
    Piece* heldPiece() const;
    /// Shows n on the moves label.
    void setMoves(int n);
    /// Whether the picture shows faded under the place-mode board.
    bool showGuide() const { return showGuide_; }
    /// The play clock's time, as hours:minutes:seconds.
    std::string timeText() const;
    /// The seconds the game has been played, the time text's count: from
    /// the solving move on, that move's time.
    int elapsedSeconds() const;
    const PlayClock& clock() const { return clock_; }
    /// Hides the board behind the "Paused" panel, saying why, and stops the
    /// clock; nothing once the board is solved or while paused.
    void pause(PauseCause cause);
    /// Shows the board again and runs the clock on.
    void playOn();
    bool isPaused() const { return paused_; }
    /// Pauses the game whenever game's window loses the keyboard focus or
    /// is minimized from now on (see ZK_Game::focusLosses); game must
    /// outlive the screen, null stops watching.
    void watchWindow(const ZK_Game* game);
    /// Hints asked and waiting behind the one shown.
    int waitingHints() const { return waitingHints_; }
    /// seconds as hours:minutes:seconds ("0:07:05").
    static std::string formatTime(int seconds);
    /// Starts the finish sequence once the board has told it is solved; true when the
    /// sequence has run to its end, or the player cut it short (Escape or
    /// Quit on a solved board, which asks nothing).
    bool isFinished();
    bool quitRequested() const { return quitRequested_; }
    int state() const { return state_; }
    /// The board; owned by the screen.
    Layout* board() const { return board_; }

    /// Pushed as a dialog screen by the quit button; not owned. The screen
    /// flow gives the confirmation that says the game is kept to be resumed;
    /// without one the quit button quits at once. Yes (kQuitConfirmed) sets
    /// quitRequested when the question leaves the stack, before the next
    /// frame.
    DialogBox* quitConfirmation = nullptr;

    /// The dialog, then during the blinking finish steps the congratulation
    /// over the board.
    void draw(Display& display) override;
    /// A right click while a piece is carried turns it and goes no further;
    /// every other click goes to the control under the pointer. Once the
    /// board is solved it takes no more input.
    void mouseClicked(const MouseEvent& event) override;
    /// Shows the screen and gives the board the keyboard focus, so that its
    /// cursor shows and the arrows move it.
    void show() override;
    /// The play keys, wherever the focus is: the arrows give the board the
    /// focus and move its cursor, 1 to 6 act on that bucket as a left click,
    /// R turns the carried piece or the piece at the cursor, H asks a hint,
    /// P pauses and plays on, Escape is the quit button. Other keys go on as
    /// in any dialog (Tab walks the controls; the focused board takes Enter
    /// and Space). A piece taken by the keys is drawn at the board's cursor
    /// until the mouse moves or clicks.
    void keyPressed(const KeyEvent& event) override;
    /// The arrows are the board's, whatever control has the focus.
    bool takesArrowKeys() const override { return true; }
    /// The carried piece goes back to the pointer.
    void mouseMoved(const MouseEvent& event) override;
    void mousePressed(const MouseEvent& event) override;
    void mouseReleased(const MouseEvent& event) override;

    // BoardListener
    /// Shows the count on the moves label.
    void movesChanged(int moves) override;
    /// Carries the piece's current texture at the pointer, or at the board's
    /// cursor when the keys took it; none for null.
    void heldPieceChanged(Piece* piece) override;
    /// Stops the clock at the solving move; the next isFinished starts the
    /// finish sequence.
    void boardSolved() override;

    // ActionListener
    /// Quit (a carried piece goes back to its bucket first), hint (none
    /// once the board is solved) and grid toggle.
    void actionPerformed(const ActionEvent& event) override;

private:
    void wireBuckets();
    void hideBuckets();
    void requestQuit();
    /// The quit confirmation's result: Yes quits, anything else gives the
    /// board the keys again.
    void quitAnswered(int answer);
    /// A hint now, or waiting behind the one shown, or refused when
    /// kHintQueue wait already.
    void askHint();
    void giveHint();
    /// Shows the piece in hand where the player carries it: at the pointer,
    /// or at the board's cursor while the keys carry it.
    void showHeldPiece();
    /// True when the event must not reach the control under it: a bucket or
    /// the board's place while paused; a click on the board's place plays on.
    bool pausedUnder(const MouseEvent& event, bool click);
    /// The watch delegate's think, every tick: holds the clock while a
    /// question is up, pauses on a lost window focus and gives the waiting
    /// hints their turn.
    void watch();
    /// The carried piece, or with none the piece at the board's cursor.
    void turn();
    /// The board is solved or the finish sequence runs: no more hints,
    /// moves or turns.
    bool boardClosed();
    /// True when the event lies on the board while it is closed.
    bool closedBoardUnder(const MouseEvent& event);
    /// The clock delegate's think.
    void refreshClock();
    /// The finish delegate's think.
    void finishStep();

    Layout* board_ = nullptr;
    /// The board in place mode, null in swap mode.
    LayoutPuzzle* placeBoard_ = nullptr;
    Canvas* hintCanvas_ = nullptr;
    ToggleButton* gridToggle_ = nullptr;
    Label* movesLabel_ = nullptr;
    Label* hintsLabel_ = nullptr;
    Label* timeLabel_ = nullptr;
    PlayClock clock_;
    Label* pausedLabel_ = nullptr;
    Label* pauseCauseLabel_ = nullptr;
    bool paused_ = false;
    const ZK_Game* window_ = nullptr;
    std::uint32_t seenFocusLosses_ = 0;
    int waitingHints_ = 0;
    /// The piece in hand was taken by the keys: drawn at the cursor.
    bool keysCarry_ = false;
    /// Escape or Quit on the solved board: finished without the sequence.
    bool cutShort_ = false;
    bool showGuide_ = false;
    /// The preview's choices this screen was built with.
    bool placeMode_ = true;
    int difficulty_ = 0;
    /// Place mode's grid size (PlaceGrid::ofSize).
    int placeSize_ = 1;
    bool rotatable_ = false;
    bool hintImage_ = false;
    /// The six buckets in place mode, in their order; empty in swap mode.
    std::vector<PieceBucket*> buckets_;
    Picture* picture_ = nullptr;
    bool quitRequested_ = false;
    /// The board has told it is solved.
    bool boardSolved_ = false;
    /// The quit confirmation is pushed and not answered yet.
    bool askingToQuit_ = false;
    int state_ = kPlaying;
    TypeThinkDelegate<GameDialog> clockDelegate_;
    TypeThinkDelegate<GameDialog> finishDelegate_;
    TypeThinkDelegate<GameDialog> watchDelegate_;
    int finishSteps_ = 0;
    bool blink_ = false;
};
