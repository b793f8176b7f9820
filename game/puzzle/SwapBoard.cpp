/*
 * Keeps the state of swap mode: which sector holds which piece, which sector is selected, and what
 * a click or a hint does to both. Sectors are added one by one, each with its own piece, and then
 * mix or lay spreads the pieces. A sector's index is its position in sectors_, so a piece's home
 * index leads straight to its home sector. Clicks and both hints move pieces through exchange,
 * which trades the pieces of two sectors and so leaves neither empty.
 */
#include "game/puzzle/SwapBoard.h"

#include "game/puzzle/BoardGrid.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/Shuffle.h"
#include "game/puzzle/SwapPiece.h"

#include <cstdlib>

SwapBoard::SwapBoard() = default;

SwapBoard::~SwapBoard() = default;

std::vector<Rect> SwapBoard::cutRects(const std::vector<CuttingPattern>& patterns)
{
    std::vector<Rect> rects;
    // The remainder below would divide by zero without patterns, so an empty list gives no
    // rectangles.
    if (patterns.empty())
        return rects;
    for (int x0 = 0; x0 < BoardGrid::kWidth; x0 += kPatternBlockSize) {
        for (int y0 = 0; y0 < BoardGrid::kHeight; y0 += kPatternBlockSize) {
            const CuttingPattern& pattern = patterns[std::rand() % static_cast<int>(patterns.size())];
            for (const PatternRect& part : pattern)
                rects.push_back(Rect{x0 + part.x, y0 + part.y, part.w, part.h});
        }
    }
    return rects;
}

void SwapBoard::adopt(Sector* sector, std::unique_ptr<SwapPiece> piece)
{
    piece->setHomeIndex(sector->index());
    sector->put(piece.get());
    pieces_.push_back(std::move(piece));
}

void SwapBoard::mix(int passes)
{
    // The pieces are collected before any is put, since put changes what a sector holds. One pass
    // moves every piece when there are at least two, but further passes can bring some back: with
    // two sectors, a second pass restores the start.
    std::vector<SwapPiece*> pieces;
    for (Sector* sector : sectors_)
        pieces.push_back(sector->piece());
    for (int pass = 0; pass < passes; ++pass)
        shuffleInPlace(pieces);
    for (std::size_t i = 0; i < sectors_.size(); ++i)
        sectors_[i]->put(pieces[i]);
}

void SwapBoard::lay(const std::vector<SavedGame::SectorSpot>& spots)
{
    if (sectors_.size() != spots.size())
        return;
    // byHome[i] is the piece cut for sector i only while every piece still lies at home, so lay
    // has to come before any mix or exchange.
    std::vector<SwapPiece*> byHome;
    for (Sector* sector : sectors_)
        byHome.push_back(sector->piece());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // A negative home becomes a huge unsigned number and is skipped like one that is too
        // large.
        const std::size_t home = static_cast<std::size_t>(spots[i].pieceHome);
        if (home >= byHome.size())
            continue;
        SwapPiece* piece = byHome[home];
        // The bound of four ends the loop when the piece cannot turn or the wanted rotation is
        // outside 0 to 3.
        for (int turn = 0; turn < 4 && piece->rotation() != spots[i].rotation; ++turn)
            piece->rotate();
        sectors_[i]->put(piece);
    }
}

std::vector<SavedGame::SectorSpot> SwapBoard::sectorSpots() const
{
    std::vector<SavedGame::SectorSpot> spots;
    for (const Sector* sector : sectors_)
        spots.push_back(SavedGame::SectorSpot{sector->rect(), sector->piece()->homeIndex(),
                                              sector->piece()->rotation()});
    return spots;
}

SwapBoard::Outcome SwapBoard::actOnSector(Sector* sector, Action action)
{
    if (!sector)
        return Outcome::Nothing;
    if (action == Action::Turn) {
        if (!sector->piece()->isRotatable())
            return Outcome::Refused;
        sector->piece()->rotate();
        return Outcome::Turned;
    }
    if (!selected_) {
        selected_ = sector;
        return Outcome::Selected;
    }
    if (selected_ == sector) {
        selected_ = nullptr;
        return Outcome::Deselected;
    }
    exchange(selected_, sector);
    selected_ = nullptr;
    return Outcome::Exchanged;
}

void SwapBoard::exchange(Sector* first, Sector* second)
{
    // Both pieces are read before either is put, or the second sector would get its own piece
    // back. Given the same sector twice, this leaves its piece there, which mendOne needs for a
    // piece that is home but turned.
    SwapPiece* firstPiece = first->piece();
    SwapPiece* secondPiece = second->piece();
    first->put(secondPiece);
    second->put(firstPiece);
}

Sector* SwapBoard::mendOne()
{
    std::vector<Sector*> candidates;
    for (Sector* sector : sectors_) {
        const SwapPiece* piece = sector->piece();
        if (sector->isFullWidth() &&
            (piece->homeIndex() != sector->index() || piece->rotation() != 0))
            candidates.push_back(sector);
    }
    if (candidates.empty())
        return nullptr;
    shuffleInPlace(candidates);
    Sector* chosen = candidates.front();
    Sector* home = sectors_[static_cast<std::size_t>(chosen->piece()->homeIndex())];
    exchange(chosen, home);
    SwapPiece* sentHome = home->piece();
    while (sentHome->rotation() != 0)
        sentHome->rotate();
    return home;
}

Sector* SwapBoard::sendSelectedHome(bool& exchanged)
{
    exchanged = false;
    if (!selected_)
        return nullptr;
    SwapPiece* piece = selected_->piece();
    Sector* home = sectors_[static_cast<std::size_t>(piece->homeIndex())];
    if (home != selected_) {
        exchange(selected_, home);
        exchanged = true;
    }
    while (piece->rotation() != 0)
        piece->rotate();
    selected_ = nullptr;
    return home;
}

bool SwapBoard::grow()
{
    bool grew = false;
    // grow() stands left of the || so that every sector takes its step; the other way round, the
    // first true would skip the rest.
    for (Sector* sector : sectors_)
        grew = sector->grow() || grew;
    return grew;
}

bool SwapBoard::isGrowing() const
{
    for (const Sector* sector : sectors_)
        if (sector->isGrowing())
            return true;
    return false;
}

bool SwapBoard::isSolved() const
{
    for (const Sector* sector : sectors_) {
        const SwapPiece* piece = sector->piece();
        if (!sector->isFullWidth() || piece->homeIndex() != sector->index() ||
            piece->rotation() != 0)
            return false;
    }
    return true;
}

Sector* SwapBoard::sectorAt(int x, int y) const
{
    for (Sector* sector : sectors_)
        if (sector->contains(x, y))
            return sector;
    return nullptr;
}
