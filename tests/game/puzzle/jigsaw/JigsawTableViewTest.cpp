/*
 * Drives the jigsaw table's widget with simulated mouse and keyboard input and checks the board's
 * state together with the pixels drawn. Each test first lays the pieces apart, so that their
 * positions are known, and converts between table and screen through the view itself. Input is
 * pushed first and takes effect in game->update(). Since a frame draws before it handles input,
 * checks of the picture after an input need one more update.
 */
#include "game/puzzle/jigsaw/JigsawTableView.h"

#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/ZK_Game.h"
#include "PuzzleFixture.h"
#include "UI/UISystem.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/puzzle/jigsaw/JigsawCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using testing_support::nearColour;
using testing_support::PuzzleFixture;

namespace {

/// The 24 pieces of the 400 x 300 test picture (cells of 66.7 x 75) on
/// their roomy table, seen by a widget over the whole window.
class JigsawTableViewTest : public PuzzleFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the picture is loaded through its display. After that each
        // object is built from the ones before it: board from cut, view from board and picture.
        PuzzleFixture::SetUp();
        picture = std::make_unique<Picture>(*display, kPng);
        cut = std::make_unique<JigsawCut>(Picture::kWidth, Picture::kHeight, 6, 4, 7u);
        board = std::make_unique<JigsawBoard>(*cut, JigsawBoard::roomyTable(*cut), true);
        board->deal(3u);
        view = std::make_unique<JigsawTableView>(uiContext(), *board, *picture);
        view->setRect(Rect{0, 0, 640, 480});
        view->show();
        game->update();
    }

    void TearDown() override
    {
        // Undoes SetUp backwards, so nothing outlives what it was built from; the view goes first
        // and the base fixture with its display last.
        view->hide();
        view.reset();
        board.reset();
        cut.reset();
        picture.reset();
        PuzzleFixture::TearDown();
    }

    /// Every piece alone, upright, in a row-by-row grid of slots on the
    /// table, from the bottom of the pile up in the order given.
    void layApart(const std::vector<int>& stacking)
    {
        std::vector<JigsawBoard::Place> places;
        // Eight slots to a row: piece 9 has column 1 and row 1 and lands at (120, 130). The 0 is
        // an upright turn, and the piece's own number as its group keeps it alone.
        for (int piece = 0; piece < cut->pieceCount(); ++piece)
            places.push_back({10 + piece % 8 * 110, 10 + piece / 8 * 120, 0, piece});
        ASSERT_TRUE(board->restore(places, stacking, 0, 0));
        // The board was changed directly and not through the view, so the view is told to redraw
        // before the next frame.
        view->setDirty(true);
        game->update();
    }

    static std::vector<int> inOrder(int count)
    {
        std::vector<int> order;
        for (int piece = 0; piece < count; ++piece)
            order.push_back(piece);
        return order;
    }

    /// The table point of the middle of piece's cell as it lies (upright).
    void cellMiddle(int piece, double& x, double& y) const
    {
        // The corner and the box are in picture coordinates, while a place is where the box's
        // top-left corner lies on the table. If a cell's middle is at 166.7 and its box starts at
        // 120, a piece placed at x 10 has its middle at 10 + 166.7 - 120 = 56.7.
        const CutPoint corner = cut->cellCorner(piece);
        const PixelBox box = cut->mask(piece).box;
        x = board->place(piece).x + corner.x + cut->cellWidth() / 2 - box.x;
        y = board->place(piece).y + corner.y + cut->cellHeight() / 2 - box.y;
    }

    void middleOnScreen(int piece, int& x, int& y) const
    {
        double tx = 0, ty = 0;
        cellMiddle(piece, tx, ty);
        view->screenPoint(tx, ty, x, y);
    }

    /// A left-button drag in steps, the way a hand moves.
    void dragBy(int fromX, int fromY, int toX, int toY)
    {
        // The pointer arrives and presses in a frame of its own, so the piece or the table is held
        // before the motion starts.
        pushMotion(fromX, fromY);
        pushButton(true, fromX, fromY);
        game->update();
        const int steps = 5;
        // Multiplying before dividing keeps the whole-number steps right and ends exactly on the
        // target: from 100 to 140 they are 108, 116, 124, 132 and 140.
        for (int n = 1; n <= steps; ++n)
            pushMotion(fromX + (toX - fromX) * n / steps, fromY + (toY - fromY) * n / steps, 0, 0,
                       SDL_BUTTON(1));
        game->update();
        pushButton(false, toX, toY);
        game->update();
        // A frame draws first, then takes the input: one more shows it.
        game->update();
    }

    std::unique_ptr<Picture> picture;
    std::unique_ptr<JigsawCut> cut;
    std::unique_ptr<JigsawBoard> board;
    std::unique_ptr<JigsawTableView> view;
};

