#pragma once

#include "Core/Noncopyable.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Graphics/Rect.h"
#include "UI/UIThing.h"
#include "game/puzzle/BoardGrid.h"
#include "game/puzzle/BoardScore.h"
#include "game/puzzle/PlaceBoard.h"
#include "game/puzzle/RefusalMark.h"

#include <cstdint>
#include <string>

class BoardListener;
class Picture;
class Piece;

/// The 400 x 300 board of the play screen, shared by both game modes. It
/// keeps the game's counters (a BoardScore), the grid switch and the hint
/// highlight, and, for place mode, draws the cells of the place rules (a
/// PlaceBoard) over the faded guide. The play screen hears of moves, the
/// piece in hand and the end through its BoardListener. Each mode supplies
/// its clicks and may replace the picture attachment, the solved test, the
/// hint and the drawing.
///
/// The virtual operations after UIThing's are declared in their fixed slot
/// order: setPicture, isSolved, hint.
class Layout : public UIThing, private zel::Noncopyable {
public:
    /// How long a hint highlight stays, in think ticks (about a second).
    static constexpr int kHighlightTicks = 30;
    /// A hint blink turns on and off every this many ticks, for as long as
    /// a highlight stays.
    static constexpr int kBlinkTicks = 5;
    /// How long the mark of a refused request stays, in think ticks.
    static constexpr int kRefusalTicks = RefusalMark::kTicks;

    using Cell = PlaceBoard::Cell;

    /// Empty cells of grid (place mode's; the 8 x 6 one by default), no
    /// picture, grid on, no guide, no highlight, counters at 0.
    explicit Layout(const PlaceGrid& grid = PlaceGrid());
    /// Unschedules the highlight's timer; the pieces stay the picture's.
    ~Layout() override;

    /// Faded guide (with the guide on), then row by row each cell's piece
    /// and, with the grid on, its outline, then the hint highlight.
    void draw(Display& display) override;
    /// The player's clicks; each mode handles them its own way.
    void mouseClicked(const MouseEvent& event) override = 0;

    /// Remembers the picture, which stays its owner's.
    virtual void setPicture(Picture* picture);
    /// True when every cell holds its own piece upright.
    virtual bool isSolved();
    /// Counts a hint and does nothing else.
    virtual void hint();
    /// Moves the keyboard cursor one step (dx, dy of -1, 0 or 1): place mode
    /// by a cell, staying on the board.
    virtual void moveCursor(int dx, int dy);
    /// What a click of button (1 left, 3 right) on the cursor's place does;
    /// the clicks themselves call the same operation.
    virtual void actAtCursor(int button);
    /// The cursor's frame in board coordinates.
    virtual Rect cursorRect() const;

    /// Answers a request the board refuses (a piece that cannot turn, a
    /// taken cell, a hint the screen cannot queue): the refusal sound, and
    /// for kRefusalTicks a red frame just inside where (board coordinates).
    void refuse(const Rect& where);
    /// The refusal mark in board coordinates; all zero while none is shown.
    const Rect& refusalRect() const { return refusal_.rect(); }
    /// Whether a hint highlight or blink is on the board now; the screen
    /// keeps further hints waiting until it is gone.
    bool hintShowing() const { return isHintShown(); }
    /// Draws texture (0: none) over the cursor's place, for the piece in
    /// hand while the keys carry it: it moves with the cursor.
    void setPieceAtCursor(int texture);
    int pieceAtCursor() const { return pieceAtCursor_; }

    /// The arrows move the cursor; Enter and Space act there as a left
    /// click. Other keys go nowhere (the play screen takes its own).
    void keyPressed(const KeyEvent& event) override;
    /// The arrows move the cursor.
    bool takesArrowKeys() const override;
    /// The cursor shows the focus.
    bool showsFocusFrame() const override { return false; }

    /// The cell of the place grid under the screen position (x, y); positions
    /// outside the board give a cell off the grid.
    Cell cellAt(int x, int y) const;
    /// Counts one move and tells the listener the new count.
    void countMove();
    /// Sets both counters, as a resumed game had them, and tells the
    /// listener the moves.
    void restoreCounters(int moves, int hintHalves);

