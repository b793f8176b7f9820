#pragma once

class Piece;

/// What a board and its buckets tell the play screen: the move count, the
/// piece in the player's hand and the end of the game. Operations do nothing
/// by default.
class BoardListener {
public:
    virtual ~BoardListener() = default;
    /// After every counted move, and when a resumed game restores the count.
    virtual void movesChanged(int /*moves*/) {}
    /// The piece in the player's hand changed or turned; null for an empty
    /// hand.
    virtual void heldPieceChanged(Piece* /*piece*/) {}
    /// Once, the first time an operation leaves the board solved.
    virtual void boardSolved() {}
};
