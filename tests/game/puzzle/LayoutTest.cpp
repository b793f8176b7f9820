/*
 * Exercises a jigsaw board of 8 by 6 squares, mostly through real frames: a test lays pieces, sets
 * options or queues clicks, runs the game's update, then reads the board's state or the display's
 * pixels. The fixture puts the board on a screen in the UI tree and destroys these in an order
 * that respects the raw pointers between them. Time comes from the fixture's clock and the shared
 * tick scheduler, so the highlight's life is measured in ticks counted from a noted start.
 * Expected colours are worked out from the test picture by blending, with a small tolerance for
 * rounding.
 */
#include "game/puzzle/Layout.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/BoardListener.h"
#include "game/puzzle/GameDialog.h"

#include "Core/Loop/ThinkScheduler.h"
#include "PlayScreenParts.h"
#include "PuzzleFixture.h"
#include "UI/Label.h"
#include "UI/Container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::blend;
using testing_support::nearColour;
using testing_support::place;
using testing_support::Pixels;
using testing_support::PuzzleFixture;
using testing_support::readPixels;

namespace {

// Colours are packed as 0xRRGGBB, so masking with 0xff00 compares the green channel alone.
const std::uint32_t kWhite = 0xffffff;
const std::uint32_t kGrey = 0x646464;
const std::uint32_t kRed = 0xff0000;
const int kHalf = 127;
/// The guide's white veil leaves a quarter of the picture.
const int kVeil = 191;

/// A board whose clicks record the cell under the pointer, with ways to lay
/// pieces and start a highlight.
class TestBoard : public Layout {
public:
    void mouseClicked(const MouseEvent& event) override
    {
        const Cell cell = cellAt(event.x, event.y);
        clicks.push_back(std::to_string(cell.column) + "," + std::to_string(cell.row));
    }

    // Takes over whatever the cell held; a null piece empties it, which is how the solved test
    // makes a hole.
    void put(int column, int row, Piece* piece) { placeBoard().put(Cell{column, row}, piece); }
    // The target is in board pixels, not display pixels: {150, 100, 50, 50} is the square of
    // column 3, row 2.
    void highlight(const Rect& target) { showHintHighlight(target); }

    std::vector<std::string> clicks;
};

/// A play screen that shows only the moves.
const char* const kMovesOnly =
    "[dlg_Play]\nPosition = 0, 0, 640, 480\nControls = lbl_PlayScreen_Moves\n"
    "[lbl_PlayScreen_Moves]\nType = Label\nPosition = 0, 0, 40, 20\n";

/// A board at (60, 50) on a screen at (40, 30), so at (100, 80) on the
/// display, with the PNG test picture attached.
class LayoutTest : public PuzzleFixture {
protected:
    // Pixel reads and clicks are offset by these two, so they must stay the sum of the origins
    // given in SetUp: 40 + 60 and 30 + 50.
    static constexpr int kX = 100;
    static constexpr int kY = 80;

    void SetUp() override
    {
        // Must come first, because the picture is built on the fixture's display.
        PuzzleFixture::SetUp();
        picture = std::make_unique<Picture>(*display, kPng);
        place(screen, "screen", Rect{40, 30, 560, 420});
        // The board is not given the picture here; a test that needs it, such as the guide's,
        // calls setPicture itself.
        board = std::make_unique<TestBoard>();
        board->name = "cus_Board";
        board->setRect(Rect{60, 50, 400, 300});
        screen.addChild(board.get());
        ui().addChild(&screen);
    }

    void TearDown() override
    {
        // The screen holds a raw pointer to the board, so it lets go before the board is
        // destroyed. The board goes before the picture it may point to, and the base comes last
        // because the picture was built on its display. The screen is a member and outlives all of
        // this.
        screen.children.clear();
        board.reset();
        picture.reset();
        PuzzleFixture::TearDown();
    }

    /// Cuts the squares and lays every piece in its home cell, upright.
    void layAllHome(bool rotatable)
    {
        picture->makePieces(rotatable);
        for (Piece* piece : picture->pieces()) {
            // Turnable pieces may start at any rotation. One that cannot turn has to start at 0,
            // or this loop would not end.
            while (piece->rotation() != 0)
                piece->rotate();
            board->put(piece->homeColumn(), piece->homeRow(), piece);
        }
    }

