/*
 * Moves piece pointers between the grid cells, the on-deck buckets and the player's hand, for
 * dealing, player actions, hints and restoring saved places. The hand changes only through
 * setHeldPiece, which also tells the listener, so actions first settle the cell or bucket and then
 * call it. Two lists name the same buckets: one keeps its order for saved places, the other is
 * reshuffled by bucket hints. Coordinates from callers are checked against the grid before a cell
 * is touched, because cell() itself checks nothing.
 */
#include "game/puzzle/PlaceBoard.h"

#include "game/puzzle/BoardListener.h"
#include "game/puzzle/OnDeckBucket.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/Shuffle.h"

#include <algorithm>

PlaceBoard::PlaceBoard(const PlaceGrid& grid)
    : grid_(grid), cells_(static_cast<std::size_t>(grid.squares()), nullptr)
{
}

void PlaceBoard::setBuckets(const std::vector<OnDeckBucket*>& buckets)
{
    // Both lists start equal, but hintFromBucket shuffles buckets_, while pieceSpots and
    // placePieces identify a bucket by its index in bucketsInOrder_. Shuffling that one would send
    // restored pieces to the wrong buckets.
    buckets_ = buckets;
    bucketsInOrder_ = buckets;
}

int PlaceBoard::deal(const std::vector<Piece*>& pieces)
{
    // k only moves forward, so a bucket found full is not asked again. With two buckets that have
    // room for 3 each and 8 pieces, the first six fill the buckets and the last two go to column
    // 0, rows 0 and 1.
    std::size_t k = 0;
    std::vector<Piece*> leftOver;
    for (Piece* piece : pieces) {
        while (k < buckets_.size() && !buckets_[k]->hasRoom())
            ++k;
        if (k < buckets_.size())
            buckets_[k]->append(piece);
        else
            leftOver.push_back(piece);
    }
    std::size_t next = 0;
    for (int column = 0; column < grid_.columns(); ++column)
        for (int row = 0; row < grid_.rows() && next < leftOver.size(); ++row)
            cell(column, row) = leftOver[next++];
    return static_cast<int>(leftOver.size());
}

Piece* PlaceBoard::pieceAt(int column, int row) const
{
    return grid_.isOnGrid(column, row) ? cell(column, row) : nullptr;
}

void PlaceBoard::put(const Cell& at, Piece* piece)
{
    if (grid_.isOnGrid(at.column, at.row))
        cell(at) = piece;
}

void PlaceBoard::setHeldPiece(Piece* piece, OnDeckBucket* from)
{
    held_ = piece;
    // An empty hand has no source bucket, whatever the caller passed, so a stale bucket can't
    // steer a later returnHeldPiece.
    heldFrom_ = piece ? from : nullptr;
    if (listener_)
        listener_->heldPieceChanged(piece);
}

PlaceBoard::Outcome PlaceBoard::turnHeldPiece()
{
    if (!held_)
        return Outcome::Nothing;
    if (!held_->isRotatable())
        return Outcome::Refused;
    held_->rotate();
    // The hand still holds the same piece, but its rotation differs, so the listener is told here
    // without going through setHeldPiece.
    if (listener_)
        listener_->heldPieceChanged(held_);
    return Outcome::Turned;
}

PlaceBoard::Outcome PlaceBoard::actOnCell(const Cell& at, Action action)
{
    if (!grid_.isOnGrid(at.column, at.row))
        return Outcome::Nothing;
    // A reference to the slot itself, so assigning to it below changes the board.
    Piece*& here = cell(at);
    if (action == Action::Turn) {
        // Turning acts on the cell's piece only while the hand is empty; a carried piece is turned
        // by turnHeldPiece.
        if (held_ || !here)
            return Outcome::Nothing;
        if (!here->isRotatable())
            return Outcome::Refused;
        here->rotate();
        return Outcome::Turned;
    }
    if (held_)
        return dropHeldPiece(at);
    if (!here)
        return Outcome::Nothing;
    // The pointer is copied first because here refers to the slot, which the next line empties. No
    // bucket is passed on, which marks the piece as coming off the board.
    Piece* piece = here;
    here = nullptr;
    setHeldPiece(piece);
    return Outcome::PickedUp;
}

PlaceBoard::Outcome PlaceBoard::dropHeldPiece(const Cell& at)
{
    if (!held_ || !grid_.isOnGrid(at.column, at.row))
        return Outcome::Nothing;
    Piece*& here = cell(at);
    if (here)
        return Outcome::Refused;
    // The slot takes the piece before setHeldPiece sets held_ to null; the other way round the
    // pointer would be lost.
    here = held_;
    setHeldPiece(nullptr);
    return Outcome::Dropped;
}

