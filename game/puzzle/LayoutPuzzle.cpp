/*
 * Turns clicks, drag releases, keys and hint requests into operations of the PlaceBoard, then
 * answers the outcome with a sound, a refusal mark, a highlight or a repaint. setBuckets has to
 * come before setPicture, because dealing fills the buckets handed over there. A click sets the
 * cursor's cell and goes through actAtCursor, so mouse and keys share one set of rules. Moves,
 * turns, hints and placePieces end in noteIfSolved, after any counting, so the listener has the
 * last move count before it hears of the end.
 */
#include "game/puzzle/LayoutPuzzle.h"

#include "Core/Audio/AlertBeep.h"
#include "Core/MaintLog.h"
#include "UI/Container.h"
#include "UI/MouseEvent.h"
#include "game/puzzle/OnDeckBucket.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/PlaceSounds.h"
#include "game/puzzle/Shuffle.h"

#include <cstdlib>

namespace {

const int kLeftButton = 1;
const int kRightButton = 3;

const char* const kPiecesLeftOverMessage =
    "LayoutPuzzle: the buckets hold too few pieces, %d laid on the board";

} // namespace

const char* const LayoutPuzzle::kBucketNameFormat = "cus_PlayScreen_OnDeck%d";

LayoutPuzzle::LayoutPuzzle(const UIContext& context, bool rotatable, const PlaceGrid& grid)
    : Layout(grid), rotatable_(rotatable)
{
    setContext(context);
}

void LayoutPuzzle::setPicture(Picture* picture)
{
    picture_ = picture;
    if (!picture)
        return;
    picture->makePieces(rotatable_, grid());
    // The shuffle works on a copy of the pointers, so the picture's own list keeps its order.
    std::vector<Piece*> pieces(picture->pieces().begin(), picture->pieces().end());
    shuffleInPlace(pieces);
    if (const int leftOver = placeBoard().deal(pieces))
        maintLog(Warning, kPiecesLeftOverMessage, leftOver);
}

void LayoutPuzzle::setBuckets(const std::vector<PieceBucket*>& buckets)
{
    bucketWidgets_ = buckets;
    std::vector<OnDeckBucket*> contents;
    for (PieceBucket* bucket : buckets) {
        // A null widget still takes a slot, so positions in contents match those in
        // bucketWidgets_.
        contents.push_back(bucket ? &bucket->contents() : nullptr);
        if (bucket) {
            bucket->setPlaceBoard(&placeBoard());
            bucket->fitTo(grid().squares());
        }
    }
    placeBoard().setBuckets(contents);
}

PieceBucket* LayoutPuzzle::widgetFor(const OnDeckBucket* contents) const
{
    for (PieceBucket* bucket : bucketWidgets_)
        if (bucket && contents == &bucket->contents())
            return bucket;
    return nullptr;
}

void LayoutPuzzle::repaint(const OnDeckBucket* contents) const
{
    if (PieceBucket* bucket = widgetFor(contents))
        bucket->setDirty(true);
}

bool LayoutPuzzle::placePieces(const std::vector<SavedGame::PieceSpot>& spots)
{
    if (!picture_ || !placeBoard().placePieces(picture_->pieces(), spots))
        return false;
    for (PieceBucket* bucket : bucketWidgets_)
        bucket->setDirty(true);
    setDirty(true);
    noteIfSolved();
    return true;
}

void LayoutPuzzle::putBack(Piece* piece)
{
    if (!piece)
        return;
    // A null result means that the piece went into no bucket, so the board repaints instead.
    if (OnDeckBucket* into = placeBoard().putBack(piece))
        repaint(into);
    else
        setDirty(true);
}

void LayoutPuzzle::returnHeldPiece()
{
    repaint(placeBoard().returnHeldPiece());
}

