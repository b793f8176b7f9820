#include "game/puzzle/LayoutPuzzle.h"

#include "Core/Audio/AlertBeep.h"
#include "Core/MaintLog.h"
#include "UI/Container.h"
#include "UI/IniBasedDialog.h"
#include "UI/MouseEvent.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/PlaceSounds.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Shuffle.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

const int kLeftButton = 1;
const int kRightButton = 3;

const char* const kPiecesLeftOverMessage =
    "LayoutPuzzle: the buckets hold too few pieces, %d laid on the board";

} // namespace

const char* const LayoutPuzzle::kBucketNameFormat = "cus_PlayScreen_OnDeck%d";

LayoutPuzzle::LayoutPuzzle(bool rotatable) : rotatable_(rotatable) {}

void LayoutPuzzle::setPicture(Picture* picture)
{
    picture_ = picture;
    if (!picture)
        return;
    picture->makePieces(rotatable_);
    deal();
}

void LayoutPuzzle::setBuckets(const std::vector<PieceBucket*>& buckets)
{
    buckets_ = buckets;
    bucketsInOrder_ = buckets;
}

void LayoutPuzzle::deal()
{
    std::vector<Piece*> pieces(picture_->pieces().begin(), picture_->pieces().end());
    shuffleInPlace(pieces);
    std::size_t k = 0;
    std::vector<Piece*> leftOver;
    for (Piece* piece : pieces) {
        while (k < buckets_.size() && buckets_[k]->count() >= buckets_[k]->maxCount())
            ++k;
        if (k < buckets_.size())
            buckets_[k]->append(piece);
        else
            leftOver.push_back(piece);
    }
    if (leftOver.empty())
        return;
    // Without room in the buckets the rest goes on the board, so that no
    // piece is lost and the picture can still be finished.
    maintLog(Warning, kPiecesLeftOverMessage, static_cast<int>(leftOver.size()));
    std::size_t next = 0;
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows && next < leftOver.size(); ++row)
            cells_[column][row] = leftOver[next++];
}

std::vector<SavedGame::PieceSpot> LayoutPuzzle::pieceSpots() const
{
    std::vector<SavedGame::PieceSpot> spots;
    const auto add = [&spots](const Piece* piece, int bucket, int column, int row) {
        spots.push_back(SavedGame::PieceSpot{piece->homeColumn(), piece->homeRow(), bucket, column,
                                             row, piece->rotation()});
    };
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row)
            if (const Piece* piece = cells_[column][row])
                add(piece, SavedGame::kOnBoard, column, row);
    for (std::size_t n = 0; n < bucketsInOrder_.size(); ++n) {
        if (!bucketsInOrder_[n])
            continue;
        const auto& pieces = bucketsInOrder_[n]->pieces();
        for (std::size_t position = 0; position < pieces.size(); ++position)
            add(pieces[position], static_cast<int>(n), static_cast<int>(position), 0);
    }
    return spots;
}

bool LayoutPuzzle::placePieces(const std::vector<SavedGame::PieceSpot>& spots)
{
    const std::vector<PieceBucket*>& buckets = bucketsInOrder_;
    if (!picture_ || buckets.size() != static_cast<std::size_t>(SavedGame::kBuckets) ||
        std::count(buckets.begin(), buckets.end(), nullptr) != 0)
        return false;
    Piece* byHome[kColumns][kRows] = {};
    for (Piece* piece : picture_->pieces())
        byHome[piece->homeColumn()][piece->homeRow()] = piece;
    bool named[kColumns][kRows] = {};
    bool taken[kColumns][kRows] = {};
    std::vector<std::vector<const SavedGame::PieceSpot*>> inBucket(buckets.size());
    const auto onGrid = [](int column, int row) {
        return column >= 0 && column < kColumns && row >= 0 && row < kRows;
    };
    for (const SavedGame::PieceSpot& spot : spots) {
        if (!onGrid(spot.homeColumn, spot.homeRow) || !byHome[spot.homeColumn][spot.homeRow] ||
            named[spot.homeColumn][spot.homeRow])
            return false;
        named[spot.homeColumn][spot.homeRow] = true;
        if (spot.bucket == SavedGame::kOnBoard) {
            if (!onGrid(spot.column, spot.row) || taken[spot.column][spot.row])
                return false;
            taken[spot.column][spot.row] = true;
            continue;
        }
        if (spot.bucket < 0 || spot.bucket >= static_cast<int>(buckets.size()) || spot.column < 0 ||
            spot.column >= SavedGame::kPieces)
            return false;
        auto& list = inBucket[static_cast<std::size_t>(spot.bucket)];
        if (list.size() <= static_cast<std::size_t>(spot.column))
            list.resize(static_cast<std::size_t>(spot.column) + 1, nullptr);
        if (list[static_cast<std::size_t>(spot.column)])
            return false;
        list[static_cast<std::size_t>(spot.column)] = &spot;
    }
    if (spots.size() != picture_->pieces().size())
        return false;
    for (std::size_t n = 0; n < buckets.size(); ++n) {
        if (static_cast<int>(inBucket[n].size()) > buckets[n]->maxCount())
            return false;
        for (const SavedGame::PieceSpot* spot : inBucket[n])
            if (!spot)
                return false;
    }

    for (PieceBucket* bucket : buckets) {
        while (bucket->takeShown()) {
        }
        bucket->setDirty(true);
    }
    for (auto& column : cells_)
        for (Piece*& cell : column)
            cell = nullptr;
    for (const SavedGame::PieceSpot& spot : spots) {
        Piece* piece = byHome[spot.homeColumn][spot.homeRow];
        for (int turn = 0; turn < 4 && piece->rotation() != spot.rotation; ++turn)
            piece->rotate();
        if (spot.bucket == SavedGame::kOnBoard)
            cells_[spot.column][spot.row] = piece;
    }
    for (std::size_t n = 0; n < buckets.size(); ++n)
        for (const SavedGame::PieceSpot* spot : inBucket[n])
            buckets[n]->append(byHome[spot->homeColumn][spot->homeRow]);
    setDirty(true);
    return true;
}

