/*
 * Plays a bucket on a shown screen through mouse clicks, with the place rules standing for the
 * player's hand. A click on the bucket moves a piece between bucket and hand, the cycle button
 * changes which piece is shown, and the label follows the count. The tests read the outcome from
 * the piece order, the held piece, the sounds played and the pixels of the frame. Sounds add up,
 * so a test silences them before the step it wants to hear.
 */
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/PlaceBoard.h"

#include "PlaceFixture.h"
#include "UI/Button.h"
#include "UI/Label.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using testing_support::PlaceFixture;
using testing_support::Choices;

namespace {

// The clicks in the tests rely on these positions: (110, 110) falls in cus_Bucket, (210, 105) in
// btn_Cycle and (310, 110) in cus_NoMax.
const char* const kDefinition = R"(
[dlg_Play]
Position = 0, 0, 640, 480
Font = fnt_Test
Controls = cus_Bucket, btn_Cycle, lbl_Count, cus_NoMax

[cus_Bucket]
Type = PieceBucket
Position = 100, 100, 50, 50
MaxCount = 3

[btn_Cycle]
Type = Button
Id = 5
Position = 200, 100, 40, 20

[lbl_Count]
Type = Label
Position = 100, 160, 40, 10

[cus_NoMax]
Type = PieceBucket
Position = 300, 100, 50, 50
)";

/// A shown screen with the bucket "cus_Bucket" (at most three pieces) wired
/// to its cycle button and count label as the play screen wires them, and
/// the bucket "cus_NoMax" without a "MaxCount"; both take their clicks to
/// the place rules of the fixture.
class PieceBucketTest : public PlaceFixture {
protected:
    void SetUp() override
    {
        PlaceFixture::SetUp();
        picture->makePieces(true);
        // Rotatable pieces start turned at random. Bringing them upright, in at most three turns
        // each, makes the colours expected in the frame predictable.
        for (Piece* piece : picture->pieces())
            while (piece->rotation() != 0)
                piece->rotate();
        a = homePiece(0, 0);
        b = homePiece(1, 0);
        c = homePiece(2, 0);
        screenFrom(kDefinition);
        bucket = control<PieceBucket>("cus_Bucket");
        noMax = control<PieceBucket>("cus_NoMax");
        label = control<Label>("lbl_Count");
        // Stops the setup if a control was not built, before the lines below use the pointers.
        ASSERT_TRUE(bucket && noMax && label && control<Button>("btn_Cycle"));
        bucket->setPlaceBoard(&rules);
        bucket->setCountLabel(label);
        noMax->setPlaceBoard(&rules);
        control<Button>("btn_Cycle")->addActionListener(bucket);
    }

    void fillABC()
    {
        for (Piece* piece : {a, b, c})
            bucket->append(piece);
    }
    void clickBucket(int button = SDL_BUTTON_LEFT) { click(110, 110, button); }
    void clickCycle() { click(210, 105); }

    /// The place rules the buckets take their clicks to: the hand.
    PlaceBoard rules;
    // The first three squares of the top row: upright, their pixels begin at x = 0, 50 and 100 of
    // the picture.
    Piece* a = nullptr;
    Piece* b = nullptr;
    Piece* c = nullptr;
    PieceBucket* bucket = nullptr;
    PieceBucket* noMax = nullptr;
    Label* label = nullptr;
};

TEST_F(PieceBucketTest, HelperBuildsBucketsOnlyForItsOwnTypeName)
{
    EXPECT_EQ(bucket->maxCount(), 3);
    EXPECT_EQ(bucket->count(), 0);
    EXPECT_EQ(bucket->getTypeName(), "UITHing");
    EXPECT_EQ(bucket->getAbsoluteRect().x, 100);
    EXPECT_EQ(bucket->getAbsoluteRect().w, 50);
    EXPECT_EQ(noMax->maxCount(), 0);

    IniSection section;
    section.value("MaxCount") = "4";
    OnDeckFactoryHelper factory;
    // The type name must match exactly, so another case, a longer name and an empty one all give
    // null.
    for (const char* other : {"Button", "piecebucket", "PieceBucket2", ""})
        EXPECT_EQ(factory.create(other, section, uiContext()), nullptr) << other;
    UIThing* made = factory.create("PieceBucket", section, uiContext());
    // The cast is checked first because the static_cast after it does not test the type. The test
    // owns the bucket made here and deletes it.
    ASSERT_NE(dynamic_cast<PieceBucket*>(made), nullptr);
    EXPECT_EQ(static_cast<PieceBucket*>(made)->maxCount(), 4);
    delete made;

    // Text that is no number counts as 0, the same as a missing entry.
    section.value("MaxCount") = "many";
    PieceBucket notANumber(section);
    EXPECT_EQ(notANumber.maxCount(), 0);
}

