/*
 * Checks a layout board as a player meets it: clicks go in at screen points, and the pieces'
 * places, the hand, the counters, the sounds and the painted pixels are read back. start writes a
 * play screen definition, opens it, fetches the board and attaches the picture, so the helpers
 * that click or look into buckets depend on it. Pieces pass from a bucket to the screen's hand and
 * on to a cell; dropHome and emptyBuckets are short cuts on that path. Hints draw on rand, so a
 * test that cares which one comes fixes the seed first.
 */
#include "game/puzzle/BoardListener.h"
#include "game/puzzle/LayoutPuzzle.h"
#include "game/puzzle/PieceBucket.h"

#include "Core/Audio/AlertBeep.h"
#include "PlaceFixture.h"
#include "UI/Label.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testing_support::blend;
using testing_support::Choices;
using testing_support::logText;
using testing_support::nearColour;
using testing_support::PlaceFixture;

namespace {

/// No bucket control of that number in the definition.
const int kAbsent = -1;

/// Writes what a board tells, one line each: pieces by home cell.
class TraceListener : public BoardListener {
public:
    void movesChanged(int moves) override { trace << "moves:" << moves << "\n"; }
    void heldPieceChanged(Piece* piece) override
    {
        // The home cell names a piece the same way in every run, which a pointer would not. Null
        // stands for an empty hand.
        trace << "held:";
        if (piece)
            trace << piece->homeColumn() << "," << piece->homeRow();
        else
            trace << "none";
        trace << "\n";
    }
    void boardSolved() override { trace << "solved\n"; }
    std::ostringstream trace;
};

/// A play screen with the board at (20, 20) and bucket n at
/// (460, 20 + 55 (n - 1)), each with the MaxCount given, and the board
/// dealt when it is attached.
class LayoutPuzzleTest : public PlaceFixture {
protected:
    static constexpr int kBoardX = 20;
    static constexpr int kBoardY = 20;

    void TearDown() override
    {
        board = nullptr;
        PlaceFixture::TearDown();
    }

    // Opens a screen with one bucket for each entry of maxCounts except kAbsent, and leaves it
    // dealt. The defaults make six buckets of eight, exactly enough for the 48 pieces of the 8 by
    // 6 grid that placeSize 1 gives. picture must be set before the call.
    void start(bool rotatable, const std::vector<int>& maxCounts = {8, 8, 8, 8, 8, 8}, int placeSize = 1)
    {
        std::string controls = "cvs_PlayScreen_Layout, cvs_PlayScreen_Hint, lbl_PlayScreen_Moves";
        std::string sections = "[cvs_PlayScreen_Layout]\nType = Canvas\nPosition = 20, 20, 400, 300\n"
                               "[cvs_PlayScreen_Hint]\nType = Canvas\nPosition = 460, 360, 100, 75\n"
                               "[lbl_PlayScreen_Moves]\nType = Label\nPosition = 580, 360, 40, 20\n";
        for (std::size_t i = 0; i < maxCounts.size(); ++i) {
            // A skipped entry leaves a gap: later buckets keep the number and place they would
            // have had, so {10, 10, kAbsent, 10} defines buckets 1, 2 and 4.
            if (maxCounts[i] == kAbsent)
                continue;
            const std::string name = "cus_PlayScreen_OnDeck" + std::to_string(i + 1);
            controls += ", " + name;
            sections += "[" + name + "]\nType = PieceBucket\nPosition = 460, " +
                        std::to_string(20 + 55 * i) + ", 50, 50\nMaxCount = " +
                        std::to_string(maxCounts[i]) + "\n";
        }
        Choices choices;
        choices.mode = ChooseModeDlg::kPlaceModeId;
        choices.rotate = rotatable;
        choices.placeSize = placeSize;
        screenFrom("[dlg_Play]\nPosition = 0, 0, 640, 480\nControls = " + controls + "\n" + sections,
                   choices);
        board = dynamic_cast<LayoutPuzzle*>(screen->board());
        // ASSERT_NE leaves the function by a plain return, so start has to stay void.
        ASSERT_NE(board, nullptr);
        board->name = "cus_Board";
        screen->setPicture(picture.get());
    }