void LayoutPuzzle::putBack(Piece* piece)
{
    if (!piece)
        return;
    for (PieceBucket* bucket : buckets_)
        if (bucket->count() < bucket->maxCount()) {
            bucket->append(piece);
            bucket->setDirty(true);
            return;
        }
    for (auto& column : cells_)
        for (Piece*& cell : column)
            if (!cell) {
                cell = piece;
                setDirty(true);
                return;
            }
}

void LayoutPuzzle::mouseClicked(const MouseEvent& event)
{
    setDirty(true);
    hideCursor();
    const Cell cell = cellAt(event.x, event.y);
    if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows)
        return;
    cursor_ = cell;
    actAtCursor(event.button);
}

void LayoutPuzzle::actAtCursor(int button)
{
    setDirty(true);
    Piece*& here = cells_[cursor_.column][cursor_.row];
    Piece* held = playScreen_ ? playScreen_->heldPiece() : nullptr;
    if (button == kRightButton) {
        if (!held && here)
            here->rotate();
    } else if (button == kLeftButton) {
        if (held) {
            dropHeldPiece(cursor_);
        } else if (here && playScreen_) {
            Piece* piece = here;
            here = nullptr;
            playScreen_->setHeldPiece(piece);
            playPlaceSound(kButtonSound);
        }
    }
}

void LayoutPuzzle::mouseReleased(const MouseEvent& event)
{
    UIThing::mouseReleased(event);
    if (event.button != kLeftButton || !playScreen_ || !playScreen_->pieceDragged())
        return;
    const Cell cell = cellAt(event.x, event.y);
    if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows)
        return;
    setDirty(true);
    dropHeldPiece(cell);
}

void LayoutPuzzle::dropHeldPiece(const Cell& cell)
{
    Piece*& here = cells_[cell.column][cell.row];
    if (here) {
        playPlaceSound(kNotHereSound);
        return;
    }
    here = playScreen_->heldPiece();
    playScreen_->setHeldPiece(nullptr);
    playPlaceSound(kOnPuzzleSound);
    countMove();
}

void LayoutPuzzle::hint()
{
    if (Piece* held = playScreen_ ? playScreen_->heldPiece() : nullptr) {
        hintForHeld(held);
        if (parent)
            parent->setDirty(true);
        setDirty(true);
        return;
    }
    forgetGradedHint();
    if (isHintShown()) {
        zel::alertBeep();
        return;
    }
    const bool bucketFirst = std::rand() % 2 == 0;
    const bool done = bucketFirst ? (hintFromBucket() || hintFixBoard())
                                  : (hintFixBoard() || hintFromBucket());
    if (!done)
        zel::alertBeep();
    if (parent)
        parent->setDirty(true);
    setDirty(true);
    countHint();
}

void LayoutPuzzle::hintForHeld(Piece* held)
{
    const Rect home{kCellSize * held->homeColumn(), kCellSize * held->homeRow(), kCellSize,
                    kCellSize};
    if (takeSecondHint(held)) {
        // The piece goes home upright; one that sat there takes its place in
        // the hand, so nothing is lost.
        Piece*& cell = cells_[held->homeColumn()][held->homeRow()];
        Piece* displaced = cell;
        cell = held;
        playScreen_->setHeldPiece(displaced);
        settleHome(held);
        countHalfHint();
    } else if (isHintShown()) {
        zel::alertBeep();
    } else {
        startGradedHint(held, home);
    }
}

bool LayoutPuzzle::hintFromBucket()
{
    shuffleInPlace(buckets_);
    for (PieceBucket* bucket : buckets_) {
        Piece* piece = bucket->takeShown();
        if (!piece)
            continue;
        Piece*& home = cells_[piece->homeColumn()][piece->homeRow()];
        if (home)
            bucket->append(home);
        home = piece;
        bucket->setDirty(true);
        settleHome(piece);
        return true;
    }
    return false;
}

bool LayoutPuzzle::hintFixBoard()
{
    std::vector<Cell> candidates;
    for (int column = 0; column < kColumns; ++column)
        for (int row = 0; row < kRows; ++row) {
            const Piece* piece = cells_[column][row];
            if (piece && (piece->homeColumn() != column || piece->homeRow() != row ||
                          piece->rotation() != 0))
                candidates.push_back(Cell{column, row});
        }
    if (candidates.empty())
        return false;
    shuffleInPlace(candidates);
    const Cell from = candidates.front();
    Piece* piece = cells_[from.column][from.row];
    cells_[from.column][from.row] = cells_[piece->homeColumn()][piece->homeRow()];
    cells_[piece->homeColumn()][piece->homeRow()] = piece;
    settleHome(piece);
    return true;
}

void LayoutPuzzle::settleHome(Piece* piece)
{
    while (piece->rotation() != 0)
        piece->rotate();
    showHintHighlight(Rect{kCellSize * piece->homeColumn(), kCellSize * piece->homeRow(),
                           kCellSize, kCellSize});
}
