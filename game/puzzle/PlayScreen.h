#pragma once

class Piece;

/// The play screen as its board and buckets see it: where the move count is
/// shown, the piece in the player's hand and the faded-guide option. The
/// game's play screen implements it; every operation does nothing (or
/// answers none) by default.
class PlayScreen {
public:
    virtual ~PlayScreen() = default;

    /// Shows n on the moves label.
    virtual void setMoves(int /*n*/) {}
    /// The piece the player carries, or null.
    virtual Piece* heldPiece() const { return nullptr; }
    /// Puts piece (null: none) into the player's hand and at the pointer.
    virtual void setHeldPiece(Piece* /*piece*/) {}
    /// Whether the picture shows faded under the place-mode board.
    virtual bool showGuide() const { return false; }
};
