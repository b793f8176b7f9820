#pragma once

#include <deque>

class Piece;

/// The contents of an on-deck bucket of place mode: pieces waiting beside
/// the board, front to back, of which the back one is shown. Holds at most
/// maxCount pieces; the pieces stay the picture's.
class OnDeckBucket {
public:
    explicit OnDeckBucket(int maxCount) : maxCount_(maxCount) {}

    /// Puts piece at the back, as the shown piece; the caller has made sure
    /// there is room.
    void append(Piece* piece) { pieces_.push_back(piece); }
    /// Removes and returns the shown piece; null when empty.
    Piece* takeShown();
    /// The shown piece; null when empty.
    Piece* shownPiece() const { return pieces_.empty() ? nullptr : pieces_.back(); }
    /// Brings the piece before the shown one to view by moving the shown one
    /// to the front; false, changing nothing, with fewer than two pieces.
    bool cycle();
    /// Empties the bucket.
    void clear() { pieces_.clear(); }

    bool hasRoom() const { return count() < maxCount_; }
    int count() const { return static_cast<int>(pieces_.size()); }
    int maxCount() const { return maxCount_; }
    /// Changes how many pieces the bucket holds at most; the pieces it holds
    /// stay.
    void setMaxCount(int maxCount) { maxCount_ = maxCount; }
    /// Front to back; the back is the shown piece.
    const std::deque<Piece*>& pieces() const { return pieces_; }

private:
    std::deque<Piece*> pieces_;
    int maxCount_;
};