    PieceBucket* bucket(int n) const
    {
        return control<PieceBucket>("cus_PlayScreen_OnDeck" + std::to_string(n));
    }
    // Aims 10 pixels inside the bucket's corner: bucket 2 starts at (460, 75) and is clicked at
    // (470, 85). The 55 must match the spacing in start.
    void clickBucket(int n, int button = SDL_BUTTON_LEFT) { click(470, 30 + 55 * (n - 1), button); }
    // Aims at the middle of a 50-pixel cell, so it fits only the 8 by 6 grid: cell (3, 2) is
    // clicked at (195, 145). The test of the other sizes works its points out from the grid's
    // rectangles.
    void clickCell(int column, int row, int button = SDL_BUTTON_LEFT)
    {
        click(kBoardX + 50 * column + 25, kBoardY + 50 * row + 25, button);
    }
    /// Carries piece to its home cell and drops it there.
    void dropHome(Piece* piece)
    {
        // Puts the piece in hand without a bucket click, so it must already be out of its bucket.
        // The drop is a real click and counts as a move.
        screen->setHeldPiece(piece);
        clickCell(piece->homeColumn(), piece->homeRow());
    }
    /// Takes every piece out of the buckets, out of the game.
    std::vector<Piece*> emptyBuckets()
    {
        std::vector<Piece*> taken;
        for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n)
            while (Piece* piece = bucket(n)->takeShown())
                taken.push_back(piece);
        return taken;
    }
    int piecesInBuckets() const
    {
        int total = 0;
        for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n)
            total += bucket(n)->count();
        return total;
    }
    /// Seeds rand so that the next hint tries the buckets first (even) or
    /// the board first (odd).
    static void seedHintOrder(bool bucketFirst)
    {
        // Tries seeds 1, 2, 3 and so on until the first number drawn has the wanted parity. This
        // rests on the hint choosing its order by its first draw, so nothing may call rand between
        // here and the hint.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if ((std::rand() % 2 == 0) == bucketFirst) {
                // The trial draw used up the number that matters, so the same seed is set again
                // for the hint to see it.
                std::srand(seed);
                return;
            }
        }
    }
    /// The number of alert beeps while action runs.
    static int beepsDuring(const std::function<void()>& action)
    {
        beeps = 0;
        zel::setAlertSink(&countBeep);
        action();
        zel::setAlertSink(nullptr);
        return beeps;
    }
    static void countBeep() { ++beeps; }
    // Static because countBeep is handed over as a plain function and has no fixture object to
    // count in.
    static int beeps;

    LayoutPuzzle* board = nullptr;
};

int LayoutPuzzleTest::beeps = 0;

// One round of the dealing test. expected lines up with maxCounts, index by index, and repeats
// kAbsent for a missing bucket; a null logged means the log is not looked at.
struct DealCase {
    std::vector<int> maxCounts;
    std::vector<int> expected;
    int onBoard;
    const char* logged;
};

// Each row shares out 48 pieces. Limits of 20 and 20 hold 40, so 8 go onto the board. With bucket
// 3 missing, four tens hold 40 and the last bucket gets the remaining 8, though it could take 10.
TEST_F(LayoutPuzzleTest, DealsEveryPieceOnceFillingTheBucketsInOrder)
{
    const DealCase cases[] = {
        {{8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8}, 0, nullptr},
        {{10, 0, 20, 0, 10, 8}, {10, 0, 20, 0, 10, 8}, 0, nullptr},
        {{20, 0, 20, 0, 0, 0}, {20, 0, 20, 0, 0, 0}, 8, "8 laid on the board"},
        {{10, 10, kAbsent, 10, 10, 10}, {10, 10, kAbsent, 10, 10, 8}, 0,
         "no PieceBucket control cus_PlayScreen_OnDeck3"},
    };
    for (const DealCase& deal : cases) {
        SCOPED_TRACE(::testing::PrintToString(deal.maxCounts));
        picture = std::make_unique<Picture>(*display, kPng);
        start(false, deal.maxCounts);
        // A multiset keeps repeats, so a piece dealt twice spoils the comparison with the
        // picture's own list just as a missing one does.
        std::multiset<Piece*> seen;
        for (std::size_t i = 0; i < deal.expected.size(); ++i) {
            PieceBucket* found = bucket(static_cast<int>(i) + 1);
            if (deal.expected[i] == kAbsent) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->count(), deal.expected[i]);
            seen.insert(found->pieces().begin(), found->pieces().end());
        }
        int placed = 0;
        for (int column = 0; column < BoardGrid::kColumns; ++column) {
            for (int row = 0; row < BoardGrid::kRows; ++row) {
                if (Piece* piece = board->pieceAt(column, row)) {
                    seen.insert(piece);
                    ++placed;
                }
            }
        }
        EXPECT_EQ(placed, deal.onBoard);
        EXPECT_EQ(seen, std::multiset<Piece*>(picture->pieces().begin(), picture->pieces().end()));
        if (deal.logged) {
            EXPECT_NE(logText().find(deal.logged), std::string::npos);
        }
        parts.reset();
        screen = nullptr;
        board = nullptr;
    }
}