void LayoutPuzzle::mouseClicked(const MouseEvent& event)
{
    setDirty(true);
    hideCursor();
    const Cell cell = cellAt(event.x, event.y);
    if (!grid().isOnGrid(cell.column, cell.row))
        return;
    // Set before acting, since actAtCursor works on cursor_; a click off the grid has returned and
    // leaves the cursor where it was.
    cursor_ = cell;
    actAtCursor(event.button);
}

void LayoutPuzzle::actAtCursor(int button)
{
    setDirty(true);
    if (button == kRightButton) {
        if (placeBoard().actOnCell(cursor_, PlaceBoard::Action::Turn) == PlaceBoard::Outcome::Refused)
            refuse(cursorRect());
        // A turn can finish the picture without any move being counted.
        noteIfSolved();
    } else if (button == kLeftButton) {
        if (placeBoard().heldPiece())
            dropHeldPiece(cursor_);
        else if (placeBoard().actOnCell(cursor_, PlaceBoard::Action::Use) ==
                 PlaceBoard::Outcome::PickedUp)
            playPlaceSound(*this, kButtonSound);
    }
}

void LayoutPuzzle::mouseReleased(const MouseEvent& event)
{
    UIThing::mouseReleased(event);
    // A piece picked up by a click is not dragged, so its release is ignored here and the drop is
    // left to mouseClicked.
    if (event.button != kLeftButton || !placeBoard().isDragged())
        return;
    const Cell cell = cellAt(event.x, event.y);
    if (!grid().isOnGrid(cell.column, cell.row))
        return;
    setDirty(true);
    dropHeldPiece(cell);
}

void LayoutPuzzle::dropHeldPiece(const Cell& cell)
{
    switch (placeBoard().dropHeldPiece(cell)) {
    case PlaceBoard::Outcome::Refused:
        refuse(squareOf(cell.column, cell.row));
        break;
    case PlaceBoard::Outcome::Dropped:
        playPlaceSound(*this, kOnPuzzleSound);
        countMove();
        noteIfSolved();
        break;
    default:
        break;
    }
}

void LayoutPuzzle::hint()
{
    if (Piece* held = placeBoard().heldPiece()) {
        hintForHeld(held);
        if (parent)
            parent->setDirty(true);
        setDirty(true);
        noteIfSolved();
        return;
    }
    // A hint asked with empty hands cancels a pending first hint, so the next one for a held piece
    // starts with the blink again.
    forgetGradedHint();
    if (isHintShown()) {
        zel::alertBeep();
        return;
    }
    const bool bucketFirst = std::rand() % 2 == 0;
    OnDeckBucket* from = nullptr;
    // Passes back the piece sent home, or null, and repaints the bucket it came from; if from
    // stays null, repaint finds no widget and does nothing.
    const auto fromBucket = [this, &from] {
        Piece* piece = placeBoard().hintFromBucket(&from);
        repaint(from);
        return piece;
    };
    Piece* settled = nullptr;
    if (bucketFirst) {
        settled = fromBucket();
        if (!settled)
            settled = placeBoard().hintFixBoard();
    } else {
        settled = placeBoard().hintFixBoard();
        if (!settled)
            settled = fromBucket();
    }
    if (settled)
        highlightHome(settled);
    else
        zel::alertBeep();
    if (parent)
        parent->setDirty(true);
    setDirty(true);
    // Counted even when both tries found nothing; it adds two halves, as much as the two graded
    // hints for a held piece together.
    countHint();
    noteIfSolved();
}

void LayoutPuzzle::hintForHeld(Piece* held)
{
    const Rect home = squareOf(held->homeColumn(), held->homeRow());
    // Asked before isHintShown, because the first hint's blink may still be on the board; the
    // other way round, the second hint would just beep.
    if (takeSecondHint(held)) {
        placeBoard().sendHeldPieceHome();
        highlightHome(held);
        countHalfHint();
    } else if (isHintShown()) {
        zel::alertBeep();
    } else {
        startGradedHint(held, home);
    }
}

void LayoutPuzzle::highlightHome(const Piece* piece)
{
    showHintHighlight(squareOf(piece->homeColumn(), piece->homeRow()));
}