    int moves() const { return score_.moves(); }
    /// Whole hints asked; a half hint is not counted until its second half.
    int hints() const { return score_.hints(); }
    /// Hints counted in halves: a hint that only shows where the held piece
    /// belongs counts one, every other hint two.
    int hintHalves() const { return score_.hintHalves(); }
    /// See BoardScore::hintsText.
    static std::string hintsText(int halves) { return BoardScore::hintsText(halves); }
    bool showGrid() const { return showGrid_; }
    void setShowGrid(bool show) { showGrid_ = show; }
    /// Whether the picture shows faded under the cells.
    void setShowGuide(bool show) { showGuide_ = show; }
    /// The hint highlight in board coordinates; all zero while none is shown.
    const Rect& hintRect() const { return hintRect_; }
    /// The place-mode grid the cells are laid on.
    const PlaceGrid& grid() const { return placeBoard_.grid(); }
    /// The piece in a cell, or null; null outside the grid too.
    Piece* pieceAt(int column, int row) const { return placeBoard_.pieceAt(column, row); }
    Picture* picture() const { return picture_; }
    BoardListener* listener() const { return listener_; }
    /// Told of moves, the piece in hand and the end; not owned, may be null.
    void setListener(BoardListener* listener);

protected:
    /// Tells the listener, once, when the board has become solved; every
    /// operation that may finish the picture calls it.
    void noteIfSolved();
    /// Shows the highlight over target (board coordinates) and clears it
    /// kHighlightTicks think ticks from now.
    void showHintHighlight(const Rect& target);
    /// As showHintHighlight, but the highlight blinks.
    void showHintBlink(const Rect& target);
    /// A highlight with a width and a height is still shown.
    bool isHintShown() const;
    /// The first hint for a held piece (target names it): remembers it,
    /// blinks home (board coordinates) and counts half a hint.
    void startGradedHint(const void* target, const Rect& home);
    /// True when target got its first hint less than
    /// BoardScore::kSecondHintMs ago; the pending hint is used up either way.
    bool takeSecondHint(const void* target);
    void forgetGradedHint() { score_.forgetGradedHint(); }
    void countHint() { score_.countHint(); }
    void countHalfHint() { score_.countHalfHint(); }
    /// The highlight, translucent red, exactly over hintRect; nothing when
    /// it is empty.
    void drawHintHighlight(Display& display) const;
    /// While the board has the keyboard focus and the keys moved or used the
    /// cursor since the last click, a bright frame, two pixels wide, just
    /// inside cursorRect. A click hides it, so mouse play looks as always.
    void drawCursor(Display& display) const;
    /// The refusal mark, and the piece carried by the keys at the cursor;
    /// both inside the board.
    void drawMarks(Display& display) const;
    void hideCursor() { cursorShown_ = false; }
    /// The four grid lines around (x, y, w, h) in screen coordinates: from
    /// (x, y) and (x, y + h) across, from (x, y) and (x + w, y) down.
    void drawOutline(Display& display, int x, int y, int w, int h) const;
    /// The place rules whose cells the board draws.
    PlaceBoard& placeBoard() { return placeBoard_; }
    const PlaceBoard& placeBoard() const { return placeBoard_; }

    Picture* picture_ = nullptr;
    Rect hintRect_;
    bool showGrid_ = true;
    /// The place-mode cursor's cell.
    Cell cursor_;
    bool cursorShown_ = false;

private:
    /// The highlight timer's think: empties hintRect and repaints.
    void clearHintHighlight();
    /// The blink's think: turns the highlight on or off, and clears it after
    /// kHighlightTicks.
    void blinkStep();

    PlaceBoard placeBoard_;
    BoardScore score_;
    BoardListener* listener_ = nullptr;
    bool showGuide_ = false;
    bool solvedTold_ = false;
    TypeThinkDelegate<Layout> highlightTimer_;
    TypeThinkDelegate<Layout> blinkTimer_;
    RefusalMark refusal_;
    int pieceAtCursor_ = 0;
    int blinkSteps_ = 0;
    bool highlightOn_ = true;
};