TEST_F(JigsawTableViewTest, PiecesAreMadeOnceAtThePicturesDensityOnTheTable)
{
    layApart(inOrder(cut->pieceCount()));
    for (int piece : {0, 9, 23}) {
        const int texture = view->pieceTexture(piece, 0);
        ASSERT_NE(texture, 0) << piece;
        // Texture size and density balance each other: at a view scale of 0.5, a box 90 wide gets
        // a texture about 45 wide with a density of 2. The width may be one pixel off through
        // rounding.
        EXPECT_NEAR(display->textureDensity(texture), 1.0 / view->viewScale(), 1e-9);
        const TextureSize size = display->textureSize(texture);
        EXPECT_NEAR(size.width, cut->mask(piece).box.width * view->viewScale(), 1.0);
        // Drawing again takes the same texture.
        view->setDirty(true);
        game->update();
        EXPECT_EQ(view->pieceTexture(piece, 0), texture);
    }
    // The second argument is the turn; 0 as a result means that no such texture has been made.
    EXPECT_EQ(view->pieceTexture(0, 1), 0) << "no turned texture before a turn";
}

TEST_F(JigsawTableViewTest, APieceShowsThePicturesPixelsInItsMiddleAndTheTableAroundIt)
{
    layApart(inOrder(cut->pieceCount()));
    const int piece = 8;
    int x = 0, y = 0;
    middleOnScreen(piece, x, y);
    const CutPoint corner = cut->cellCorner(piece);
    // Piece 8 is in row 1, column 2 of the cut, so its middle is at (166.7, 112.5) and the
    // picture's pixel (166, 112) is expected. The tolerance allows for scaling.
    const std::uint32_t expected = pictureColour(static_cast<int>(corner.x + cut->cellWidth() / 2),
                                                 static_cast<int>(corner.y + cut->cellHeight() / 2));
    EXPECT_TRUE(nearColour(frameAt(x, y), expected, 12)) << std::hex << frameAt(x, y) << " " << expected;
    // Between the slots lies the bare table.
    const PixelBox box = board->boxOnTable(piece);
    int gapX = 0, gapY = 0;
    // Piece 8 starts the second row of slots at x 10, so four to the left of its box is free
    // table. The pixel at (2, 2) serves as the sample of the bare table.
    view->screenPoint(box.x - 4, box.y + box.height / 2.0, gapX, gapY);
    EXPECT_EQ(frameAt(gapX, gapY), frameAt(2, 2));
}