PlaceBoard::Outcome PlaceBoard::actOnBucket(OnDeckBucket& bucket, Action action)
{
    if (action == Action::Turn) {
        Piece* shown = bucket.shownPiece();
        if (held_ || !shown)
            return Outcome::Nothing;
        if (!shown->isRotatable())
            return Outcome::Refused;
        shown->rotate();
        return Outcome::Turned;
    }
    if (held_) {
        if (!bucket.hasRoom())
            return Outcome::Refused;
        // Stored before the hand is emptied, since setHeldPiece overwrites held_.
        bucket.append(held_);
        setHeldPiece(nullptr);
        return Outcome::Stored;
    }
    Piece* shown = bucket.takeShown();
    if (!shown)
        return Outcome::Nothing;
    setHeldPiece(shown, &bucket);
    return Outcome::PickedUp;
}

OnDeckBucket* PlaceBoard::returnHeldPiece()
{
    if (!held_)
        return nullptr;
    // The source bucket may have been filled since the piece left it, so its room is checked
    // again. A piece from the board has no source and goes straight to the search below.
    OnDeckBucket* target = heldFrom_ && heldFrom_->hasRoom() ? heldFrom_ : nullptr;
    for (std::size_t n = 0; !target && n < bucketsInOrder_.size(); ++n)
        if (bucketsInOrder_[n] && bucketsInOrder_[n]->hasRoom())
            target = bucketsInOrder_[n];
    if (!target)
        return nullptr;
    target->append(held_);
    setHeldPiece(nullptr);
    return target;
}

OnDeckBucket* PlaceBoard::putBack(Piece* piece)
{
    if (!piece)
        return nullptr;
    for (OnDeckBucket* bucket : buckets_)
        if (bucket->hasRoom()) {
            bucket->append(piece);
            return bucket;
        }
    // cells_ lies column by column, at column * rows + row, so this plain walk fills column 0 from
    // the top first. On an 8 x 6 grid, index 15 is column 2, row 3.
    for (Piece*& here : cells_)
        if (!here) {
            here = piece;
            return nullptr;
        }
    return nullptr;
}

Piece* PlaceBoard::sendHeldPieceHome()
{
    Piece* piece = held_;
    if (!piece)
        return nullptr;
    // One that sat there takes its place in the hand, so nothing is lost.
    Piece*& home = cell(piece->homeColumn(), piece->homeRow());
    // Null when the home cell was empty, in which case setHeldPiece below simply empties the hand.
    // A displaced piece gets no source bucket, so returnHeldPiece would later look for the first
    // one with room.
    Piece* displaced = home;
    home = piece;
    setHeldPiece(displaced);
    setUpright(piece);
    return piece;
}

Piece* PlaceBoard::hintFromBucket(OnDeckBucket** from)
{
    // A fresh order for each hint keeps hints from always draining the same bucket first. putBack
    // searches in this order too.
    shuffleInPlace(buckets_);
    for (OnDeckBucket* bucket : buckets_) {
        Piece* piece = bucket->takeShown();
        if (!piece)
            continue;
        Piece*& home = cell(piece->homeColumn(), piece->homeRow());
        // The displaced piece replaces the one just taken, so the bucket gives one up and gets one
        // back.
        if (home)
            bucket->append(home);
        home = piece;
        setUpright(piece);
        if (from)
            *from = bucket;
        return piece;
    }
    return nullptr;
}

Piece* PlaceBoard::hintFixBoard()
{
    std::vector<Cell> candidates;
    for (int column = 0; column < grid_.columns(); ++column)
        for (int row = 0; row < grid_.rows(); ++row) {
            const Piece* piece = cell(column, row);
            // A piece on its own cell but turned counts as well, so this hint can also do no more
            // than straighten it.
            if (piece && (piece->homeColumn() != column || piece->homeRow() != row ||
                          piece->rotation() != 0))
                candidates.push_back(Cell{column, row});
        }
    if (candidates.empty())
        return nullptr;
    shuffleInPlace(candidates);
    const Cell from = candidates.front();
    Piece* piece = cell(from);
    // Whatever lies on the home cell, even null, moves to from: a piece at (2, 1) with home (0, 0)
    // trades places with the content of (0, 0). If from is already home, both assignments write
    // the same pointer back.
    cell(from) = cell(piece->homeColumn(), piece->homeRow());
    cell(piece->homeColumn(), piece->homeRow()) = piece;
    setUpright(piece);
    return piece;
}

bool PlaceBoard::isSolved() const
{
    for (int column = 0; column < grid_.columns(); ++column) {
        for (int row = 0; row < grid_.rows(); ++row) {
            const Piece* piece = cell(column, row);
            // An empty cell fails too, so a board with a piece still in the hand or a bucket is
            // not solved.
            if (!piece || piece->homeColumn() != column || piece->homeRow() != row ||
                piece->rotation() != 0)
                return false;
        }
    }
    return true;
}