TEST_F(LayoutPuzzleTest, TheBoardAndItsBucketsTellTheirListenerOfTheHandMovesAndTheEnd)
{
    start(false);
    TraceListener listener;
    board->setListener(&listener);
    Piece* p = bucket(2)->shownPiece();
    const std::string at = std::to_string(p->homeColumn()) + "," + std::to_string(p->homeRow());
    clickBucket(2);
    clickCell(p->homeColumn(), p->homeRow());
    clickCell(p->homeColumn(), p->homeRow());
    // Bucket 3 still holds 8 of 8 and turns p away without a line in the trace; bucket 2 has the
    // gap p left and takes it back, which is no move.
    clickBucket(3);
    clickBucket(2);
    EXPECT_EQ(listener.trace.str(), "held:" + at + "\nheld:none\nmoves:1\nheld:" + at + "\nheld:none\n")
        << "a full bucket refuses the piece, which stays in hand";

    // The drop that finishes the picture is told, once.
    listener.trace.str("");
    // All 48 pieces are dropped in turn; with the one drop above that makes the 49 moves expected
    // below.
    for (Piece* piece : emptyBuckets())
        dropHome(piece);
    ASSERT_TRUE(board->isSolved());
    const std::string told = listener.trace.str();
    EXPECT_EQ(told.substr(told.size() - std::string("moves:49\nsolved\n").size()), "moves:49\nsolved\n");
    EXPECT_EQ(told.find("solved"), told.rfind("solved"));
    // The trace only grows, so a position in the older text still holds in the newer one: the
    // first "solved" there must also be the last here.
    clickCell(0, 0);
    clickCell(0, 0);
    EXPECT_EQ(told.find("solved"), listener.trace.str().rfind("solved")) << "not told again";
    // The listener is a local of this test and is gone before the fixture's teardown, so the board
    // must let go of it here.
    board->setListener(nullptr);
}