    // Needs makePieces to have run. Callers pass the result straight to put, where a null would
    // empty the cell instead of failing.
    Piece* homePiece(int column, int row) const
    {
        for (Piece* piece : picture->pieces())
            if (piece->homeColumn() == column && piece->homeRow() == row)
                return piece;
        return nullptr;
    }

    /// Runs one frame and reads the display's buffer.
    Pixels frame()
    {
        game->update();
        return readPixels(display->surface());
    }

    /// Runs frames, 11 ms apart, until ticks think ticks have passed.
    void runTicks(int ticks)
    {
        // The frame limit makes a scheduler that stands still fail the test instead of hanging it.
        ThinkScheduler& scheduler = ThinkScheduler::instance();
        const int until = scheduler.tickCount() + ticks;
        for (int frames = 0; frames < 1000 && scheduler.tickCount() < until; ++frames) {
            now += 11;
            game->update();
        }
        // Exact on purpose: a frame that ticked past the target fails too, as does a negative
        // count. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(scheduler.tickCount(), until);
    }

    Container screen;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<TestBoard> board;
};

TEST_F(LayoutTest, AFreshBoardIsEmptyWithItsGridOnAndNothingCounted)
{
    EXPECT_EQ(board->moves(), 0);
    EXPECT_EQ(board->hints(), 0);
    EXPECT_TRUE(board->showGrid());
    EXPECT_EQ(board->hintRect().w, 0);
    EXPECT_EQ(board->hintRect().h, 0);
    EXPECT_EQ(board->picture(), nullptr);
    EXPECT_EQ(board->listener(), nullptr);
    for (int column = 0; column < 8; ++column)
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(board->pieceAt(column, row), nullptr);
    EXPECT_FALSE(board->isSolved());

    board->setPicture(picture.get());
    EXPECT_EQ(board->picture(), picture.get());
    // No piece has been laid, yet each request still counts.
    board->hint();
    board->hint();
    EXPECT_EQ(board->hints(), 2);
    EXPECT_EQ(board->moves(), 0) << "a hint is no move";
}

TEST_F(LayoutTest, TheBoardIsSolvedOnlyWithEveryPieceAtHomeAndUpright)
{
    layAllHome(true);
    EXPECT_TRUE(board->isSolved());

    Piece* turned = board->pieceAt(3, 2);
    turned->rotate();
    EXPECT_FALSE(board->isSolved());
    for (int turn = 0; turn < 3; ++turn)
        turned->rotate();
    EXPECT_TRUE(board->isSolved()) << "four quarter turns bring it upright again";

    // The local pointer keeps hold of the displaced piece until the second put finishes the swap.
    // Both pieces are upright, so their positions alone make the board unsolved.
    board->put(3, 2, homePiece(4, 2));
    board->put(4, 2, turned);
    EXPECT_FALSE(board->isSolved()) << "two pieces in each other's cells";
    board->put(4, 2, homePiece(4, 2));
    board->put(3, 2, turned);
    EXPECT_TRUE(board->isSolved());

    // The last cell of the grid, so a check that stopped short of the end would miss the hole.
    board->put(7, 5, nullptr);
    EXPECT_FALSE(board->isSolved()) << "an empty cell";
}

TEST_F(LayoutTest, APieceThatCannotTurnLeavesTheBoardSolved)
{
    layAllHome(false);
    board->pieceAt(0, 0)->rotate();
    EXPECT_EQ(board->pieceAt(0, 0)->rotation(), 0);
    EXPECT_TRUE(board->isSolved());
}

TEST_F(LayoutTest, ClicksFindTheCellUnderThePointerFromCornerToCorner)
{
    struct Case {
        int x;
        int y;
        const char* cell;
    };
    // Squares are 50 pixels wide, so the cell is the offset divided by 50: 49 gives 0, 50 gives 1,
    // and (215, 160) gives column 4, row 3.
    const Case cases[] = {
        {kX, kY, "0,0"},
        {kX + 49, kY + 49, "0,0"},
        {kX + 50, kY + 49, "1,0"},
        {kX + 49, kY + 50, "0,1"},
        {kX + 215, kY + 160, "4,3"},
        {kX + 399, kY, "7,0"},
        {kX, kY + 299, "0,5"},
        {kX + 399, kY + 299, "7,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        board->clicks.clear();
        pushClick(c.x, c.y);
        game->update();
        ASSERT_EQ(board->clicks.size(), 1u);
        EXPECT_EQ(board->clicks[0], c.cell);
    }
    board->clicks.clear();
    pushClick(kX + 400, kY + 100);
    pushClick(kX - 1, kY + 100);
    game->update();
    EXPECT_TRUE(board->clicks.empty()) << "clicks beside the board do not reach it";
}

TEST_F(LayoutTest, AMoveIsCountedAndShownOnThePlayScreen)
{
    board->countMove();
    EXPECT_EQ(board->moves(), 1) << "counted without a play screen too";

    testing_support::PlayScreenParts playScreen(kMovesOnly, testing_support::Choices(), picture.get(),
                                                 uiContext());
    board->setListener(playScreen.screen.get());
    board->countMove();
    // The label shows the total, including the move counted before the listener was attached.
    EXPECT_EQ(playScreen.screen->controlsByName.at(GameDialog::kMovesName)->getText(), "2");
    board->countMove();
    EXPECT_EQ(board->moves(), 3);
    EXPECT_EQ(playScreen.screen->controlsByName.at(GameDialog::kMovesName)->getText(), "3");
    board->restoreCounters(7, 3);
    EXPECT_EQ(playScreen.screen->controlsByName.at(GameDialog::kMovesName)->getText(), "7")
        << "a resumed count is shown too";
    // The play screen dies at the end of this test, before TearDown destroys the board, so the
    // board must not keep a pointer to it.
    board->setListener(nullptr);
}

TEST_F(LayoutTest, PiecesAreDrawnInTheirCellsWithTheGridOverThemWhenItIsOn)
{
    layAllHome(true);
    Piece* turned = board->pieceAt(2, 1);
    turned->rotate();
    board->setShowGrid(false);
    Pixels shown = frame();
    // Counting mismatches gives one failure instead of up to 120,000.
    int stray = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (x / 50 != 2 || y / 50 != 1)
                stray += shown.at(kX + x, kY + y) != pictureColour(x, y);
    EXPECT_EQ(stray, 0) << "without the grid the board shows the picture as it is";
    const int turnedX = kX + 100;
    const int turnedY = kY + 50;
    // A clockwise quarter turn takes a piece's pixel (x, y) to (49 - y, x), so (3, 10) lands at
    // (39, 3).
    EXPECT_EQ(shown.at(turnedX + 49 - 10, turnedY + 3), pictureColour(100 + 3, 50 + 10))
        << "a piece turned a quarter clockwise";
    EXPECT_EQ(shown.at(kX + 400, kY + 20), 0u);
    EXPECT_EQ(shown.at(kX + 20, kY + 300), 0u);

    board->setShowGrid(true);
    board->setDirty(true);
    shown = frame();
    // Mid-edge pixels: a later piece covers the lines an earlier cell drew
    // on it, so over pieces every line is drawn once.
    struct Line {
        int x;
        int y;
    };
    const Line lines[] = {{25, 0}, {0, 25}, {75, 50}, {50, 75}, {375, 250}, {350, 275}};
    for (const Line& line : lines) {
        SCOPED_TRACE(std::to_string(line.x) + "," + std::to_string(line.y));
        EXPECT_TRUE(nearColour(shown.at(kX + line.x, kY + line.y),
                               blend(pictureColour(line.x, line.y), kGrey, kHalf), 2));
    }
    EXPECT_EQ(shown.at(kX + 26, kY + 1), pictureColour(26, 1)) << "inside a cell, no line";
    // This line lies one pixel past the pieces, over black, so the grey comes out at about 50 a
    // channel.
    EXPECT_TRUE(nearColour(shown.at(kX + 400, kY + 25), blend(0, kGrey, kHalf), 2))
        << "the last column's right line";
    EXPECT_TRUE(nearColour(shown.at(kX + 25, kY + 300), blend(0, kGrey, kHalf), 2))
        << "the last row's bottom line";
}

TEST_F(LayoutTest, TheGuideShowsAQuarterOfThePictureUnderTheGridWhenItIsOn)
{
    board->setPicture(picture.get());
    board->setShowGrid(false);
    Pixels shown = frame();
    EXPECT_EQ(shown.at(kX + 25, kY + 25), 0u) << "no guide while the option is off";

    board->setShowGuide(true);
    board->setDirty(true);
    shown = frame();
    int stray = 0;
    // A step of 7 does not divide 50, so the samples fall at varying places within the squares.
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 400; x += 7)
            stray += !nearColour(shown.at(kX + x, kY + y),
                                 blend(pictureColour(x, y), kWhite, kVeil), 2);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(shown.at(kX + 400, kY + 150), 0u) << "the veil stays on the board";
    EXPECT_EQ(shown.at(kX + 200, kY + 300), 0u);
    EXPECT_EQ(shown.at(kX - 1, kY - 1), 0u);

    // An inner line is drawn by both cells beside it, the border by one, so
    // over the pale guide the inner lines come out darker.
    board->setShowGrid(true);
    board->setDirty(true);
    shown = frame();
    const std::uint32_t veiledBorder = blend(pictureColour(0, 125), kWhite, kVeil);
    const std::uint32_t veiledInner = blend(pictureColour(50, 125), kWhite, kVeil);
    const std::uint32_t border = shown.at(kX, kY + 125);
    const std::uint32_t inner = shown.at(kX + 50, kY + 125);
    EXPECT_TRUE(nearColour(border, blend(veiledBorder, kGrey, kHalf), 3));
    EXPECT_TRUE(nearColour(inner, blend(blend(veiledInner, kGrey, kHalf), kGrey, kHalf), 3));
    // Holds whatever the picture's colours are: veiled green lies between 191 and 255, so one line
    // leaves at least about 146 and two leave at most about 139.
    EXPECT_LT(inner & 0xff00, border & 0xff00) << "the inner line is the darker";
}

TEST_F(LayoutTest, AHintHighlightCoversItsSquareForThirtyTicksWithOrWithoutTheGrid)
{
    layAllHome(false);
    board->setShowGrid(false);
    frame();
    board->highlight(Rect{150, 100, 50, 50});
    board->setDirty(true);
    // Noted before the frame because that frame may itself tick; the wait below subtracts such
    // ticks, so if one ran, 28 remain of the 29.
    const int started = ThinkScheduler::instance().tickCount();
    Pixels shown = frame();
    EXPECT_EQ(board->hintRect().x, 150);
    EXPECT_EQ(board->hintRect().w, 50);
    int stray = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 150; x < 200; ++x)
            stray += !nearColour(shown.at(kX + x, kY + y), blend(pictureColour(x, y), kRed, kHalf), 2);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(shown.at(kX + 200, kY + 120), pictureColour(200, 120)) << "the cell to the right";
    EXPECT_EQ(shown.at(kX + 170, kY + 150), pictureColour(170, 150)) << "the cell below";
    EXPECT_EQ(shown.at(kX + 149, kY + 120), pictureColour(149, 120));