TEST_F(JigsawTableViewTest, APieceDraggedBesideItsNeighbourJoinsItAndTheyMoveAsOne)
{
    layApart(inOrder(cut->pieceCount()));
    // Neighbours in the cut, but far apart here: 7 ends the first row of slots at (780, 10) and 8
    // begins the second at (10, 130).
    const int left = 7;
    const int right = 8;
    // Where right belongs beside left, a few pixels off.
    const PixelBox homeLeft = board->homeBox(left);
    const PixelBox homeRight = board->homeBox(right);
    // The difference of the home boxes is the exact offset between the two. The 4 and -3 miss it
    // on purpose, so that the release has to close the gap.
    const double wantX = board->place(left).x + (homeRight.x - homeLeft.x) + 4;
    const double wantY = board->place(left).y + (homeRight.y - homeLeft.y) - 3;
    int fromX = 0, fromY = 0;
    middleOnScreen(right, fromX, fromY);
    int atX = 0, atY = 0, wantScreenX = 0, wantScreenY = 0;
    view->screenPoint(board->place(right).x, board->place(right).y, atX, atY);
    view->screenPoint(wantX, wantY, wantScreenX, wantScreenY);
    // The piece is held by its middle while the target is given for its corner, so the corner's
    // way across the screen is added to the point of the grip.
    dragBy(fromX, fromY, fromX + wantScreenX - atX, fromY + wantScreenY - atY);

    ASSERT_EQ(board->groupOf(left), (std::vector<int>{left, right}));
    // Exact equality shows that the deliberate miss is gone after joining.
    EXPECT_EQ(board->place(right).x - board->place(left).x, homeRight.x - homeLeft.x);
    EXPECT_EQ(board->moves(), 1);

    // Dragging the left one takes the right one along, on the screen too.
    int leftX = 0, leftY = 0;
    middleOnScreen(left, leftX, leftY);
    int rightX = 0, rightY = 0;
    middleOnScreen(right, rightX, rightY);
    const std::uint32_t rightColour = frameAt(rightX, rightY);
    const int beforeX = board->place(right).x;
    dragBy(leftX, leftY, leftX - 90, leftY + 130);
    EXPECT_LT(board->place(right).x, beforeX);
    int movedX = 0, movedY = 0;
    middleOnScreen(right, movedX, movedY);
    EXPECT_NE(movedY, rightY);
    EXPECT_TRUE(nearColour(frameAt(movedX, movedY), rightColour, 6));
    EXPECT_EQ(frameAt(rightX, rightY), frameAt(2, 2)) << "the old place shows the table again";
}

TEST_F(JigsawTableViewTest, APressInTheTransparentCornerOfABoxTakesThePieceBelow)
{
    // Piece 7 has tabs or blanks on all four sides; its box's top-left
    // corner lies outside its outline.
    const int above = 7;
    const int below = 0;
    const PieceMask& mask = cut->mask(above);
    ASSERT_FALSE(mask.contains(mask.box.x, mask.box.y));
    std::vector<int> stacking = inOrder(cut->pieceCount());
    // The list is still in order, so the index above is also the piece's number. Adding it again
    // at the end puts it on top of the pile.
    stacking.erase(stacking.begin() + above);
    stacking.push_back(above);
    layApart(stacking);
    // Lay piece 0's middle under piece 7's empty corner.
    std::vector<JigsawBoard::Place> places = board->places();
    double midX = 0, midY = 0;
    cellMiddle(below, midX, midY);
    // The cast cuts towards zero and the 1 pushes on, so the middle ends less than two pixels
    // inside the corner. A distance of 736.7 becomes 737 and overshoots by 0.3.
    places[below].x += static_cast<int>(board->place(above).x - midX) + 1;
    places[below].y += static_cast<int>(board->place(above).y - midY) + 1;
    ASSERT_TRUE(board->restore(places, stacking, 0, 0));
    view->setDirty(true);
    game->update();

    int x = 0, y = 0;
    view->screenPoint(board->place(above).x + 1.5, board->place(above).y + 1.5, x, y);
    double tx = 0, ty = 0;
    // Screen points are whole pixels, so the point really pressed is converted back and tested.
    // Subtracting the place and adding the box's corner gives the picture coordinates that the
    // mask expects.
    view->tablePoint(x, y, tx, ty);
    ASSERT_FALSE(mask.contains(static_cast<int>(tx) - board->place(above).x + mask.box.x,
                               static_cast<int>(ty) - board->place(above).y + mask.box.y));
    const JigsawBoard::Place aboveBefore = board->place(above);
    const JigsawBoard::Place belowBefore = board->place(below);
    dragBy(x, y, x + 40, y + 40);
    EXPECT_EQ(board->place(above), aboveBefore);
    EXPECT_GT(board->place(below).x, belowBefore.x);
    EXPECT_EQ(board->stacking().back(), below) << "the dragged piece lies on top";
}