// One piece is followed from bucket to hand, to cell (3, 2), to hand again and to cell (0, 0). The
// move count rises at these two drops and stays put for pick-ups, refusals and returns to a
// bucket.
TEST_F(LayoutPuzzleTest, ClicksCarryPiecesBetweenBucketsAndCellsAndOnlyDropsCount)
{
    start(false);
    Piece* p = bucket(1)->shownPiece();
    clickBucket(1);
    EXPECT_EQ(screen->heldPiece(), p);
    EXPECT_EQ(sounds(), "snd_Button");

    silence();
    clickCell(3, 2);
    EXPECT_EQ(board->pieceAt(3, 2), p);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(sounds(), "snd_OnPuzzle");
    EXPECT_EQ(board->moves(), 1);
    EXPECT_EQ(control<Label>(GameDialog::kMovesName)->getText(), "1");
    // Cell (3, 2) begins at (150, 100) on the board, and the point (10, 20) inside it must show
    // the same point of p's home square in the picture.
    EXPECT_EQ(frameAt(kBoardX + 150 + 10, kBoardY + 100 + 20),
              PlaceFixture::pictureColour(50 * p->homeColumn() + 10, 50 * p->homeRow() + 20));

    // An occupied cell refuses the carried piece.
    silence();
    Piece* q = bucket(1)->shownPiece();
    clickBucket(1);
    silence();
    clickCell(3, 2);
    EXPECT_EQ(board->pieceAt(3, 2), p);
    EXPECT_EQ(screen->heldPiece(), q);
    EXPECT_EQ(sounds(), "snd_NotHere");

    // Back into the bucket, then the placed piece picked up again.
    clickBucket(1);
    silence();
    clickCell(3, 2);
    EXPECT_EQ(screen->heldPiece(), p);
    EXPECT_EQ(board->pieceAt(3, 2), nullptr);
    EXPECT_EQ(sounds(), "snd_Button");
    EXPECT_EQ(board->moves(), 1);

    // With nothing carried an empty cell and the middle button do nothing.
    clickCell(0, 0);
    EXPECT_EQ(board->moves(), 2);
    silence();
    clickCell(7, 5);
    clickCell(0, 0, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(board->pieceAt(0, 0), p);
    EXPECT_EQ(sounds(), "");
    EXPECT_EQ(board->moves(), 2);
}

TEST_F(LayoutPuzzleTest, EverySizeIsDealtIntoItsBucketsSolvedByClicksOnItsSquaresAndShowsThePictureWhole)
{
    const struct Case {
        int size;
        int columns;
        int rows;
        // An equal share of the pieces for six buckets: 12 / 6 = 2, 48 / 6 = 8 and 108 / 6 = 18.
        // The limit must come out so although the definition says MaxCount = 8 in each round.
        int perBucket;
    } cases[] = {{0, 4, 3, 2}, {1, 8, 6, 8}, {2, 12, 9, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        if (screen)
            screen->hide();
        parts.reset();
        picture = std::make_unique<Picture>(*display, kPng);
        start(true, {8, 8, 8, 8, 8, 8}, c.size);
        const PlaceGrid& grid = board->grid();
        ASSERT_EQ(grid.columns(), c.columns);
        ASSERT_EQ(grid.rows(), c.rows);
        ASSERT_EQ(picture->pieces().size(), static_cast<std::size_t>(c.columns * c.rows));
        // 400 / 12 and 300 / 9 leave remainders, so the squares of the finest grid cannot all be
        // equal. Each piece is therefore measured against its own square, not against a common
        // size.
        for (Piece* piece : picture->pieces()) {
            const Rect square = grid.cellRect(piece->homeColumn(), piece->homeRow());
            const TextureSize size = display->textureSize(piece->texture(0));
            EXPECT_EQ(size.width, square.w);
            EXPECT_EQ(size.height, square.h);
        }
        for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n) {
            EXPECT_EQ(bucket(n)->maxCount(), c.perBucket) << n;
            EXPECT_EQ(bucket(n)->count(), c.perBucket) << n;
        }
        // The first bucket (460, 20, 50, 50) shows its piece within its
        // square: a larger one fitted to it, a smaller one centred in it.
        screen->setDirty(true);
        game->update();
        const std::uint32_t background = frameAt(630, 470);
        const TextureSize shown = display->textureSize(bucket(1)->shownPiece()->currentTexture());
        // Pieces are 100, 50 or about 33 pixels wide. The first two fill the bucket up to its
        // corner pixels (460, 20) and (509, 69); the third leaves a border, so the corners keep
        // the background.
        const bool fitted = shown.width >= 50;
        EXPECT_EQ(frameAt(460, 20) != background, fitted);
        EXPECT_EQ(frameAt(509, 69) != background, fitted);
        EXPECT_NE(frameAt(485, 45), background);
        EXPECT_EQ(frameAt(485, 72), background) << "nothing below the bucket";
        EXPECT_EQ(frameAt(512, 45), background) << "nothing right of the bucket";

        // A hint puts a shown piece home and highlights its square.
        seedHintOrder(true);
        board->hint();
        // The board was empty before the hint, so a piece found at home now is the one the hint
        // placed.
        Piece* hinted = nullptr;
        for (Piece* piece : picture->pieces())
            if (board->pieceAt(piece->homeColumn(), piece->homeRow()) == piece)
                hinted = piece;
        ASSERT_NE(hinted, nullptr);
        const Rect hintedSquare = grid.cellRect(hinted->homeColumn(), hinted->homeRow());
        EXPECT_EQ(board->hintRect().x, hintedSquare.x);
        EXPECT_EQ(board->hintRect().y, hintedSquare.y);
        EXPECT_EQ(board->hintRect().w, hintedSquare.w);
        EXPECT_EQ(board->hintRect().h, hintedSquare.h);
        runTicks(Layout::kHighlightTicks + 1);
        EXPECT_EQ(board->hintRect().w, 0) << "the highlight goes";

        // Each other piece from its bucket onto its own square, turned
        // upright there, all by clicks in the square.
        int drops = 1;
        // drops starts at one for the hinted piece, so it should end at the full number of pieces
        // while the move count stays one lower.
        for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n) {
            while (Piece* piece = bucket(n)->shownPiece()) {
                EXPECT_FALSE(board->isSolved());
                clickBucket(n);
                ASSERT_EQ(screen->heldPiece(), piece);
                const Rect home = grid.cellRect(piece->homeColumn(), piece->homeRow());
                const int x = kBoardX + home.x + home.w / 2;
                const int y = kBoardY + home.y + home.h / 2;
                click(x, y);
                ASSERT_EQ(board->pieceAt(piece->homeColumn(), piece->homeRow()), piece);
                ++drops;
                // The limit of four ends the loop if a click fails to turn the piece, instead of
                // leaving the test hanging.
                for (int turns = 0; piece->rotation() != 0 && turns < 4; ++turns)
                    click(x, y, SDL_BUTTON_RIGHT);
                EXPECT_EQ(piece->rotation(), 0);
            }
        }
        EXPECT_EQ(drops, c.columns * c.rows);
        EXPECT_EQ(board->moves(), drops - 1) << "the hint is no move";
        EXPECT_TRUE(board->isSolved());

        // The grid lines lie on the squares' edges.
        board->setShowGrid(true);
        board->setDirty(true);
        game->update();
        const int edge = grid.columnEdge(1);
        const int between = grid.columnEdge(1) + grid.cellRect(1, 0).w / 2;
        EXPECT_NE(frameAt(kBoardX + edge, kBoardY + 10), PlaceFixture::pictureColour(edge, 10));
        EXPECT_EQ(frameAt(kBoardX + between, kBoardY + 10), PlaceFixture::pictureColour(between, 10));

        // Without the grid the squares show the picture itself, edge to edge.
        board->setShowGrid(false);
        board->setDirty(true);
        game->update();
        // Looks at the first and last pixel of each square and adds up the misses, so a shifted
        // grid gives one failure and not up to 216.
        int wrong = 0;
        for (int column = 0; column < c.columns; ++column)
            for (int row = 0; row < c.rows; ++row) {
                const Rect square = grid.cellRect(column, row);
                for (const auto& [x, y] : {std::pair{square.x, square.y},
                                           std::pair{square.x + square.w - 1, square.y + square.h - 1}})
                    wrong += frameAt(kBoardX + x, kBoardY + y) != PlaceFixture::pictureColour(x, y);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(LayoutPuzzleTest, PlacingEveryPieceHomeUprightByClicksSolvesThePicture)
{
    start(true);
    int drops = 0;
    for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n) {
        while (Piece* piece = bucket(n)->shownPiece()) {
            EXPECT_FALSE(board->isSolved());
            clickBucket(n);
            ASSERT_EQ(screen->heldPiece(), piece);
            clickCell(piece->homeColumn(), piece->homeRow());
            ++drops;
            const int before = piece->rotation();
            for (int turns = 0; piece->rotation() != 0 && turns < 4; ++turns)
                clickCell(piece->homeColumn(), piece->homeRow(), SDL_BUTTON_RIGHT);
            EXPECT_EQ(piece->rotation(), 0) << "turned from " << before;
        }
    }
    EXPECT_EQ(drops, 48);
    EXPECT_EQ(board->moves(), 48);
    EXPECT_TRUE(board->isSolved());
}

// No piece lies on the board yet, so the hint can only come from a bucket and the seed does not
// matter.
TEST_F(LayoutPuzzleTest, HintFromABucketPutsItsShownPieceHomeUpright)
{
    start(true);
    board->hint();
    EXPECT_EQ(board->hints(), 1);
    EXPECT_EQ(piecesInBuckets(), 47);
    const Rect shown = board->hintRect();
    ASSERT_EQ(shown.w, 50);
    Piece* piece = board->pieceAt(shown.x / 50, shown.y / 50);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->homeColumn() * 50, shown.x);
    EXPECT_EQ(piece->homeRow() * 50, shown.y);
    EXPECT_EQ(piece->rotation(), 0);
}

TEST_F(LayoutPuzzleTest, HintFromABucketSendsThePieceInTheWayBackToThatBucket)
{
    start(false);
    std::vector<Piece*> taken = emptyBuckets();
    Piece* q = taken[0];
    Piece* inTheWay = taken[1];
    bucket(4)->append(q);
    screen->setHeldPiece(inTheWay);
    clickCell(q->homeColumn(), q->homeRow());
    ASSERT_EQ(board->pieceAt(q->homeColumn(), q->homeRow()), inTheWay);

    // The board holds a misplaced piece that a hint could also start with, so the order is fixed
    // to make it begin with q in bucket 4.
    seedHintOrder(true);
    board->hint();
    EXPECT_EQ(board->pieceAt(q->homeColumn(), q->homeRow()), q);
    EXPECT_EQ(bucket(4)->pieces(), std::deque<Piece*>{inTheWay});
}

// q lies at (3, 0) but belongs at (1, 0), where p lies, whose own home is (5, 5). The hint is
// expected to mend q; p gets the cell q leaves, although it is still wrong there.
TEST_F(LayoutPuzzleTest, HintFixesAMisplacedPieceAndSwapsOutThePieceAtItsHome)
{
    start(false);
    emptyBuckets();
    Piece* q = homePiece(1, 0);
    Piece* p = homePiece(5, 5);
    screen->setHeldPiece(q);
    clickCell(3, 0);
    screen->setHeldPiece(p);
    clickCell(1, 0);

    board->hint();
    EXPECT_EQ(board->pieceAt(1, 0), q);
    EXPECT_EQ(board->pieceAt(3, 0), p);
    EXPECT_EQ(board->hintRect().x, 50);
    EXPECT_EQ(board->hintRect().y, 0);
    EXPECT_EQ(board->hintRect().w, 50);
    EXPECT_EQ(board->hintRect().h, 50);
    EXPECT_EQ(board->hints(), 1);
    EXPECT_EQ(board->moves(), 2);
    game->update();
    // Point (60, 20) lies inside the hinted cell, where red is mixed into the picture; the 2
    // allows for rounding.
    EXPECT_TRUE(nearColour(frameAt(kBoardX + 60, kBoardY + 20),
                           blend(PlaceFixture::pictureColour(60, 20), 0xff0000, 127), 2));
}

TEST_F(LayoutPuzzleTest, HintTurnsAPieceThatIsHomeButTurned)
{
    start(true);
    emptyBuckets();
    Piece* piece = homePiece(2, 3);
    dropHome(piece);
    // A dealt piece may already be upright, so it is turned once to give the hint something to
    // mend.
    if (piece->rotation() == 0)
        clickCell(2, 3, SDL_BUTTON_RIGHT);
    ASSERT_NE(piece->rotation(), 0);

    board->hint();
    EXPECT_EQ(board->pieceAt(2, 3), piece);
    EXPECT_EQ(piece->rotation(), 0);
    EXPECT_EQ(board->hintRect().x, 100);
    EXPECT_EQ(board->hintRect().y, 150);
}

// With 47 pieces home and the last in hand, no bucket or cell offers anything to mend. The hint
// then comes in two halves: the first lights the home cell, the second puts the piece there and
// finishes the picture.
TEST_F(LayoutPuzzleTest, HintWithOnlyTheHeldPieceLeftShowsItsHomeThenPutsItThere)
{
    start(false);
    std::vector<Piece*> pieces = emptyBuckets();
    Piece* last = pieces.back();
    pieces.pop_back();
    for (Piece* piece : pieces)
        dropHome(piece);
    screen->setHeldPiece(last);

    EXPECT_EQ(beepsDuring([&] { board->hint(); }), 0);
    EXPECT_EQ(board->hintHalves(), 1);
    EXPECT_EQ(board->hints(), 0) << "half a hint is not yet a whole one";
    EXPECT_EQ(board->hintRect().x, 50 * last->homeColumn());
    EXPECT_EQ(board->hintRect().y, 50 * last->homeRow());
    EXPECT_EQ(screen->heldPiece(), last);
    EXPECT_FALSE(board->isSolved());

    // No ticks have run since the first half, so its highlight has not run out; the second half
    // still gets through without the beep that an ordinary repeat earns.
    EXPECT_EQ(beepsDuring([&] { board->hint(); }), 0);
    EXPECT_EQ(board->hintHalves(), 2);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_TRUE(board->isSolved());
}

// A refused hint leaves the count and the buckets as they were. One tick past the highlight's
// length the next hint works again.
TEST_F(LayoutPuzzleTest, HintWhileTheHighlightIsShownOnlyBeeps)
{
    start(false);
    EXPECT_EQ(beepsDuring([&] { board->hint(); }), 0);
    EXPECT_EQ(beepsDuring([&] { board->hint(); }), 1);
    EXPECT_EQ(board->hints(), 1);
    EXPECT_EQ(piecesInBuckets(), 47);

    runTicks(Layout::kHighlightTicks + 1);
    EXPECT_EQ(board->hintRect().w, 0);
    EXPECT_EQ(beepsDuring([&] { board->hint(); }), 0);
    EXPECT_EQ(board->hints(), 2);
    EXPECT_EQ(piecesInBuckets(), 46);
}

} // namespace