    runTicks(29 - (ThinkScheduler::instance().tickCount() - started));
    EXPECT_EQ(board->hintRect().w, 50) << "still shown after 29 ticks";
    // A highlight that is merely waiting asks for no redraw.
    EXPECT_FALSE(board->isDirty());
    runTicks(1);
    EXPECT_EQ(board->hintRect().w, 0);
    EXPECT_EQ(board->hintRect().h, 0);
    // The thirtieth tick empties the rectangle and marks the board dirty; the next frame then
    // paints the bare picture back.
    EXPECT_TRUE(board->isDirty());
    shown = frame();
    EXPECT_EQ(shown.at(kX + 170, kY + 120), pictureColour(170, 120)) << "the highlight is gone";
}

TEST(HintsText, HalvesShowAsAFractionAfterTheWholeHints)
{
    // An odd count leaves a half over: 5 is 2 whole and 1/2. A lone half has no leading 0, while
    // no hints at all still show as 0.
    const struct Case {
        int halves;
        const char* shown;
    } cases[] = {{0, "0"}, {1, "1/2"}, {2, "1"}, {5, "2 1/2"}, {20, "10"}, {21, "10 1/2"}};
    for (const Case& c : cases)
        EXPECT_EQ(Layout::hintsText(c.halves), c.shown) << c.halves;
}

} // namespace