TEST_F(JigsawTableViewTest, TheWheelZoomsAboutThePointerUpToFourTimes)
{
    layApart(inOrder(cut->pieceCount()));
    const int pointerX = 300;
    const int pointerY = 170;
    double beforeX = 0, beforeY = 0;
    view->tablePoint(pointerX, pointerY, beforeX, beforeY);
    const std::uint32_t under = frameAt(pointerX, pointerY);
    // Buttons 4 and 5 are the wheel: 4 zooms in by one step, 5 zooms out.
    pushButton(true, pointerX, pointerY, 4);
    pushButton(false, pointerX, pointerY, 4);
    // The first update takes the wheel input, the second draws at the new zoom for the colour
    // check below.
    game->update();
    game->update();
    EXPECT_DOUBLE_EQ(view->zoom(), JigsawTableView::kZoomStep);
    double afterX = 0, afterY = 0;
    view->tablePoint(pointerX, pointerY, afterX, afterY);
    // The table point under the pointer must stay there while everything around it grows.
    EXPECT_NEAR(afterX, beforeX, 1e-6);
    EXPECT_NEAR(afterY, beforeY, 1e-6);
    EXPECT_TRUE(nearColour(frameAt(pointerX, pointerY), under, 12));

    // More notches than the range needs in either direction, so the zoom has to stop exactly at
    // kMostZoom and then at 1.0.
    for (int notch = 0; notch < 12; ++notch) {
        pushButton(true, pointerX, pointerY, 4);
        pushButton(false, pointerX, pointerY, 4);
    }
    game->update();
    EXPECT_DOUBLE_EQ(view->zoom(), JigsawTableView::kMostZoom);
    for (int notch = 0; notch < 20; ++notch) {
        pushButton(true, pointerX, pointerY, 5);
        pushButton(false, pointerX, pointerY, 5);
    }
    game->update();
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
}

TEST_F(JigsawTableViewTest, DraggingTheEmptyTablePansTheZoomedView)
{
    layApart(inOrder(cut->pieceCount()));
    view->zoomAbout(2.0, 320, 240);
    game->update();
    // A point of bare table below the frame.
    const JigsawBoard::Table& table = board->table();
    int x = 0, y = 0;
    view->screenPoint(table.frameX + 5, table.frameY + cut->height() + 3, x, y);
    double beforeX = 0, beforeY = 0;
    view->tablePoint(x, y, beforeX, beforeY);
    // Makes sure the press meets no piece, since otherwise the drag would move that piece instead
    // of the view.
    ASSERT_EQ(board->pieceAt(static_cast<int>(beforeX), static_cast<int>(beforeY)), -1);
    const std::vector<JigsawBoard::Place> places = board->places();
    dragBy(x, y, x + 30, y - 20);
    EXPECT_EQ(board->places(), places) << "no piece moved";
    double afterX = 0, afterY = 0;
    // The table follows the hand: the point first pressed must now be under the place where the
    // button was released.
    view->tablePoint(x + 30, y - 20, afterX, afterY);
    EXPECT_NEAR(afterX, beforeX, 1e-6);
    EXPECT_NEAR(afterY, beforeY, 1e-6);
}

TEST_F(JigsawTableViewTest, TheKeyboardWalksStepsAndDropsWithAVisibleFrame)
{
    layApart(inOrder(cut->pieceCount()));
    pushKey(true, SDLK_TAB);
    game->update();
    ASSERT_EQ(board->selectedPiece(), 0);
    // Two steps forward and one back with Shift lead from piece 0 over 1 and 2 back to 1.
    pushKey(true, SDLK_TAB);
    pushKey(true, SDLK_TAB);
    pushKey(true, SDLK_TAB, KMOD_LSHIFT);
    game->update();
    game->update();
    ASSERT_EQ(board->selectedPiece(), 1);
    // Finds a point two screen pixels outside the box's top-left corner, where the frame is drawn.
    // Its x and y alone are used; the checks look 6 pixels further down, on the left side.
    const Rect frame = [&] {
        const PixelBox box = board->boxOnTable(1);
        int x = 0, y = 0;
        view->screenPoint(box.x, box.y, x, y);
        return Rect{x - 2, y - 2, 0, 0};
    }();
    EXPECT_EQ(frameAt(frame.x, frame.y + 6), 0xffdc3cu) << "the chosen piece is framed";
    pushMotion(2, 2);
    game->update();
    game->update();
    EXPECT_NE(frameAt(frame.x, frame.y + 6), 0xffdc3cu) << "the frame goes when the pointer moves";
    EXPECT_EQ(board->selectedPiece(), 1) << "the choice stays";

    const int startX = board->place(1).x;
    const int startY = board->place(1).y;
    pushKey(true, SDLK_RIGHT);
    pushKey(true, SDLK_RIGHT);
    pushKey(true, SDLK_DOWN);
    game->update();
    // An arrow key moves the piece by a quarter piece, so two presses to the right add up to two
    // quarters. The steps do not count as moves; the drop with Return makes one of them all.
    EXPECT_EQ(board->place(1).x, startX + 2 * board->quarterPiece());
    EXPECT_EQ(board->place(1).y, startY + board->quarterPiece());
    EXPECT_EQ(board->moves(), 0);
    pushKey(true, SDLK_RETURN);
    game->update();
    EXPECT_EQ(board->moves(), 1);
    pushKey(true, SDLK_r);
    // The second update draws the turned piece, and the texture for turn 1 is expected to exist
    // after it.
    game->update();
    game->update();
    EXPECT_EQ(board->place(1).turn, 1);
    EXPECT_NE(view->pieceTexture(1, 1), 0);
}

