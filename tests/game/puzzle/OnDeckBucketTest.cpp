/*
 * Checks the bucket as a plain ordered store of piece pointers: the last piece in is the one shown
 * and taken, a full bucket reports no room, and cycling turns the order round by one place. The
 * tests compare addresses alone, so they need neither a display nor a picture.
 */
#include "game/puzzle/OnDeckBucket.h"

#include <gtest/gtest.h>

#include <deque>

class Piece;

namespace {

/// Distinct piece pointers that are never followed: a bucket only keeps them.
Piece* fake(int n)
{
    // Being static, the array gives the same address for the same n in each call, so expected and
    // actual pointers match; n must stay within 0 to 7.
    static char slots[8];
    return reinterpret_cast<Piece*>(&slots[n]);
}

TEST(OnDeckBucketTest, TheLastPieceInIsShownAndTakenFirst)
{
    OnDeckBucket bucket(3);
    EXPECT_EQ(bucket.shownPiece(), nullptr);
    EXPECT_EQ(bucket.takeShown(), nullptr) << "an empty bucket gives nothing";
    bucket.append(fake(0));
    bucket.append(fake(1));
    EXPECT_EQ(bucket.shownPiece(), fake(1));
    EXPECT_EQ(bucket.count(), 2);
    EXPECT_TRUE(bucket.hasRoom());
    bucket.append(fake(2));
    EXPECT_FALSE(bucket.hasRoom());
    EXPECT_EQ(bucket.takeShown(), fake(2));
    EXPECT_EQ(bucket.pieces(), (std::deque<Piece*>{fake(0), fake(1)}));
    bucket.clear();
    EXPECT_EQ(bucket.count(), 0);
    EXPECT_EQ(bucket.maxCount(), 3);
}

TEST(OnDeckBucketTest, ABucketWithoutAMaxCountHasNoRoom)
{
    EXPECT_FALSE(OnDeckBucket(0).hasRoom());
    EXPECT_FALSE(OnDeckBucket(-2).hasRoom());
}

TEST(OnDeckBucketTest, CycleMovesTheShownPieceToTheFront)
{
    struct Case {
        std::deque<int> before;
        bool cycles;
        std::deque<int> after;
    };
    // With 0, 1, 2 inside, 2 is shown; cycling gives 2, 0, 1, so 1 is shown next.
    const Case cases[] = {
        {{}, false, {}},
        {{0}, false, {0}},
        {{0, 1}, true, {1, 0}},
        {{0, 1, 2}, true, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        OnDeckBucket bucket(5);
        for (int n : c.before)
            bucket.append(fake(n));
        EXPECT_EQ(bucket.cycle(), c.cycles) << c.before.size();
        std::deque<Piece*> after;
        for (int n : c.after)
            after.push_back(fake(n));
        EXPECT_EQ(bucket.pieces(), after) << c.before.size();
    }
}

} // namespace
