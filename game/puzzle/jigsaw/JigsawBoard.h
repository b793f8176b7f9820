#pragma once

#include "game/puzzle/jigsaw/JigsawCut.h"

#include <cstdint>
#include <string>
#include <vector>

class JigsawListener;

/// The rules of the jigsaw, apart from any drawing: the pieces of a cut
/// lying on an open table around the frame where the picture belongs, each
/// with a position, a turn and a group. A group moves and turns as one;
/// a released group joins a true neighbour at the same turn lying within a
/// quarter of a piece of its matching place, and a group near its place in
/// the frame snaps home and stays there (fixed). The board is solved when
/// every piece is home.
///
/// Positions are table pixels at the picture's scale: a piece's position is
/// the top-left corner of its mask box as turned. A turn is 0 to 3 quarter
/// turns clockwise; the piece's picture pixels turn with it. The cut is not
/// owned and outlives the board.
class JigsawBoard {
public:
    /// The table and the frame on it; the frame is the size of the picture.
    struct Table {
        int width = 0;
        int height = 0;
        int frameX = 0;
        int frameY = 0;
    };
    /// Where a piece lies and what it belongs to; group is the lowest
    /// numbered piece of the group.
    struct Place {
        int x = 0;
        int y = 0;
        int turn = 0;
        int group = 0;

        bool operator==(const Place& other) const
        {
            return x == other.x && y == other.y && turn == other.turn && group == other.group;
        }
    };
    /// The graded hint's answer: the place in the frame the piece belongs
    /// to was shown, or the piece flew home, or there is nothing to hint.
    struct Hint {
        enum Kind { None, ShowHome, FlewHome };
        Kind kind = None;
        int piece = -1;
        /// The piece's box in the frame, upright, in table pixels.
        PixelBox home;
    };

    /// A table with the frame in its middle and room enough around it for
    /// every piece of cut in a slot of its own, also after gatherEdges.
    static Table roomyTable(const JigsawCut& cut);

    /// Every piece home; deal or restore to play.
    JigsawBoard(const JigsawCut& cut, const Table& table, bool turning);

    void setListener(JigsawListener* listener) { listener_ = listener; }

    /// Spreads the pieces around the frame, each in a slot of its own where
    /// room allows, in an order and (when turning is on) at turns drawn from
    /// seed; clears the counters.
    void deal(std::uint32_t seed);
    /// Puts the pieces where a kept game had them, stacked from the bottom
    /// in the order of stacking; false, leaving the board as it was, when
    /// they do not describe a game of this cut (a count that differs, a
    /// stacking that is not every piece once, a turn the board does not
    /// allow, a group whose pieces do not fit together or do not touch).
    bool restore(const std::vector<Place>& places, const std::vector<int>& stacking, int moves,
                 int hintHalves);

    const JigsawCut& cut() const { return cut_; }
    const Table& table() const { return table_; }
    bool turning() const { return turning_; }
    int pieceCount() const { return cut_.pieceCount(); }
    const Place& place(int piece) const { return places_[static_cast<std::size_t>(piece)]; }
    const std::vector<Place>& places() const { return places_; }
    bool isFixed(int piece) const { return fixed_[static_cast<std::size_t>(piece)]; }
    /// The piece's box on the table as it lies now.
    PixelBox boxOnTable(int piece) const;
    /// The piece's box in the frame, upright.
    PixelBox homeBox(int piece) const;
    /// The pieces of piece's group, lowest first.
    std::vector<int> groupOf(int piece) const;
    /// Pieces from the bottom of the pile to the top.
    const std::vector<int>& stacking() const { return stacking_; }

    /// The topmost piece whose own pixels cover the table point, or -1: a
    /// point in the transparent corner of a box reaches the piece below.
    int pieceAt(int x, int y) const;

    /// Takes piece's group in hand and lays it on top of the pile; false for
    /// a fixed piece or no piece.
    bool grab(int piece);
    /// Moves the group in hand by (dx, dy); nothing with an empty hand.
    void drag(int dx, int dy);
    /// Lets the group in hand go: it joins neighbours or goes home as the
    /// rules allow, and the move counts.
    void release();
    /// A piece of the group in hand, or -1.
    int heldPiece() const { return held_; }

    /// Turns piece's group a quarter turn clockwise about its middle, when
    /// turning is on and it is not fixed; a group not in hand then settles as
    /// if released, without counting a move. False when nothing turned.
    bool turn(int piece);

    /// Lays every loose single border piece in a slot of its own in the
    /// columns of slots at the table's left side (beside the frame, then
    /// above and below it as far as they need), and moves the loose single
    /// inner pieces lying there to free slots further right. Groups stay
    /// where they are; where room runs out, pieces share slots.
    void gatherEdges();

    /// The graded hint for the piece in hand, else the last one touched,
    /// else the first loose piece: the first ask shows its home and counts
    /// half a hint; a second ask for the same piece within
    /// BoardScore::kSecondHintMs of nowMs flies its group home and counts the
    /// other half.
    Hint hint(std::uint32_t nowMs);

    /// Walks the loose groups (a single piece is a group of one) in the
    /// order of their lowest pieces, forward or backward, and returns a piece
    /// of the one selected; -1 when none is loose.
    int selectNext(bool backward);
    /// A piece of the group the keyboard selected, or -1.
    int selectedPiece() const { return selected_; }
    /// Moves the selected group by steps of a quarter piece and lays it on top.
    void stepSelected(int columnSteps, int rowSteps);
    /// Lets the selected group settle where it is, as release does (a move
    /// when it was stepped since the last drop); the selection stays on its
    /// group unless it went home.
    void dropSelected();
    /// The length of a keyboard step and the join tolerance: a quarter of the
    /// smaller side of a cell.
    int quarterPiece() const { return quarter_; }

    /// Pieces that are joined to another or home.
    int joinedCount() const;
    /// The joined pieces out of all, for the counter: "37 / 150".
    std::string joinedText() const;
    int moves() const { return moves_; }
    int hintHalves() const { return hintHalves_; }
    bool isSolved() const;

private:
    PixelBox turnedBox(int piece, int turn) const;
    void moveGroup(int group, int dx, int dy);
    void raise(int group);
    void lower(int group);
    void settle(int piece);
    void mergeGroups(int into, int from);
    void goHome(int piece);
    bool homeCheck(int piece);
    void tellSolved();
    int groupKey(int piece) const { return places_[static_cast<std::size_t>(piece)].group; }

    const JigsawCut& cut_;
    Table table_;
    bool turning_;
    int quarter_ = 1;
    std::vector<Place> places_;
    std::vector<bool> fixed_;
    std::vector<int> stacking_;
    JigsawListener* listener_ = nullptr;
    int held_ = -1;
    bool heldMoved_ = false;
    int selected_ = -1;
    bool selectedMoved_ = false;
    int touched_ = -1;
    int moves_ = 0;
    int hintHalves_ = 0;
    int hintTarget_ = -1;
    std::uint32_t hintAt_ = 0;
    bool toldSolved_ = false;
};