std::vector<SavedGame::PieceSpot> PlaceBoard::pieceSpots() const
{
    std::vector<SavedGame::PieceSpot> spots;
    const auto add = [&spots](const Piece* piece, int bucket, int column, int row) {
        spots.push_back(SavedGame::PieceSpot{piece->homeColumn(), piece->homeRow(), bucket, column,
                                             row, piece->rotation()});
    };
    for (int column = 0; column < grid_.columns(); ++column)
        for (int row = 0; row < grid_.rows(); ++row)
            if (const Piece* piece = cell(column, row))
                add(piece, SavedGame::kOnBoard, column, row);
    for (std::size_t n = 0; n < bucketsInOrder_.size(); ++n) {
        if (!bucketsInOrder_[n])
            continue;
        // For a bucket, the column field carries the position from the front and row is 0: the
        // third piece of the second bucket is saved as bucket 1, column 2, row 0.
        const auto& pieces = bucketsInOrder_[n]->pieces();
        for (std::size_t position = 0; position < pieces.size(); ++position)
            add(pieces[position], static_cast<int>(n), static_cast<int>(position), 0);
    }
    return spots;
}

bool PlaceBoard::placePieces(const std::set<Piece*>& pieces,
                             const std::vector<SavedGame::PieceSpot>& spots)
{
    // Everything down to the clearing of the buckets only checks, so that each early return leaves
    // board, buckets and rotations as they were.
    const std::vector<OnDeckBucket*>& buckets = bucketsInOrder_;
    if (buckets.size() != static_cast<std::size_t>(SavedGame::kBuckets) ||
        std::count(buckets.begin(), buckets.end(), nullptr) != 0)
        return false;
    const std::size_t squares = cells_.size();
    // Spots name pieces by home cell, so this table turns a saved home into the piece.
    std::vector<Piece*> byHome(squares, nullptr);
    for (Piece* piece : pieces)
        if (grid_.isOnGrid(piece->homeColumn(), piece->homeRow()))
            byHome[index(piece->homeColumn(), piece->homeRow())] = piece;
    std::vector<bool> named(squares, false);
    std::vector<bool> taken(squares, false);
    std::vector<std::vector<const SavedGame::PieceSpot*>> inBucket(buckets.size());
    for (const SavedGame::PieceSpot& spot : spots) {
        if (!grid_.isOnGrid(spot.homeColumn, spot.homeRow) || !byHome[index(spot.homeColumn, spot.homeRow)] ||
            named[index(spot.homeColumn, spot.homeRow)])
            return false;
        named[index(spot.homeColumn, spot.homeRow)] = true;
        if (spot.bucket == SavedGame::kOnBoard) {
            if (!grid_.isOnGrid(spot.column, spot.row) || taken[index(spot.column, spot.row)])
                return false;
            taken[index(spot.column, spot.row)] = true;
            continue;
        }
        if (spot.bucket < 0 || spot.bucket >= static_cast<int>(buckets.size()) || spot.column < 0 ||
            spot.column >= static_cast<int>(squares))
            return false;
        auto& list = inBucket[static_cast<std::size_t>(spot.bucket)];
        // Spots may come in any order. If position 2 comes first, the list grows to three entries
        // with 0 and 1 null; those must be filled by later spots, or the gap check below rejects
        // the whole set.
        if (list.size() <= static_cast<std::size_t>(spot.column))
            list.resize(static_cast<std::size_t>(spot.column) + 1, nullptr);
        if (list[static_cast<std::size_t>(spot.column)])
            return false;
        list[static_cast<std::size_t>(spot.column)] = &spot;
    }
    // Each spot has named a different piece by now, so equal counts mean that none is left out.
    if (spots.size() != pieces.size())
        return false;
    for (std::size_t n = 0; n < buckets.size(); ++n) {
        if (static_cast<int>(inBucket[n].size()) > buckets[n]->maxCount())
            return false;
        for (const SavedGame::PieceSpot* spot : inBucket[n])
            if (!spot)
                return false;
    }

    for (OnDeckBucket* bucket : buckets)
        bucket->clear();
    std::fill(cells_.begin(), cells_.end(), nullptr);
    for (const SavedGame::PieceSpot& spot : spots) {
        Piece* piece = byHome[index(spot.homeColumn, spot.homeRow)];
        // Four quarter turns make a full circle, so the bound ends the loop even for a rotation
        // that is never met.
        for (int turn = 0; turn < 4 && piece->rotation() != spot.rotation; ++turn)
            piece->rotate();
        if (spot.bucket == SavedGame::kOnBoard)
            cell(spot.column, spot.row) = piece;
    }
    // inBucket is sorted by position, so appending in its order rebuilds each bucket front to
    // back.
    for (std::size_t n = 0; n < buckets.size(); ++n)
        for (const SavedGame::PieceSpot* spot : inBucket[n])
            buckets[n]->append(byHome[index(spot->homeColumn, spot->homeRow)]);
    return true;
}

void PlaceBoard::setUpright(Piece* piece)
{
    while (piece->rotation() != 0)
        piece->rotate();
}
