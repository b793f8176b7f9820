#pragma once

#include "game/puzzle/PlaceGrid.h"
#include "game/records/SavedGame.h"

#include <set>
#include <vector>

class BoardListener;
class OnDeckBucket;
class Piece;

/// The rules of place mode, apart from any drawing: the cells of its grid, each
/// holding one of the picture's pieces or none, the six on-deck buckets, the
/// piece in the player's hand and where it came from, and the hints that put
/// pieces home. The player carries pieces between the buckets and the cells
/// one at a time; the board is solved when every cell holds its own piece
/// upright. Pieces and buckets are not owned.
class PlaceBoard {
public:
    /// A cell of the grid.
    struct Cell {
        int column = 0;
        int row = 0;
    };
    /// What the player does to a cell or a bucket: use it (a left click:
    /// take or put) or turn its piece (a right click).
    enum class Action { Use, Turn };
    /// What an action came to, which the boards answer with a sound.
    enum class Outcome {
        /// Nothing changed.
        Nothing,
        /// The piece of the cell or the bucket went into the hand.
        PickedUp,
        /// The piece in hand went onto an empty cell: a move.
        Dropped,
        /// The piece in hand went into a bucket with room.
        Stored,
        /// The piece in hand stays there (the cell is taken or the bucket
        /// full), or a turn was asked of a piece that cannot turn.
        Refused,
        /// The piece turned a quarter.
        Turned,
    };

    /// Empty cells of grid, no buckets, nothing in hand.
    explicit PlaceBoard(const PlaceGrid& grid = PlaceGrid());

    const PlaceGrid& grid() const { return grid_; }

    /// Told of every change of the hand; not owned, may be null.
    void setListener(BoardListener* listener) { listener_ = listener; }
    /// The buckets 1 to 6 in their own order; hints use them in an order of
    /// their own, which they shuffle.
    void setBuckets(const std::vector<OnDeckBucket*>& buckets);

    /// Fills each bucket in turn up to its max count with pieces, in order;
    /// what finds no room goes onto the cells column by column, so that no
    /// piece is lost. Returns how many went onto the cells.
    int deal(const std::vector<Piece*>& pieces);

    /// The piece in a cell; null for an empty cell and outside the grid.
    Piece* pieceAt(int column, int row) const;
    Piece* pieceAt(const Cell& cell) const { return pieceAt(cell.column, cell.row); }
    /// Lays piece (null: none) on cell as it stands, outside the rules: a
    /// board set up by hand. Nothing outside the grid.
    void put(const Cell& cell, Piece* piece);

    Piece* heldPiece() const { return held_; }
    /// The bucket the piece in hand came from; null when it came off the board.
    OnDeckBucket* heldFrom() const { return heldFrom_; }
    /// Puts piece (null: none) into the hand, from the bucket it was taken
    /// from (null: the board), and tells the listener.
    void setHeldPiece(Piece* piece, OnDeckBucket* from = nullptr);
    /// Turns the piece in hand and tells the listener: Turned, Refused for
    /// a piece that cannot turn, Nothing with an empty hand.
    Outcome turnHeldPiece();
    /// True from a press that took the piece in hand out of a bucket until
    /// endDrag: releasing it over a cell drops it there.
    bool isDragged() const { return held_ && dragged_; }
    void startDrag() { dragged_ = true; }
    void endDrag() { dragged_ = false; }

    /// Use: with a piece in hand drops it (dropHeldPiece), otherwise takes
    /// the cell's piece into the hand. Turn with nothing in hand: turns the
    /// cell's piece, Refused when it cannot turn. Nothing outside the grid.
    Outcome actOnCell(const Cell& cell, Action action);
    /// The piece in hand onto cell: Dropped onto an empty cell, Refused by a
    /// taken one; Nothing with an empty hand or outside the grid.
    Outcome dropHeldPiece(const Cell& cell);
    /// Use: with a piece in hand stores it when the bucket has room, refuses
    /// it when full; otherwise takes the shown piece. Turn with nothing in
    /// hand: turns the shown piece, Refused when it cannot turn.
    Outcome actOnBucket(OnDeckBucket& bucket, Action action);
    /// Puts the piece in hand back into the bucket it came from when that
    /// has room, or else the first bucket (in their own order) with room, and
    /// returns that bucket; null, keeping the hand, when there is none.
    OnDeckBucket* returnHeldPiece();
    /// Puts piece into the first bucket (in the hints' order) with room and
    /// returns it; with none, onto the first empty cell column by column
    /// (null is returned then).
    OnDeckBucket* putBack(Piece* piece);

    /// The second half of a graded hint: the piece in hand goes home upright
    /// and the piece that sat there, if any, into the hand. Returns the piece
    /// sent home; null with an empty hand.
    Piece* sendHeldPieceHome();
    /// The shown piece of a bucket (tried in a fresh random order) goes home
    /// upright; a piece that sat there goes into that bucket. Returns the
    /// piece sent home and sets from to its bucket; null when every bucket is
    /// empty.
    Piece* hintFromBucket(OnDeckBucket** from = nullptr);
    /// A piece of the board, chosen at random among those away from home or
    /// turned, exchanges cells with whatever is on its home and turns
    /// upright. Returns it; null when every piece on the board is at home.
    Piece* hintFixBoard();

    /// True when every cell holds its own piece upright.
    bool isSolved() const;

    /// Where every piece lies, by home cell column by column: the cells', then
    /// each bucket's front to back. The piece in hand is not listed.
    std::vector<SavedGame::PieceSpot> pieceSpots() const;
    /// Lays every one of pieces where spots say, turned as they say. False,
    /// changing nothing, when spots do not name every piece once, name a
    /// cell twice, or overfill a bucket, or the board has not six buckets.
    bool placePieces(const std::set<Piece*>& pieces, const std::vector<SavedGame::PieceSpot>& spots);

    /// In their own order; saved games name buckets by it.
    const std::vector<OnDeckBucket*>& bucketsInOrder() const { return bucketsInOrder_; }
    /// The hints' order, the own order until the first bucket hint.
    const std::vector<OnDeckBucket*>& buckets() const { return buckets_; }

private:
    Piece*& cell(const Cell& at) { return cells_[index(at.column, at.row)]; }
    Piece*& cell(int column, int row) { return cells_[index(column, row)]; }
    Piece* cell(int column, int row) const { return cells_[index(column, row)]; }
    std::size_t index(int column, int row) const
    {
        return static_cast<std::size_t>(column * grid_.rows() + row);
    }
    /// Turns piece until it is upright.
    static void setUpright(Piece* piece);

    PlaceGrid grid_;
    /// Column by column.
    std::vector<Piece*> cells_;
    std::vector<OnDeckBucket*> buckets_;
    std::vector<OnDeckBucket*> bucketsInOrder_;
    Piece* held_ = nullptr;
    OnDeckBucket* heldFrom_ = nullptr;
    bool dragged_ = false;
    BoardListener* listener_ = nullptr;
};
