/*
 * Takes and cycles pieces at the deque's back: with A, B, C held, cycling leaves C, A, B.
 */
#include "game/puzzle/OnDeckBucket.h"

Piece* OnDeckBucket::takeShown()
{
    if (pieces_.empty())
        return nullptr;
    Piece* piece = pieces_.back();
    pieces_.pop_back();
    return piece;
}

bool OnDeckBucket::cycle()
{
    if (pieces_.size() < 2)
        return false;
    pieces_.push_front(pieces_.back());
    pieces_.pop_back();
    return true;
}
