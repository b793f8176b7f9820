#pragma once

#include "game/puzzle/Layout.h"
#include "game/records/SavedGame.h"

#include <vector>

class OnDeckBucket;
class PieceBucket;

/// The place-mode board on the screen, on a grid of 12, 48 or 108 squares
/// (PlaceGrid). It starts empty and deals the picture's squares, shuffled,
/// into the play screen's six on-deck buckets; the player carries pieces
/// between the buckets and the cells one click at a time. The rules, and the piece in hand, are its PlaceBoard's;
/// the board turns clicks and keys into their operations and answers them
/// with sounds and highlights. Drawing and the solved test are Layout's.
class LayoutPuzzle : public Layout {
public:
    static constexpr int kBuckets = 6;
    /// The bucket controls' names, formatted with 1 to kBuckets.
    static const char* const kBucketNameFormat;

    /// The board plays its sounds through the asset manager of context.
    LayoutPuzzle(const UIContext& context, bool rotatable, const PlaceGrid& grid = PlaceGrid());

    /// Left: drop the carried piece on an empty cell (a move, "snd_OnPuzzle")
    /// or refuse an occupied one ("snd_NotHere"); with nothing carried, pick
    /// up the cell's piece ("snd_Button"). Right with nothing carried: turn
    /// the cell's piece. The clicked cell becomes the cursor's; the rules
    /// are those of actAtCursor.
    void mouseClicked(const MouseEvent& event) override;
    /// The click rules above, on the cursor's cell.
    void actAtCursor(int button) override;
    /// The end of a drag from a bucket: the carried piece drops on the cell
    /// under the pointer as a left click would drop it; an occupied cell
    /// keeps it in the hand ("snd_NotHere").
    void mouseReleased(const MouseEvent& event) override;

    /// Cuts the pieces and deals them shuffled into the buckets: each bucket
    /// in turn is filled up to its max count. Call once, after setBuckets.
    void setPicture(Picture* picture) override;
    /// The play screen's buckets, in their order; not owned. They take their
    /// clicks to this board's rules from now on, and hold as many pieces as
    /// the grid asks (PieceBucket::fitTo).
    void setBuckets(const std::vector<PieceBucket*>& buckets);
    /// With a piece in hand: the first hint blinks the piece's home cell for
    /// a second and counts half a hint; a second hint within
    /// BoardScore::kSecondHintMs puts the piece there upright (a piece that
    /// sat there goes into the hand) and counts the other half.
    ///
    /// Without one: refused with an alert beep, uncounted, while a highlight
    /// is shown. Otherwise puts one piece home, upright and highlighted, either the
    /// shown piece of a bucket or a misplaced or turned piece of the board
    /// (the order of the two tries is random), beeps when neither is left,
    /// and counts the hint in any case.
    void hint() override;

    /// See PlaceBoard::pieceSpots.
    std::vector<SavedGame::PieceSpot> pieceSpots() const { return placeBoard().pieceSpots(); }
    /// Lays every piece where spots say, after setPicture has dealt them.
    /// False, leaving the dealt game, when spots do not name every piece of
    /// the picture once or overfill a bucket.
    bool placePieces(const std::vector<SavedGame::PieceSpot>& spots);
    /// Puts piece into the first bucket with room, or with none on the first
    /// empty cell.
    void putBack(Piece* piece);
    /// See PlaceBoard::returnHeldPiece; the bucket it went into repaints.
    void returnHeldPiece();

    /// The rules, which hold the piece in hand.
    using Layout::placeBoard;
    bool isRotatable() const { return rotatable_; }

private:
    /// The left-button drop of the carried piece on cell: a move onto an
    /// empty cell, a refusal on an occupied one.
    void dropHeldPiece(const Cell& cell);
    void hintForHeld(Piece* held);
    /// The square of cell in board coordinates.
    Rect squareOf(int column, int row) const { return grid().cellRect(column, row); }
    /// Highlights the cell of piece, just sent home.
    void highlightHome(const Piece* piece);
    /// The widget showing contents; null for none.
    PieceBucket* widgetFor(const OnDeckBucket* contents) const;
    void repaint(const OnDeckBucket* contents) const;

    /// In their own order, as the play screen gave them.
    std::vector<PieceBucket*> bucketWidgets_;
    bool rotatable_;
};