TEST_F(PieceBucketTest, CycleShowsTheNextPieceAndTakingHandsTheShownOneOver)
{
    fillABC();
    EXPECT_EQ(bucket->shownPiece(), c);

    clickCycle();
    // From a, b, c the shown c goes to the front, which leaves b last and so in view.
    EXPECT_EQ(bucket->pieces(), (std::deque<Piece*>{c, a, b}));
    EXPECT_EQ(bucket->shownPiece(), b);
    EXPECT_EQ(sounds(), "snd_Button");
    // The bucket shows the square it brought to view.
    EXPECT_EQ(frameAt(110, 120), PlaceFixture::pictureColour(50 + 10, 20));

    silence();
    clickBucket();
    EXPECT_EQ(rules.heldPiece(), b);
    EXPECT_EQ(bucket->pieces(), (std::deque<Piece*>{c, a}));
    EXPECT_EQ(bucket->shownPiece(), a);
    EXPECT_EQ(sounds(), "snd_Button");
    // The point lies 10 right and 20 down in the bucket, so with a in view it shows the picture at
    // (10, 20); with b it was (60, 20).
    EXPECT_EQ(frameAt(110, 120), PlaceFixture::pictureColour(10, 20));
    EXPECT_EQ(label->getText(), "2");
}

TEST_F(PieceBucketTest, CyclingEveryPieceReturnsToTheFirstOrder)
{
    fillABC();
    // The order runs from a, b, c through c, a, b and b, c, a back to a, b, c.
    for (int i = 0; i < 3; ++i)
        clickCycle();
    EXPECT_EQ(bucket->pieces(), (std::deque<Piece*>{a, b, c}));
}

TEST_F(PieceBucketTest, CyclingOnePieceOnlySoundsAndCarryingBlocksTheCycle)
{
    bucket->append(a);
    clickCycle();
    EXPECT_EQ(bucket->pieces(), (std::deque<Piece*>{a}));
    EXPECT_EQ(sounds(), "snd_Button");

    silence();
    // Two pieces could be cycled, so it is the piece in hand that stops it, and the button's sound
    // stays out as well.
    bucket->append(b);
    rules.setHeldPiece(c);
    clickCycle();
    EXPECT_EQ(bucket->pieces(), (std::deque<Piece*>{a, b}));
    EXPECT_EQ(sounds(), "");
    EXPECT_EQ(rules.heldPiece(), c);
}

TEST_F(PieceBucketTest, DroppingFillsUpToTheMaxCountThenRefuses)
{
    bucket->append(a);
    bucket->append(b);
    rules.setHeldPiece(c);
    clickBucket();
    EXPECT_EQ(rules.heldPiece(), nullptr);
    EXPECT_EQ(bucket->shownPiece(), c);
    EXPECT_EQ(sounds(), "snd_Button");

    silence();
    // A fourth piece meets a full bucket: it stays in the hand and another sound says so.
    Piece* d = homePiece(3, 0);
    rules.setHeldPiece(d);
    clickBucket();
    EXPECT_EQ(rules.heldPiece(), d);
    EXPECT_EQ(bucket->count(), 3);
    EXPECT_EQ(sounds(), "snd_NotHere");

    // Without a "MaxCount" a bucket takes nothing.
    silence();
    click(310, 110);
    EXPECT_EQ(rules.heldPiece(), d);
    EXPECT_EQ(noMax->count(), 0);
    EXPECT_EQ(sounds(), "snd_NotHere");
}

TEST_F(PieceBucketTest, RightClickTurnsTheShownPieceAndEmptyBucketsIgnoreClicks)
{
    // With an empty bucket and an empty hand, neither button has anything to act on, so not even a
    // sound is heard.
    clickBucket();
    clickBucket(SDL_BUTTON_RIGHT);
    EXPECT_EQ(rules.heldPiece(), nullptr);
    EXPECT_EQ(sounds(), "");

    fillABC();
    clickBucket(SDL_BUTTON_RIGHT);
    // Only the shown piece turns; b, hidden beneath it, keeps its rotation.
    EXPECT_EQ(c->rotation(), 1);
    EXPECT_EQ(b->rotation(), 0);
    EXPECT_EQ(sounds(), "");
    // Turned a quarter clockwise: the square's top-left now sits top-right.
    EXPECT_EQ(frameAt(149, 100), PlaceFixture::pictureColour(100, 0));

    // Carrying a piece, the right click does not turn the shown one.
    rules.setHeldPiece(a);
    clickBucket(SDL_BUTTON_RIGHT);
    EXPECT_EQ(c->rotation(), 1);
}

TEST_F(PieceBucketTest, CountLabelShowsTheCountOfTheLastDrawing)
{
    bucket->append(a);
    // The label is written when the bucket is drawn, so a redraw is asked for and run before the
    // text is read.
    bucket->setDirty(true);
    game->update();
    EXPECT_EQ(label->getText(), "1");

    clickBucket();
    EXPECT_EQ(rules.heldPiece(), a);
    EXPECT_EQ(label->getText(), "0");
    // The empty bucket lets the screen behind it show.
    EXPECT_NE(frameAt(110, 120), PlaceFixture::pictureColour(10, 20));
}

} // namespace
