#include "game/puzzle/LayoutPuzzle.h"

#include "Core/AlertBeep.h"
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

void LayoutPuzzle::mouseClicked(const MouseEvent& event)
{
    setDirty(true);
    const Cell cell = cellAt(event.x, event.y);
    if (cell.column < 0 || cell.column >= kColumns || cell.row < 0 || cell.row >= kRows)
        return;
    Piece*& here = cells_[cell.column][cell.row];
    Piece* held = playScreen_ ? playScreen_->heldPiece() : nullptr;
    if (event.button == kRightButton) {
        if (!held && here)
            here->rotate();
    } else if (event.button == kLeftButton) {
        if (held) {
            dropHeldPiece(cell);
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
    ++hints_;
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
