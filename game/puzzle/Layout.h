#pragma once

#include "Core/Noncopyable.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Graphics/Rect.h"
#include "UI/UIThing.h"

#include <cstdint>
#include <string>

class Picture;
class Piece;
class GameDialog;

/// The 400 x 300 board of the play screen, shared by both game modes. It
/// keeps the move and hint counters, the grid switch and the hint highlight,
/// and, for place mode, an 8 x 6 grid of 50 x 50 cells that point at pieces
/// of the picture. Each mode supplies its clicks and may replace the picture
/// attachment, the solved test, the hint and the drawing.
///
/// The virtual operations after UIThing's are declared in their fixed slot
/// order: setPicture, isSolved, hint.
class Layout : public UIThing, private zel::Noncopyable {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 6;
    static constexpr int kCellSize = 50;
    /// How long a hint highlight stays, in think ticks (about a second).
    static constexpr int kHighlightTicks = 30;
    /// A hint blink turns on and off every this many ticks, for as long as
    /// a highlight stays.
    static constexpr int kBlinkTicks = 5;
    /// A second hint for the same held piece within this time puts it home.
    static constexpr std::uint32_t kSecondHintMs = 5000;

    /// A cell of the place-mode grid.
    struct Cell {
        int column = 0;
        int row = 0;
    };

    /// Empty cells, no picture, grid on, no highlight, counters at 0.
    Layout();
    /// Unschedules the highlight's timer; the pieces stay the picture's.
    ~Layout() override;

    /// Faded guide (place mode with the option on), then row by row each
    /// cell's piece and, with the grid on, its outline, then the hint
    /// highlight.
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

    /// The arrows move the cursor; Enter and Space act there as a left
    /// click. Other keys go nowhere (the play screen takes its own).
    void keyPressed(const KeyEvent& event) override;
    /// The arrows move the cursor.
    bool takesArrowKeys() const override;

    /// The cell under the screen position (x, y), by integer division from
    /// the board's absolute corner. Positions inside the board give 0...7 x
    /// 0...5.
    Cell cellAt(int x, int y) const;
    /// Counts one move and shows the new count on the play screen.
    void countMove();
    /// Sets both counters, as a resumed game had them, and shows the moves.
    void restoreCounters(int moves, int hintHalves);

    int moves() const { return moves_; }
    /// Whole hints asked; a half hint is not counted until its second half.
    int hints() const { return hintHalves_ / 2; }
    /// Hints counted in halves: a hint that only shows where the held piece
    /// belongs counts one, every other hint two.
    int hintHalves() const { return hintHalves_; }
    /// The hint count for the player: "2", "2 1/2", "1/2".
    static std::string hintsText(int halves);
    bool showGrid() const { return showGrid_; }
    void setShowGrid(bool show) { showGrid_ = show; }
    /// The hint highlight in board coordinates; all zero while none is shown.
    const Rect& hintRect() const { return hintRect_; }
    /// The piece in a cell, or null; null outside the grid too.
    Piece* pieceAt(int column, int row) const;
    Picture* picture() const { return picture_; }
    GameDialog* playScreen() const { return playScreen_; }
    /// Set by the play screen after construction; not owned.
    void setPlayScreen(GameDialog* screen) { playScreen_ = screen; }

protected:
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
    /// True when target got its first hint less than kSecondHintMs ago; the
    /// pending hint is used up either way.
    bool takeSecondHint(const void* target);
    void forgetGradedHint() { gradedTarget_ = nullptr; }
    void countHint() { hintHalves_ += 2; }
    void countHalfHint() { ++hintHalves_; }
    /// The highlight, translucent red, exactly over hintRect; nothing when
    /// it is empty.
    void drawHintHighlight(Display& display) const;
    /// While the board has the keyboard focus and the keys moved or used the
    /// cursor since the last click, a bright frame, two pixels wide, just
    /// inside cursorRect. A click hides it, so mouse play looks as always.
    void drawCursor(Display& display) const;
    void hideCursor() { cursorShown_ = false; }
    /// The four grid lines around (x, y, w, h) in screen coordinates: from
    /// (x, y) and (x, y + h) across, from (x, y) and (x + w, y) down.
    void drawOutline(Display& display, int x, int y, int w, int h) const;

    Picture* picture_ = nullptr;
    /// Indexed [column][row]; not owned.
    Piece* cells_[kColumns][kRows] = {};
    Rect hintRect_;
    int moves_ = 0;
    int hintHalves_ = 0;
    bool showGrid_ = true;
    GameDialog* playScreen_ = nullptr;
    /// The place-mode cursor's cell.
    Cell cursor_;
    bool cursorShown_ = false;

private:
    /// The highlight timer's think: empties hintRect and repaints.
    void clearHintHighlight();
    /// The blink's think: turns the highlight on or off, and clears it after
    /// kHighlightTicks.
    void blinkStep();

    TypeThinkDelegate<Layout> highlightTimer_;
    TypeThinkDelegate<Layout> blinkTimer_;
    int blinkSteps_ = 0;
    bool highlightOn_ = true;
    const void* gradedTarget_ = nullptr;
    std::uint32_t gradedAt_ = 0;
};
