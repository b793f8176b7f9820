#pragma once

#include "Core/Noncopyable.h"
#include "Graphics/Rect.h"
#include "game/puzzle/PatternRect.h"
#include "game/records/SavedGame.h"

#include <memory>
#include <vector>

class Sector;
class SwapPiece;

/// The rules of swap mode, apart from any drawing: the sectors that tile
/// the board, each holding one piece, the selected sector, exchanges, turns,
/// the hints that send pieces home and the finished test. It owns the
/// sectors and the pieces.
class SwapBoard : private zel::Noncopyable {
public:
    /// What the player does to a sector: use it (a left click: select,
    /// deselect or exchange) or turn its piece (any other button).
    enum class Action { Use, Turn };
    /// What an action came to, which the board answers with a sound.
    /// Refused: a turn asked of a piece that cannot turn.
    enum class Outcome { Nothing, Selected, Deselected, Exchanged, Turned, Refused };

    SwapBoard();
    ~SwapBoard();

    /// The rectangles of a fresh board: every 100 x 100 block of the
    /// board, column by column, cut by a pattern chosen with rand() from
    /// patterns (which must not be empty).
    static std::vector<Rect> cutRects(const std::vector<CuttingPattern>& patterns);

    /// Adds a sector over rect, its index the next in order, holding piece,
    /// which is cut for it (its home index becomes the sector's) and owned
    /// from now on. piece is made by makePiece for the new sector.
    template <class MakePiece>
    Sector* addSector(const Rect& rect, MakePiece makePiece);
    /// Gives every sector a piece of the list shuffled passes times.
    void mix(int passes);
    /// Gives sector i the piece whose home index spots[i] names, turned as
    /// they say; spots naming no piece leave their sector as it is. Nothing
    /// when spots and sectors differ in number.
    void lay(const std::vector<SavedGame::SectorSpot>& spots);
    /// Every sector in order with the home and rotation of its piece.
    std::vector<SavedGame::SectorSpot> sectorSpots() const;

    /// Use: selects the sector, deselects it when it is the selected one, or
    /// exchanges its piece with the selected one's and clears the selection.
    /// Turn: turns its piece a quarter.
    Outcome actOnSector(Sector* sector, Action action);
    /// Each sector takes the other's piece; both grow again.
    void exchange(Sector* first, Sector* second);
    /// Sends one full-width piece that is away or turned home upright; the
    /// sector it went to, or null when nothing is left to mend. rand() picks
    /// among the candidates.
    Sector* mendOne();
    /// The second half of a graded hint: the selected piece goes home
    /// upright, the selection is cleared. Returns the home sector (null
    /// with nothing selected); exchanged tells whether pieces moved.
    Sector* sendSelectedHome(bool& exchanged);
    /// One growth step of every sector; true when a piece changed size.
    bool grow();
    /// A sector still grows its piece.
    bool isGrowing() const;
    /// True when every sector has finished widening and holds its own
    /// piece upright.
    bool isSolved() const;

    /// The first sector, in order, containing the board point (x, y); null
    /// if none.
    Sector* sectorAt(int x, int y) const;
    /// In order.
    const std::vector<Sector*>& sectors() const { return sectors_; }
    /// The sector picked first, or null.
    Sector* selected() const { return selected_; }
    void deselect() { selected_ = nullptr; }

private:
    void adopt(Sector* sector, std::unique_ptr<SwapPiece> piece);

    std::vector<Sector*> sectors_;
    std::vector<std::unique_ptr<Sector>> ownedSectors_;
    std::vector<std::unique_ptr<SwapPiece>> pieces_;
    Sector* selected_ = nullptr;
};

template <class MakePiece>
Sector* SwapBoard::addSector(const Rect& rect, MakePiece makePiece)
{
    auto sector = std::make_unique<Sector>(rect, static_cast<int>(sectors_.size()));
    Sector* added = sector.get();
    ownedSectors_.push_back(std::move(sector));
    sectors_.push_back(added);
    adopt(added, makePiece(*added));
    return added;
}
