/*
 * Draws a board of cells and keeps what surrounds play on it: the keyboard cursor, the hint
 * highlight, the refusal mark, the score and the once-told news that it is solved. Cell and hint
 * rectangles are kept relative to the board, and each drawing step adds the corner of
 * getAbsoluteRect. Key presses move the cursor or act at it, while counted moves go into the score
 * first and then to the listener. Two timers share one hint rectangle, so starting either kind of
 * hint first takes both off the scheduler.
 */
#include "game/puzzle/Layout.h"

#include "Core/Loop/Clock.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Graphics/Display.h"
#include "UI/KeyEvent.h"
#include "game/puzzle/BoardListener.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"

#include <SDL.h>

#include <algorithm>


namespace {

/// Leaves a quarter of the picture showing, so that the guide stays well
/// apart from the placed pieces.
const RGBAColor kGuideVeil = {255, 255, 255, 191};
const RGBAColor kGridLine = {100, 100, 100, 127};
const RGBAColor kHighlight = {255, 0, 0, 127};
const RGBAColor kCursor = {255, 255, 0, 255};
const int kCursorWidth = 2;
const int kLeftButton = 1;

/// The display fills both corners inclusive; one less in each direction
/// keeps the fill exactly over (x, y, w, h).
void fillExactly(Display& display, int x, int y, int w, int h, const RGBAColor& colour)
{
    // An empty rectangle would otherwise become a corner at x - 1 or y - 1. A cleared hint relies
    // on this return to paint nothing.
    if (w <= 0 || h <= 0)
        return;
    // With x = 20 and w = 10 the far corner is 29, so the columns 20 to 29 are filled.
    display.fillRect(x, y, w - 1, h - 1, colour.r, colour.g, colour.b, colour.a);
}

} // namespace

Layout::Layout(const PlaceGrid& grid)
    : placeBoard_(grid), highlightTimer_(this, &Layout::clearHintHighlight), blinkTimer_(this, &Layout::blinkStep),
      refusal_(*this)
{
}

Layout::~Layout() = default;

// Later layers cover earlier ones: guide, pieces with their grid lines, hint, cursor, then the
// carried piece and the refusal mark.
void Layout::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    if (picture_ && showGuide_) {
        picture_->draw(display, area.x, area.y);
        fillExactly(display, area.x, area.y, area.w, area.h, kGuideVeil);
    }
    const PlaceGrid& cells = grid();
    for (int row = 0; row < cells.rows(); ++row) {
        for (int column = 0; column < cells.columns(); ++column) {
            Rect at = cells.cellRect(column, row);
            at.x += area.x;
            at.y += area.y;
            if (Piece* piece = placeBoard_.pieceAt(column, row)) {
                // Squares of a grid that does not divide the board differ by
                // a pixel; one away from home, or turned, is fitted to the cell.
                const int texture = piece->currentTexture();
                const TextureSize size = display.textureSize(texture);
                if (size.width == at.w && size.height == at.h)
                    piece->draw(display, at.x, at.y);
                else
                    display.drawScaled(texture, at);
            }
            // The right and bottom lines fall on the neighbouring cells, whose pieces may paint
            // over them later; the neighbour's own left and top lines then restore them.
            if (showGrid_)
                drawOutline(display, at.x, at.y, at.w, at.h);
        }
    }
    drawHintHighlight(display);
    drawCursor(display);
    drawMarks(display);
}

// Keeps the pointer only: no piece is dealt and no redraw is requested here. With null, draw
// leaves out the guide.
void Layout::setPicture(Picture* picture)
{
    picture_ = picture;
}

bool Layout::isSolved()
{
    return placeBoard_.isSolved();
}

void Layout::hint()
{
    countHint();
}

// Stops at the edges instead of wrapping: in a grid of 6 columns, a step right from column 5 gives
// 6, which is clamped back to 5. The grid needs at least one row and one column for the clamp's
// bounds to be in order.
void Layout::moveCursor(int dx, int dy)
{
    cursor_.column = std::clamp(cursor_.column + dx, 0, grid().columns() - 1);
    cursor_.row = std::clamp(cursor_.row + dy, 0, grid().rows() - 1);
    setDirty(true);
}

void Layout::actAtCursor(int)
{
}

Rect Layout::cursorRect() const
{
    return grid().cellRect(cursor_.column, cursor_.row);
}

bool Layout::takesArrowKeys() const
{
    return true;
}

void Layout::keyPressed(const KeyEvent& event)
{
    UIThing::keyPressed(event);
    const bool cursorKey = event.key == SDLK_LEFT || event.key == SDLK_RIGHT || event.key == SDLK_UP ||
                           event.key == SDLK_DOWN || event.key == SDLK_RETURN || event.key == SDLK_SPACE;
    // The key that reveals the cursor also does its work: a first Right from column 0 shows the
    // cursor in column 1.
    if (cursorKey && !cursorShown_) {
        cursorShown_ = true;
        setDirty(true);
    }
    switch (event.key) {
    case SDLK_LEFT: moveCursor(-1, 0); break;
    case SDLK_RIGHT: moveCursor(1, 0); break;
    case SDLK_UP: moveCursor(0, -1); break;
    case SDLK_DOWN: moveCursor(0, 1); break;
    case SDLK_RETURN:
    case SDLK_SPACE: actAtCursor(kLeftButton); break;
    default: break;
    }
}

void Layout::refuse(const Rect& where)
{
    refusal_.show(where);
}