TEST_F(JigsawTableViewTest, AHintBlinksTheHomeOfTheLastTouchedPieceThenFliesItThere)
{
    layApart(inOrder(cut->pieceCount()));
    int x = 0, y = 0;
    middleOnScreen(9, x, y);
    // A short drag makes piece 9 the last one touched, which is the piece the hint is about.
    dragBy(x, y, x + 10, y + 10);
    ASSERT_EQ(view->hint(now).kind, JigsawBoard::Hint::ShowHome);
    const PixelBox home = board->homeBox(9);
    int homeX = 0, homeY = 0;
    view->screenPoint(home.x, home.y, homeX, homeY);
    // Samples the top line of the home frame, three pixels in from its corner, where white means
    // lit.
    const int atX = homeX + 3;
    const auto frameShown = [&] { return frameAt(atX, homeY) == 0xffffffu; };
    std::string seen;
    // Each pass draws, notes whether the frame is lit, and then lets one blink phase go by. Two
    // passes more than kBlinkHalves show that the light stays on once the blinking is over.
    for (int half = 0; half <= JigsawTableView::kBlinkHalves + 1; ++half) {
        game->update();
        seen += frameShown() ? '#' : '.';
        for (int tick = 0; tick < JigsawTableView::kBlinkTicks; ++tick)
            ThinkScheduler::instance().tick();
    }
    EXPECT_EQ(seen, "#.#.#.##") << "three blinks, then lit until the next move";
    EXPECT_EQ(board->hintHalves(), 1);
    // The second hint finishes what the first began: the piece goes home, the light goes out and
    // the count rises from one half to two.
    ASSERT_EQ(view->hint(now + 100).kind, JigsawBoard::Hint::FlewHome);
    game->update();
    EXPECT_TRUE(board->isFixed(9));
    EXPECT_FALSE(view->homeLit());
    EXPECT_EQ(board->hintHalves(), 2);
}

TEST_F(JigsawTableViewTest, ARightClickTurnsThePieceUnderThePointer)
{
    layApart(inOrder(cut->pieceCount()));
    int x = 0, y = 0;
    middleOnScreen(5, x, y);
    pushButton(true, x, y, SDL_BUTTON_RIGHT);
    pushButton(false, x, y, SDL_BUTTON_RIGHT);
    game->update();
    game->update();
    EXPECT_EQ(board->place(5).turn, 1);
    // A turned piece shows its picture turned: its texture is the upright
    // one a quarter turn clockwise.
    const int upright = view->pieceTexture(5, 0);
    const int turned = view->pieceTexture(5, 1);
    ASSERT_NE(turned, 0);
    const testing_support::Pixels a = testing_support::texturePixels(upright);
    const testing_support::Pixels b = testing_support::texturePixels(turned);
    // A quarter turn swaps width and height.
    ASSERT_EQ(a.w, b.h);
    ASSERT_EQ(a.h, b.w);
    // Turning clockwise takes pixel (x, y) to (height - 1 - y, x). In a texture 40 wide and 50
    // high, (13, 25) goes to (24, 13).
    EXPECT_EQ(b.at(a.h - 1 - a.h / 2, a.w / 3), a.at(a.w / 3, a.h / 2));
}

} // namespace