// Texture 0 stands for no piece, as drawMarks tests it. An unchanged texture asks for no redraw.
void Layout::setPieceAtCursor(int texture)
{
    if (pieceAtCursor_ == texture)
        return;
    pieceAtCursor_ = texture;
    setDirty(true);
}

void Layout::drawMarks(Display& display) const
{
    const Rect area = getAbsoluteRect();
    if (pieceAtCursor_) {
        const Rect at = cursorRect();
        display.draw(pieceAtCursor_, area.x + at.x, area.y + at.y);
    }
    refusal_.draw(display);
}

// The frame grows inwards so that it stays inside its cell: for a 40 pixel cell at 0, the first
// ring runs along 0 and 39, the second along 1 and 38.
void Layout::drawCursor(Display& display) const
{
    if (!hasFocus() || !cursorShown_)
        return;
    const Rect area = getAbsoluteRect();
    const Rect at = cursorRect();
    for (int inset = 0; inset < kCursorWidth; ++inset) {
        const int x = area.x + at.x + inset;
        const int y = area.y + at.y + inset;
        const int w = at.w - 2 * inset;
        const int h = at.h - 2 * inset;
        display.drawHLine(x, y, w, kCursor.r, kCursor.g, kCursor.b, kCursor.a);
        display.drawHLine(x, y + h - 1, w, kCursor.r, kCursor.g, kCursor.b, kCursor.a);
        display.drawVLine(x, y, h, kCursor.r, kCursor.g, kCursor.b, kCursor.a);
        display.drawVLine(x + w - 1, y, h, kCursor.r, kCursor.g, kCursor.b, kCursor.a);
    }
}

Layout::Cell Layout::cellAt(int x, int y) const
{
    const Rect area = getAbsoluteRect();
    return Cell{grid().columnAt(x - area.x), grid().rowAt(y - area.y)};
}

void Layout::countMove()
{
    score_.countMove();
    if (listener_)
        listener_->movesChanged(score_.moves());
}

// The listener hears the restored move count just as after a move, so its display follows; the
// hint halves are not announced.
void Layout::restoreCounters(int moves, int hintHalves)
{
    score_.restore(moves, hintHalves);
    if (listener_)
        listener_->movesChanged(score_.moves());
}

void Layout::setListener(BoardListener* listener)
{
    listener_ = listener;
    placeBoard_.setListener(listener);
}

// Without a listener nothing is marked as told, so a later call can still report the solved board.
// The flag is set before the call so that a listener leading back here is not told twice.
void Layout::noteIfSolved()
{
    if (solvedTold_ || !listener_ || !isSolved())
        return;
    solvedTold_ = true;
    listener_->boardSolved();
}

// Shows a steady highlight until the timer clears it. A blink step left over from an earlier hint
// would switch the new one off or end it early, hence both timers are dropped first.
void Layout::showHintHighlight(const Rect& target)
{
    ThinkScheduler::instance().unschedule(&blinkTimer_);
    ThinkScheduler::instance().unschedule(&highlightTimer_);
    highlightOn_ = true;
    hintRect_ = target;
    ThinkScheduler::instance().schedule(&highlightTimer_, kHighlightTicks);
}

void Layout::showHintBlink(const Rect& target)
{
    ThinkScheduler::instance().unschedule(&highlightTimer_);
    ThinkScheduler::instance().unschedule(&blinkTimer_);
    hintRect_ = target;
    highlightOn_ = true;
    // Counting on from an earlier hint would cut this one short.
    blinkSteps_ = 0;
    setDirty(true);
    ThinkScheduler::instance().schedule(&blinkTimer_, kBlinkTicks);
}

void Layout::blinkStep()
{
    ++blinkSteps_;
    // Steps times ticks is the time shown so far. If a step took 10 ticks and the highlight 60,
    // steps one to five would toggle it and the sixth would clear it.
    if (blinkSteps_ * kBlinkTicks >= kHighlightTicks) {
        clearHintHighlight();
        return;
    }
    highlightOn_ = !highlightOn_;
    setDirty(true);
    // Each step books the next one, so the return above is what ends the blinking.
    ThinkScheduler::instance().schedule(&blinkTimer_, kBlinkTicks);
}

void Layout::startGradedHint(const void* target, const Rect& home)
{
    score_.startGradedHint(target, zel::milliseconds());
    showHintBlink(home);
}

bool Layout::takeSecondHint(const void* target)
{
    return score_.takeSecondHint(target, zel::milliseconds());
}

// Asks the rectangle, not highlightOn_, because a blinking hint still counts as shown during its
// dark phases.
bool Layout::isHintShown() const
{
    return hintRect_.w != 0 && hintRect_.h != 0;
}

void Layout::drawHintHighlight(Display& display) const
{
    if (!highlightOn_)
        return;
    const Rect area = getAbsoluteRect();
    fillExactly(display, area.x + hintRect_.x, area.y + hintRect_.y, hintRect_.w, hintRect_.h,
                kHighlight);
}

// The far lines lie one pixel past the cell: a cell at 0 with width 40 gets its right line at 40,
// where the next cell begins.
void Layout::drawOutline(Display& display, int x, int y, int w, int h) const
{
    display.drawHLine(x, y, w, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
    display.drawHLine(x, y + h, w, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
    display.drawVLine(x, y, h, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
    display.drawVLine(x + w, y, h, kGridLine.r, kGridLine.g, kGridLine.b, kGridLine.a);
}

// The empty rectangle is what hides the hint; highlightOn_ returns to true, its state at the start
// of a hint.
void Layout::clearHintHighlight()
{
    hintRect_ = Rect{};
    highlightOn_ = true;
    setDirty(true);
}
