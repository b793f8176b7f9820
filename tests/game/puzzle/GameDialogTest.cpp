/*
 * Plays whole games on the play screen through queued SDL events and judges them by labels, board
 * state and pixels of the drawn frames. A test first makes its choices on the preview, then
 * start() builds the screen from them, and frame() or runTicks() moves time on. Two clocks are
 * faked separately: the millisecond counter that drives frames and ticks, and the calendar seconds
 * behind the playing time, so a test must advance whichever one it is about. Later tests keep a
 * game, destroy the screen and resume on a new one.
 */
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/LayoutPuzzle.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/RefusalMark.h"
#include "game/records/SavedGame.h"
#include "game/records/SavedGameStore.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"

#include "Core/Audio/SoundEffect.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/DrawListener.h"
#include "Core/MaintLog.h"
#include "Core/Loop/ThinkScheduler.h"
#include "GameDataFixture.h"
#include "PuzzleFixture.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"
#include "game/library/ChooseModeDlg.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

// The resource name of the image that SetUp writes to images/Game.png.
const char* const kPictureName = "images\\Game.png";
// Screen position of the board's top left corner. Cells are 50 pixels wide and high, so the centre
// of cell (3, 2) is at 12 + 150 + 25 = 187 and 56 + 100 + 25 = 181.
const int kBoardX = 12;
const int kBoardY = 56;

// Seconds that move only when a test adds to them. The value is not put back between tests, so
// they work with differences and never with the number itself.
std::int64_t calendar = 1000000;

// The colour the test image has at a point, which lets a test tell which part of the picture is on
// the screen. It must stay the same formula as the one in SetUp. At (200, 150) it gives red 125,
// green 125 and blue 100; for a 400 x 300 picture no channel leaves its byte.
std::uint32_t pictureColour(int x, int y)
{
    return std::uint32_t(x * 5 / 8) << 16 | std::uint32_t(y * 5 / 6) << 8 | std::uint32_t(100 + x % 50 + (y % 50) / 2);
}
std::int64_t fakeCalendar()
{
    return calendar;
}

/// The play screen and the preview of the game's own definitions, over a
/// real 400 x 300 picture whose every pixel has its own colour.
class GameDialogTest : public GameDataFixture {
protected:
    // The image file must exist before the picture is made, and the picture before the preview,
    // which takes a pointer to it. The preview is built but not shown: choose() sets its controls
    // directly, and the play screen reads them.
    void SetUp() override
    {
        GameDataFixture::SetUp();
        zel::setCalendarSource(&fakeCalendar);
        // The buckets in the play screen's definition are built through this helper, so it has to
        // be registered before start().
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        SDL_Surface* image = makeRgbSurface(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                putPixel(image, x, y, rgba(x * 5 / 8, y * 5 / 6, 100 + x % 50 + (y % 50) / 2));
        std::filesystem::create_directories("images");
        writeFile("images/Game.png", encodePng(image, false));
        SDL_FreeSurface(image);
        picture = std::make_unique<Picture>(*display, kPictureName);
        preview = std::make_unique<ChooseModeDlg>(dialogs.get(), "dlg_Preview", picture.get(), uiContext());
    }

    void TearDown() override
    {
        // Taken down in the reverse of the building order: the screen holds pointers to the
        // preview and the picture, and the preview one to the picture.
        screen.reset();
        preview.reset();
        picture.reset();
        // The registry holds a pointer to a member of this fixture, which is about to be
        // destroyed.
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        zel::setCalendarSource(nullptr);
        GameDataFixture::TearDown();
    }

    /// Checks the preview's button of that id, as the player's click does.
    void choose(int id)
    {
        UIThing* found = preview->findChildById(id);
        if (auto* radio = dynamic_cast<RadioButton*>(found))
            RadioButtonGroup::get(id < 300 ? ChooseModeDlg::kModeGroupName : ChooseModeDlg::kDifficultyGroupName)
                ->select(radio);
        else if (auto* toggle = dynamic_cast<ToggleButton*>(found))
            toggle->setChecked(!toggle->checked);
    }

    /// Builds the play screen as the screen flow does and shows it.
    void start()
    {
        screen = std::make_unique<GameDialog>(dialogs.get(), "dlg_PlayScreen", preview.get(), uiContext());
        screen->setPicture(picture.get());
        screen->show();
        // One frame, so that the screen has been through an update before the test sends anything.
        game->update();
    }

    template <class T>
    T* named(const std::string& name)
    {
        // Null when the control is of another type than asked for, so tests that depend on it
        // assert the pointer first.
        return dynamic_cast<T*>(control(*screen, name));
    }
    std::string text(const std::string& labelName) { return named<Label>(labelName)->getText(); }

    /// A digest of the pixels of the last frame under the control.
    std::uint64_t frameDigest(const std::string& controlName)
    {
        // Each pixel is mixed in by an exclusive or and a multiplication, which makes the order of
        // the pixels matter as well as their values. The number is good only for telling equal
        // pictures from different ones.
        const Rect at = control(*screen, controlName)->getAbsoluteRect();
        const Pixels shown = readPixels(display->lastFrame);
        std::uint64_t digest = 1469598103934665603ull;
        for (int y = 0; y < at.h; ++y)
            for (int x = 0; x < at.w; ++x)
                digest = (digest ^ shown.at(at.x + x, at.y + y)) * 1099511628211ull;
        return digest;
    }

    /// One frame with the clock 34 ms on, about one think tick.
    void frame()
    {
        // Time is advanced before the update, so that the frame already sees it.
        now += 34;
        game->update();
    }
    void runTicks(int ticks)
    {
        // Counts the scheduler's ticks and not frames, since the two need not match one to one.
        // runTicks(12) ends when the counter is 12 further on, or after 120 frames, so a scheduler
        // that stands still cannot hang the test.
        const int until = ThinkScheduler::instance().tickCount() + ticks;
        for (int frames = 0; frames < 10 * ticks && ThinkScheduler::instance().tickCount() < until; ++frames)
            frame();
    }
    // Press and release are both queued before the one frame that handles them, so there is no
    // motion and no frame in between.
    void click(int x, int y, int button = SDL_BUTTON_LEFT)
    {
        pushButton(true, x, y, button);
        pushButton(false, x, y, button);
        frame();
    }
    void clickControl(const std::string& name)
    {
        const Rect at = control(*screen, name)->getAbsoluteRect();
        click(at.x + at.w / 2, at.y + at.h / 2);
    }

    /// Asks for hints, a second apart, until the board is solved.
    void finishByHints()
    {
        // The bound is about twice the 48 pieces of a place game, so a hint that stops helping
        // ends in a failure and not in an endless loop. Waiting out the highlight keeps the next
        // request from being queued behind it.
        for (int hints = 0; hints < 100 && !screen->board()->isSolved(); ++hints) {
            clickControl(GameDialog::kHintName);
            runTicks(Layout::kHighlightTicks + 1);
        }
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(screen->board()->isSolved());
    }

    /// A digest of the board's pixels on the display.
    std::uint64_t boardDigest()
    {
        // Reads the display's surface, whereas frameDigest() and the tests' frameAt() look at the
        // last frame, so digests of the two kinds are not to be compared with each other.
        const Pixels shown = readPixels(display->surface());
        std::uint64_t digest = 1469598103934665603ull;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                digest = (digest ^ shown.at(kBoardX + x, kBoardY + y)) * 1099511628211ull;
        return digest;
    }

    /// Polls and runs frames as the screen flow does until the screen is
    /// finished; checks the blinking, the clock standing still and the grid
    /// going off, and gives the ticks the sequence took.
    int playFinish()
    {
        const int start = ThinkScheduler::instance().tickCount();
        std::vector<std::uint64_t> runs;
        std::string frozen;
        int frames = 0;
        // The frame limit ends the loop if the sequence gets stuck, and the state check after it
        // then fails.
        while (!screen->isFinished() && frames++ < 400) {
            frame();
            if (screen->state() != GameDialog::kFinishing)
                continue;
            // The first step ran after this frame was drawn.
            if (frozen.empty()) {
                frozen = text(GameDialog::kTimeName);
                continue;
            }
            // A second is added on each frame, so a clock that still ran would show it in the
            // label at its next refresh.
            calendar += 1;
            EXPECT_EQ(text(GameDialog::kTimeName), frozen) << "the clock stands still";
            EXPECT_FALSE(screen->board()->showGrid());
            const std::uint64_t digest = boardDigest();
            // Only a change of picture starts a new entry, so however many frames a step lasts it
            // counts once.
            if (runs.empty() || runs.back() != digest)
                runs.push_back(digest);
        }
        EXPECT_EQ(screen->state(), GameDialog::kFinished);
        // Steps 1, 3, 5 and 7 show the congratulation, 2, 4 and 6 the picture.
        EXPECT_EQ(runs.size(), 7u);
        // Guards the indexing below when the count was wrong. Entries two apart must match: 0, 2,
        // 4 and 6 are one picture, 1, 3 and 5 the other.
        if (runs.size() == 7u) {
            EXPECT_NE(runs[0], runs[1]);
            for (std::size_t i = 2; i < runs.size(); ++i)
                EXPECT_EQ(runs[i], runs[i - 2]) << i;
        }
        return ThinkScheduler::instance().tickCount() - start;
    }

    /// Starts a place game and counts, of 25 points spread over the empty
    /// cell (3, 2), those that show the picture faded under the guide's white
    /// veil, which leaves a quarter of it.
    int countGuidedPoints()
    {
        // White at 191 of 255 leaves 64 of 255 of the picture, the quarter spoken of above.
        const int veil = 191;
        choose(ChooseModeDlg::kPlaceModeId);
        start();
        frame();
        EXPECT_EQ(screen->board()->pieceAt(3, 2), nullptr) << "every piece starts in a bucket";
        const Pixels shown = readPixels(display->lastFrame);
        int guided = 0;
        // Rows 103, 114, 125, 136 and 147 with columns 153 to 197 in the same steps of 11 make 25
        // points, all inside the cell, which spans 150 to 199 and 100 to 149. A difference of 2
        // per channel is allowed for the rounding of the blend.
        for (int y = 103; y < 148; y += 11)
            for (int x = 153; x < 198; x += 11)
                guided += nearColour(shown.at(kBoardX + x, kBoardY + y),
                                     blend(pictureColour(x, y), 0xffffff, veil), 2);
        return guided;
    }

    /// Whether the sound asset is sounding now.
    bool sounding(const std::string& name)
    {
        SoundEffect* effect = assets->getSoundEffect(name).get();
        // A sound without a channel has a negative number, and Mix_Playing(-1) would count all
        // channels, so that case is sorted out first.
        return effect && effect->channel() >= 0 && Mix_Playing(effect->channel());
    }
    /// The place of the board's refusal mark on the last frame: the red of
    /// its frame at the left edge and the middle of its top edge of cell.
    bool refusalShownAt(int column, int row)
    {
        const std::uint32_t kRefusal = RefusalMark::kColour;
        // For cell (0, 0) the two points are (13, 81) and (37, 57), each one pixel inside the
        // edge. Asking for both keeps a single matching pixel of some picture from passing as the
        // mark.
        return frameAt(kBoardX + 50 * column + 1, kBoardY + 50 * row + 25) == kRefusal &&
               frameAt(kBoardX + 50 * column + 25, kBoardY + 50 * row + 1) == kRefusal;
    }

    OnDeckFactoryHelper bucketHelper;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<ChooseModeDlg> preview;
    // Last of the members, so it would be destroyed first even without TearDown.
    std::unique_ptr<GameDialog> screen;
};

TEST_F(GameDialogTest, PlaceGameCarriesTurnsAndDropsAPieceThenFinishesByHintsAndBlinks)
{
    choose(ChooseModeDlg::kRotateId);
    start();
    frame();
    // Kept to show at the end that the box is really drawn differently once the grid has gone off,
    // and not just unchecked inside.
    const std::uint64_t gridBoxOn = frameDigest(GameDialog::kShowGridName);
    EXPECT_TRUE(named<ToggleButton>(GameDialog::kShowGridName)->checked);
    EXPECT_TRUE(screen->background.isSet());
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(timesShown(*screen, (boost::format(GameDialog::kBucketNameFormat) % n).str()), 1);
    EXPECT_EQ(timesShown(*screen, GameDialog::kLayoutCanvasName), 0) << "the board took its place";
    EXPECT_TRUE(screen->showGuide());
    auto* hint = named<Canvas>(GameDialog::kHintCanvasName);
    EXPECT_TRUE(hint->visible);
    EXPECT_EQ(hint->texture, picture->hintTexture());

    // Take the shown piece of the first bucket: it hangs centred at the pointer.
    const int x = 12 + 25;
    const int y = 372 + 25;
    warpPointer(x, y);
    click(x, y);
    Piece* held = screen->heldPiece();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(ui().carriedImage, held->currentTexture());
    // Over the empty board, the piece as the pointer carries it, turned as it is.
    const int px0 = 200;
    const int py0 = 200;
    // The first pass checks the piece as it was taken, the second after one more quarter turn.
    for (int turn = 0; turn < 2; ++turn) {
        // The pointer moves with the frame's events, after its drawing.
        warpPointer(px0, py0);
        frame();
        frame();
        const Pixels shown = readPixels(display->lastFrame);
        // Four corners and one point off both axes: a wrongly turned or mirrored piece cannot
        // match at all five.
        for (auto [px, py] : {std::pair{0, 0}, std::pair{49, 0}, std::pair{0, 49}, std::pair{49, 49}, std::pair{20, 30}}) {
            int ux = px;
            int uy = py;
            // Walks the shown pixel back through the turns to its place in the unturned piece. For
            // one turn, the shown corner (0, 0) comes from (0, 49): the bottom left corner has
            // moved to the top left, a clockwise quarter.
            for (int k = 0; k < held->rotation(); ++k) {
                const int turned = ux;
                ux = uy;
                uy = 49 - turned;
            }
            EXPECT_EQ(shown.at(px0 - 25 + px, py0 - 25 + py),
                      pictureColour(50 * held->homeColumn() + ux, 50 * held->homeRow() + uy))
                << turn << ": " << px << "," << py;
        }
        // A right click anywhere turns the carried piece and nothing else.
        const int rotation = held->rotation();
        click(px0, py0, SDL_BUTTON_RIGHT);
        EXPECT_EQ(held->rotation(), (rotation + 1) % 4);
        EXPECT_EQ(ui().carriedImage, held->currentTexture());
        EXPECT_EQ(screen->heldPiece(), held);
    }

    click(kBoardX + 50 * held->homeColumn() + 25, kBoardY + 50 * held->homeRow() + 25);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(ui().carriedImage, 0);
    // The two right clicks turned the piece in hand and were not counted; the drop was.
    EXPECT_EQ(text(GameDialog::kMovesName), "1");

    finishByHints();
    EXPECT_EQ(text(GameDialog::kHintsName), std::to_string(screen->board()->hints()));
    // All 48 pieces less the one dropped by hand. That one may still lie turned and take a hint of
    // its own, so this is a lower limit.
    EXPECT_GE(screen->board()->hints(), 47);
    // Once solved, the board takes no hint, move or turn.
    const int hints = screen->board()->hints();
    // Remembered before the clicks, so that picking it up, turning it or exchanging it would be
    // noticed.
    Piece* corner = screen->board()->pieceAt(0, 0);
    clickControl(GameDialog::kHintName);
    click(kBoardX + 25, kBoardY + 25, SDL_BUTTON_RIGHT);
    click(kBoardX + 25, kBoardY + 25);
    EXPECT_EQ(screen->board()->hints(), hints);
    EXPECT_EQ(text(GameDialog::kHintsName), std::to_string(hints));
    EXPECT_EQ(corner->rotation(), 0);
    EXPECT_EQ(screen->board()->pieceAt(0, 0), corner);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    const int ticks = playFinish();
    auto* gridBox = named<ToggleButton>(GameDialog::kShowGridName);
    EXPECT_FALSE(gridBox->checked) << "the grid box follows the grid going off";
    // The finished game must refuse this click: the box stays off, and so does the board's grid.
    clickControl(GameDialog::kShowGridName);
    frame();
    EXPECT_FALSE(gridBox->checked);
    EXPECT_FALSE(screen->board()->showGrid());
    EXPECT_NE(frameDigest(GameDialog::kShowGridName), gridBoxOn) << "the box is drawn off";
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(screen->board()->hints(), hints) << "nor during the finish sequence";
    // Seven steps take 70 to 72 ticks, about ten each, with a little room for where the solving
    // hint fell between two ticks.
    EXPECT_GE(ticks, 70);
    EXPECT_LE(ticks, 72);
    EXPECT_EQ(screen->board()->moves(), 1);
    EXPECT_FALSE(screen->quitRequested());
}

TEST_F(GameDialogTest, TheGuideChoiceShowsThePictureFadedUnderTheEmptyPlaceBoard)
{
    EXPECT_EQ(countGuidedPoints(), 25);
    EXPECT_TRUE(screen->showGuide());
}

TEST_F(GameDialogTest, WithoutTheGuideChoiceTheEmptyPlaceBoardShowsNoPicture)
{
    // The guide starts on, so this flips it off; the test before relies on that same default.
    choose(ChooseModeDlg::kGuideId);
    EXPECT_EQ(countGuidedPoints(), 0);
    EXPECT_FALSE(screen->showGuide());
}

TEST_F(GameDialogTest, SwapGameHidesTheBucketsExchangesAndFinishesByHints)
{
    choose(ChooseModeDlg::kSwapModeId);
    // Flips the hint picture off, so its canvas should not be seen.
    choose(ChooseModeDlg::kHintId);
    start();
    EXPECT_FALSE(named<Canvas>(GameDialog::kHintCanvasName)->visible);
    for (int n = 1; n <= 6; ++n)
        for (const char* format : {GameDialog::kBucketNameFormat, GameDialog::kCycleNameFormat,
                                   GameDialog::kCountNameFormat})
            EXPECT_EQ(timesShown(*screen, (boost::format(format) % n).str()), 0) << format << n;
    EXPECT_NE(control(*screen, "cus_PlayScreen_OnDeck1"), nullptr) << "hidden, still owned";

    runTicks(12);
    // The easy cut has blocks of 100 x 100, so these two points are the centres of blocks (0, 0)
    // and (1, 0). The first click selects, the second exchanges, and together they are one move.
    click(kBoardX + 50, kBoardY + 50);
    click(kBoardX + 150, kBoardY + 50);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");

    // The grid toggle switches the board's grid.
    clickControl(GameDialog::kShowGridName);
    EXPECT_FALSE(screen->board()->showGrid());
    clickControl(GameDialog::kShowGridName);
    EXPECT_TRUE(screen->board()->showGrid());

    runTicks(12);
    finishByHints();
    EXPECT_EQ(text(GameDialog::kHintsName), std::to_string(screen->board()->hints()));
    const int ticks = playFinish();
    EXPECT_GE(ticks, 70);
    EXPECT_LE(ticks, 72);
    // A hint during or after the sequence finds nothing to do in swap mode.
    const int hints = screen->board()->hints();
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(screen->board()->hints(), hints);
}

// Follows one running count through every stage of graded hints: 1/2, 1, 1 1/2, 2 and 2 1/2. Each
// stage starts from the clock and the hand the one before left, so the waits between them cannot
// be changed singly.
TEST_F(GameDialogTest, AHintForTheHeldPieceBlinksItsHomeForASecondThenASecondOnePutsItThere)
{
    start();
    const int bucketX = 12 + 25;
    const int bucketY = 372 + 25;
    click(bucketX, bucketY);
    Piece* held = screen->heldPiece();
    ASSERT_NE(held, nullptr);
    const int homeX = kBoardX + 50 * held->homeColumn() + 25;
    const int homeY = kBoardY + 50 * held->homeRow() + 25;
    frame();
    // The colour at the home's centre before any highlight; a frame that differs from it counts as
    // lit.
    const std::uint32_t before = frameAt(homeX, homeY);

    clickControl(GameDialog::kHintName);
    EXPECT_EQ(text(GameDialog::kHintsName), "1/2") << "showing the home counts half a hint";
    EXPECT_EQ(screen->heldPiece(), held) << "the piece stays in the hand";
    EXPECT_EQ(screen->board()->pieceAt(held->homeColumn(), held->homeRow()), nullptr);
    // The home cell blinks: the highlight comes and goes for about a second.
    std::vector<bool> lit;
    // Two ticks beyond the highlight's length, so that its last going out is seen as well.
    const int until = ThinkScheduler::instance().tickCount() + Layout::kHighlightTicks + 2;
    while (ThinkScheduler::instance().tickCount() < until) {
        frame();
        const bool on = frameAt(homeX, homeY) != before;
        // Keeps changes only, so the three flashes come out as six entries however many frames
        // each lasts.
        if (lit.empty() || lit.back() != on)
            lit.push_back(on);
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, false, true, false, true, false}));

    // A second hint within five seconds puts it home and counts the other half.
    runTicks(30);
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(ui().carriedImage, 0);
    EXPECT_EQ(screen->board()->pieceAt(held->homeColumn(), held->homeRow()), held);
    EXPECT_EQ(held->rotation(), 0);
    EXPECT_EQ(text(GameDialog::kHintsName), "1");
    EXPECT_EQ(text(GameDialog::kMovesName), "0") << "a hint is no move";
    runTicks(Layout::kHighlightTicks + 1);

    // Too late: after five seconds the next hint only blinks again.
    click(bucketX, bucketY);
    Piece* next = screen->heldPiece();
    ASSERT_NE(next, nullptr);
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(text(GameDialog::kHintsName), "1 1/2");
    // 160 ticks of about 34 ms are some 5.4 seconds, just past the limit.
    runTicks(160);
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(screen->heldPiece(), next);
    // This request starts a new graded hint, one half on top of the three counted so far, and
    // leaves the piece in the hand.
    EXPECT_EQ(text(GameDialog::kHintsName), "2");
    // Asked while the home blinks, the second half waits for the blink's end.
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(screen->waitingHints(), 1);
    EXPECT_EQ(screen->heldPiece(), next);
    runTicks(Layout::kHighlightTicks + 1);
    EXPECT_EQ(screen->waitingHints(), 0);
    EXPECT_EQ(screen->board()->pieceAt(next->homeColumn(), next->homeRow()), next);
    EXPECT_EQ(text(GameDialog::kHintsName), "2 1/2");
    EXPECT_EQ(screen->board()->hintHalves(), 5);
}

TEST_F(GameDialogTest, AHeldPieceSentHomeHandsThePieceThatSatThereToThePlayer)
{
    start();
    click(12 + 25, 372 + 25);
    Piece* first = screen->heldPiece();
    ASSERT_NE(first, nullptr);
    // Drop it somewhere else, then put the second piece on the first's home.
    const int elsewhereColumn = (first->homeColumn() + 1) % BoardGrid::kColumns;
    click(kBoardX + 50 * elsewhereColumn + 25, kBoardY + 50 * first->homeRow() + 25);
    click(12 + 70 + 25, 372 + 25);
    Piece* second = screen->heldPiece();
    ASSERT_NE(second, nullptr);
    // The second piece now blocks the first one's home, which is the situation the hint has to
    // resolve.
    click(kBoardX + 50 * first->homeColumn() + 25, kBoardY + 50 * first->homeRow() + 25);
    ASSERT_EQ(screen->board()->pieceAt(first->homeColumn(), first->homeRow()), second);
    // Clicking the first piece where it was laid takes it back into the hand.
    click(kBoardX + 50 * elsewhereColumn + 25, kBoardY + 50 * first->homeRow() + 25);
    ASSERT_EQ(screen->heldPiece(), first);

    clickControl(GameDialog::kHintName);
    // Asked while the home still blinks, this one waits and is carried out in the ticks that
    // follow.
    clickControl(GameDialog::kHintName);
    runTicks(Layout::kHighlightTicks + 1);
    EXPECT_EQ(screen->board()->pieceAt(first->homeColumn(), first->homeRow()), first);
    EXPECT_EQ(screen->heldPiece(), second) << "the piece that sat there is in the hand";
    EXPECT_EQ(ui().carriedImage, second->currentTexture());
}

TEST_F(GameDialogTest, InSwapModeTheSelectedPieceIsTheOneTheGradedHintIsFor)
{
    choose(ChooseModeDlg::kSwapModeId);
    choose(ChooseModeDlg::kRotateId);
    start();
    runTicks(14);
    auto* board = dynamic_cast<LayoutSwapper2*>(screen->board());
    ASSERT_NE(board, nullptr);
    const Sector* away = nullptr;
    // Takes the last sector whose piece is not at home. A piece already at home would make the
    // hint's move impossible to see.
    for (const Sector* sector : board->sectors())
        if (sector->piece()->homeIndex() != sector->index())
            away = sector;
    ASSERT_NE(away, nullptr);
    SwapPiece* piece = away->piece();
    // One pixel inside the corner, so the click is in the sector whatever its size.
    click(kBoardX + away->rect().x + 1, kBoardY + away->rect().y + 1);
    ASSERT_EQ(board->selected(), away);

    clickControl(GameDialog::kHintName);
    EXPECT_EQ(text(GameDialog::kHintsName), "1/2");
    EXPECT_EQ(away->piece(), piece) << "the first hint only shows the home";
    EXPECT_EQ(board->hintRect().w, piece->homeSector()->rect().w);
    clickControl(GameDialog::kHintName);
    runTicks(Layout::kHighlightTicks + 1);
    // The second hint both exchanges and turns: the piece ends in its own sector, upright, and the
    // selection is gone.
    EXPECT_EQ(piece->homeSector()->piece(), piece);
    EXPECT_EQ(piece->rotation(), 0);
    EXPECT_EQ(board->selected(), nullptr);
    EXPECT_EQ(text(GameDialog::kHintsName), "1");
}

TEST_F(GameDialogTest, APieceDraggedFromABucketDropsOnTheCellUnderTheRelease)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    auto* first = named<PieceBucket>("cus_PlayScreen_OnDeck1");
    auto* second = named<PieceBucket>("cus_PlayScreen_OnDeck2");
    const Rect from = first->getAbsoluteRect();
    const Rect other = second->getAbsoluteRect();
    // All three events are queued for a single frame, so the press, the move and the release must
    // work in order without a frame between them.
    const auto drag = [&](int toX, int toY) {
        pushButton(true, from.x + 25, from.y + 25);
        pushMotion(toX, toY);
        pushButton(false, toX, toY);
        frame();
    };
    const auto cellCentre = [](int column, int row) {
        return std::pair{kBoardX + 50 * column + 25, kBoardY + 50 * row + 25};
    };

    // Read before the drag, because afterwards the bucket shows the next piece.
    Piece* dragged = first->shownPiece();
    auto [x, y] = cellCentre(2, 1);
    drag(x, y);
    EXPECT_EQ(screen->board()->pieceAt(2, 1), dragged);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(ui().carriedImage, 0);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");

    // Released over an occupied cell or anywhere else, the piece stays in the
    // hand, and the click way still drops it.
    Piece* next = first->shownPiece();
    drag(x, y);
    EXPECT_EQ(screen->heldPiece(), next) << "an occupied cell refuses it";
    EXPECT_EQ(screen->board()->pieceAt(2, 1), dragged);
    // Empties the hand again, so that the following drag starts from a bucket that still has the
    // piece.
    clickControl("cus_PlayScreen_OnDeck1");
    EXPECT_EQ(first->shownPiece(), next) << "a click puts it back";
    drag(other.x + 25, other.y + 25);
    EXPECT_EQ(screen->heldPiece(), next) << "released over another bucket";
    EXPECT_NE(second->shownPiece(), next);
    // x and y are the names bound above; tie assigns to them, so the same pair serves for each
    // cell.
    std::tie(x, y) = cellCentre(3, 1);
    click(x, y);
    EXPECT_EQ(screen->board()->pieceAt(3, 1), next);
    // Neither the refused release, the putting back nor the release over another bucket counted.
    EXPECT_EQ(text(GameDialog::kMovesName), "2");

    // The click way of taking is unchanged: a click takes, a click drops.
    Piece* clicked = first->shownPiece();
    clickControl("cus_PlayScreen_OnDeck1");
    EXPECT_EQ(screen->heldPiece(), clicked);
    std::tie(x, y) = cellCentre(4, 1);
    click(x, y);
    EXPECT_EQ(screen->board()->pieceAt(4, 1), clicked);
    EXPECT_EQ(text(GameDialog::kMovesName), "3");
}

// Each case must leave the same state behind, because the next one starts with the piece still in
// the hand: it is held, nothing is being dragged, no move is counted and all 48 cells are empty.
TEST_F(GameDialogTest, APieceDragReleasedOutsideTheWindowDropsNothingAndKeepsThePieceInHand)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    auto* bucket = named<PieceBucket>("cus_PlayScreen_OnDeck1");
    const Rect from = bucket->getAbsoluteRect();
    const struct {
        const char* where;
        int x, y;
    } outside[] = {{"right of the window", 700, 200}, {"below the window", 300, 520}, {"far beyond", 2000, 1500}};
    Piece* held = nullptr;
    for (const auto& place : outside) {
        SCOPED_TRACE(place.where);
        // The first drag takes the piece out of the bucket; later ones start
        // with it in hand from the same bucket.
        if (!held) {
            // The press alone takes the piece and begins the drag, before any motion.
            pushButton(true, from.x + 25, from.y + 25);
            frame();
            held = screen->heldPiece();
            ASSERT_NE(held, nullptr);
            ASSERT_TRUE(screen->pieceDragged());
        } else {
            pushButton(true, from.x + 25, from.y + 25);
            frame();
        }
        // The motion carries the held button's state, as SDL reports it during a drag.
        pushMotion(place.x, place.y, 0, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
        pushButton(false, place.x, place.y);
        frame();
        EXPECT_EQ(screen->heldPiece(), held);
        // If the release outside were lost, the drag would go on and the next press would not
        // start a new one.
        EXPECT_FALSE(screen->pieceDragged()) << "the drag heard its release";
        EXPECT_NE(ui().carriedImage, 0);
        EXPECT_EQ(text(GameDialog::kMovesName), "0");
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 6; ++row)
                EXPECT_EQ(screen->board()->pieceAt(column, row), nullptr);
    }
    // Back over the board, the click way drops it.
    click(kBoardX + 25, kBoardY + 25);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");
}

TEST_F(GameDialogTest, DraggingOneSwapPieceOntoAnotherExchangesThem)
{
    choose(ChooseModeDlg::kSwapModeId);
    start();
    runTicks(12);
    auto* board = dynamic_cast<LayoutSwapper2*>(screen->board());
    ASSERT_NE(board, nullptr);
    // The easy cut: sector 3 * column + row covers the block (column, row).
    SwapPiece* left = board->sectors()[0]->piece();
    SwapPiece* right = board->sectors()[3]->piece();
    pushButton(true, kBoardX + 50, kBoardY + 50);
    pushMotion(kBoardX + 150, kBoardY + 50);
    pushButton(false, kBoardX + 150, kBoardY + 50);
    frame();
    EXPECT_EQ(board->sectors()[0]->piece(), right);
    EXPECT_EQ(board->sectors()[3]->piece(), left);
    EXPECT_EQ(board->selected(), nullptr) << "the release's click selects nothing";
    EXPECT_EQ(text(GameDialog::kMovesName), "1");

    // A press and release on one piece is still a click that selects it.
    click(kBoardX + 250, kBoardY + 50);
    // The point (250, 50) lies in block (2, 0), and 3 * 2 + 0 is 6.
    EXPECT_EQ(board->selected(), board->sectors()[6]);
    // One block lower, in sector 7: the second click exchanges the two and clears the selection.
    click(kBoardX + 250, kBoardY + 150);
    EXPECT_EQ(board->selected(), nullptr);
    EXPECT_EQ(text(GameDialog::kMovesName), "2");
}

TEST_F(GameDialogTest, TheClockShowsHoursMinutesAndSecondsSinceTheStart)
{
    start();
    struct Case {
        int seconds;
        const char* shown;
    };
    // The cases are set from this moment and do not add up, so their order does not matter.
    const std::int64_t started = calendar;
    // 425 is 7 * 60 + 5 and 3725 is 3600 + 2 * 60 + 5. The last two show that hours neither turn
    // over at 12 nor at 24 and simply grow to three digits.
    for (const Case& c : {Case{0, "0:00:00"}, Case{425, "0:07:05"}, Case{3725, "1:02:05"},
                          Case{43259, "12:00:59"}, Case{360000, "100:00:00"}}) {
        calendar = started + c.seconds;
        // The text is worked out when asked for, while the label needs the ticks below before it
        // catches up.
        EXPECT_EQ(screen->timeText(), c.shown);
        runTicks(GameDialog::kClockTicks + 1);
        EXPECT_EQ(text(GameDialog::kTimeName), c.shown) << "the label follows about twice a second";
    }
}

/// Notes, at every frame drawn while the leave-game question is up, what
/// the player sees of the piece that was carried.
struct QuestionWatch : DrawListener {
    void afterDraw() override
    {
        // Frames without the question on top are not counted, so frames stays 0 when it never came
        // up.
        if (ui->topModal() != asking)
            return;
        ++frames;
        carriedImage = ui->carriedImage;
        shownInBucket = bucket->shownPiece();
    }
    UISystem* ui = nullptr;
    DialogBox* asking = nullptr;
    PieceBucket* bucket = nullptr;
    int frames = 0;
    // Starts at a value that is not expected, so the 0 checked later can only come from a frame
    // that was seen.
    int carriedImage = -1;
    Piece* shownInBucket = nullptr;
};

// Looks at the screen during the question and not just after it, since the piece has to be back in
// its bucket while the player is still deciding. The listener is what makes those frames visible
// to the test.
TEST_F(GameDialogTest, QuitWhileCarryingPutsThePieceBackIntoItsBucketThenAsks)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    IniBasedDialog leaveGame(dialogs.get(), "dlg_LeaveGame", uiContext());
    screen->quitConfirmation = &leaveGame;
    auto* third = named<PieceBucket>("cus_PlayScreen_OnDeck3");
    ASSERT_NE(third, nullptr);
    const int before = third->count();
    const Rect bucketAt = third->getAbsoluteRect();
    click(bucketAt.x + 25, bucketAt.y + 25);
    Piece* held = screen->heldPiece();
    ASSERT_NE(held, nullptr);
    // Confirms that the taken piece left the bucket; only then does the full count at the end
    // prove its return.
    ASSERT_EQ(third->count(), before - 1);

    QuestionWatch watch;
    watch.ui = &ui();
    watch.asking = &leaveGame;
    watch.bucket = third;
    game->drawListener = &watch;
    // The quit click asks once the frame is over; Escape answers No.
    const Rect quit = control(*screen, GameDialog::kQuitName)->getAbsoluteRect();
    pushClick(quit.x + quit.w / 2, quit.y + quit.h / 2);
    frame();
    pushKey(true, SDLK_ESCAPE);
    pushKey(false, SDLK_ESCAPE);
    frame();
    frame();
    // The listener is a local object, so the game must let go of it before the test ends.
    game->drawListener = nullptr;

    EXPECT_GT(watch.frames, 0) << "the question was asked";
    EXPECT_EQ(watch.carriedImage, 0) << "the pointer carries nothing while it is asked";
    EXPECT_EQ(watch.shownInBucket, held) << "the piece is back on top of its bucket";
    EXPECT_FALSE(screen->quitRequested());
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(third->count(), before);
    EXPECT_EQ(text(GameDialog::kMovesName), "0") << "putting it back is no move";
}

// Without a question to ask, the click itself decides. Quitting is told apart from finishing: the
// first flag is set, the second is not.
TEST_F(GameDialogTest, QuitWithoutAConfirmationEndsTheGameAtOnce)
{
    start();
    clickControl(GameDialog::kQuitName);
    EXPECT_TRUE(screen->quitRequested());
    EXPECT_FALSE(screen->isFinished());
}

/// A place game played a little through real clicks, kept with a piece in
/// hand, written and read back, and resumed on a new play screen: the same
/// board and buckets on the screen, the same counters and clock.
TEST_F(GameDialogTest, AKeptPlaceGameResumesWithTheSameBoardBucketsCountersAndClock)
{
    choose(ChooseModeDlg::kRotateId);
    start();
    // Takes the shown pieces of the first three buckets, at x 37, 107 and 177, and lays them in
    // cells (0, 0), (1, 0) and (2, 0).
    for (int n = 0; n < 3; ++n) {
        click(12 + 70 * n + 25, 372 + 25);
        click(kBoardX + 50 * n + 25, kBoardY + 25);
    }
    click(kBoardX + 25, kBoardY + 25);               // pick the first one up again
    click(kBoardX + 75, kBoardY + 25, SDL_BUTTON_RIGHT); // turn the second
    clickControl(GameDialog::kHintName);
    runTicks(Layout::kHighlightTicks + 1);
    clickControl("btn_PlayScreen_OnDeck2_Cycle");
    // Two minutes and five seconds of play, followed by enough ticks for the label to show them.
    calendar += 125;
    runTicks(GameDialog::kClockTicks + 1);
    ASSERT_NE(screen->heldPiece(), nullptr);
    Piece* held = screen->heldPiece();

    // Keeping also changes the screen: the piece in hand is put back. The labels and pixels to
    // compare with are therefore taken after it.
    const SavedGame kept = screen->keep("images\\Game.png");
    EXPECT_EQ(screen->heldPiece(), nullptr) << "the piece in hand goes back";
    EXPECT_EQ(kept.pieces.size(), 48u);
    // Finds the piece by its home cell, which is what identifies a piece in the saved list.
    const auto heldSpot = std::find_if(kept.pieces.begin(), kept.pieces.end(), [held](const SavedGame::PieceSpot& spot) {
        return spot.homeColumn == held->homeColumn() && spot.homeRow == held->homeRow();
    });
    ASSERT_NE(heldSpot, kept.pieces.end());
    EXPECT_NE(heldSpot->bucket, SavedGame::kOnBoard) << "put back into a bucket";
    const std::string moves = text(GameDialog::kMovesName);
    const std::string hints = text(GameDialog::kHintsName);
    const std::string time = text(GameDialog::kTimeName);
    game->update();
    game->update();
    const std::uint64_t boardBefore = boardDigest();
    const Pixels screenBefore = readPixels(display->surface());

    const SavedGameStore store(".");
    ASSERT_TRUE(store.save(kept));
    SavedGame read;
    // The flag asks for the place game of this picture, and the fingerprint has to be that of the
    // image it was kept with.
    ASSERT_TRUE(store.load("images\\Game.png", true, picture->fingerprint(), read));
    EXPECT_EQ(read.pieces, kept.pieces);

    screen->hide();
    screen.reset();
    // Painted black so that a resumed screen that drew nothing could not match the old pixels
    // still on the display.
    SDL_FillRect(display->surface(), nullptr, 0);
    calendar += 3600; // the game was away for an hour
    // A new run of the game: a new picture of the same image.
    screen = std::make_unique<GameDialog>(dialogs.get(), "dlg_PlayScreen", preview.get(), uiContext());
    auto again = std::make_unique<Picture>(*display, kPictureName);
    ASSERT_EQ(again->fingerprint(), picture->fingerprint());
    ASSERT_TRUE(screen->resume(again.get(), read));
    screen->show();
    game->update();
    game->update();
    EXPECT_EQ(dynamic_cast<LayoutPuzzle*>(screen->board())->pieceSpots(), kept.pieces);
    EXPECT_EQ(boardDigest(), boardBefore) << "the same board on the screen";
    const Pixels screenAfter = readPixels(display->surface());
    // Three points in each of the six buckets are enough to notice another piece on top or another
    // turn.
    for (int n = 0; n < 6; ++n)
        for (auto [px, py] : {std::pair{5, 5}, std::pair{25, 25}, std::pair{44, 40}})
            EXPECT_EQ(screenAfter.at(12 + 70 * n + px, 372 + py), screenBefore.at(12 + 70 * n + px, 372 + py))
                << "bucket " << n + 1;
    EXPECT_EQ(text(GameDialog::kMovesName), moves);
    EXPECT_EQ(text(GameDialog::kHintsName), hints);
    EXPECT_EQ(text(GameDialog::kTimeName), time) << "the clock goes on from where it was left";
    EXPECT_EQ(screen->board()->moves(), kept.moves);
    EXPECT_EQ(screen->board()->hintHalves(), kept.hintHalves);

    finishByHints();
    playFinish();
    EXPECT_TRUE(screen->isFinished());
    // The screen points to the picture in again, which is declared later than the fixture and dies
    // at the end of this test, so the screen goes first.
    screen.reset();
}

TEST_F(GameDialogTest, AKeptSwapGameResumesWithTheSameSectorsPiecesAndTurns)
{
    choose(ChooseModeDlg::kSwapModeId);
    choose(ChooseModeDlg::kFirstDifficultyId + 2);
    choose(ChooseModeDlg::kRotateId);
    start();
    runTicks(14);
    // Exchanges the pieces at two opposite corners, the one move of this game; the right click
    // then turns a piece and is not counted.
    click(kBoardX + 10, kBoardY + 10);
    click(kBoardX + 390, kBoardY + 290);
    click(kBoardX + 210, kBoardY + 110, SDL_BUTTON_RIGHT);
    click(kBoardX + 110, kBoardY + 210); // left selected
    runTicks(14);
    // The selection left open above is not part of a kept game, and keep() clears it on the screen
    // too.
    const SavedGame kept = screen->keep("images\\Game.png");
    game->update();
    const std::uint64_t boardBefore = boardDigest();
    EXPECT_FALSE(kept.placeMode);
    EXPECT_EQ(kept.difficulty, 2);
    EXPECT_EQ(dynamic_cast<LayoutSwapper2*>(screen->board())->selected(), nullptr);

    SavedGame read;
    std::string why;
    // Goes through the bytes in memory without a file, so a failure here concerns the format and
    // not the store.
    ASSERT_TRUE(SavedGame::decode(kept.encode(), read, why)) << why;
    EXPECT_EQ(read.sectors, kept.sectors);
    screen->hide();
    screen.reset();
    // As in the place game, black so that old pixels cannot pass for the resumed board.
    SDL_FillRect(display->surface(), nullptr, 0);
    screen = std::make_unique<GameDialog>(dialogs.get(), "dlg_PlayScreen", preview.get(), uiContext());
    ASSERT_TRUE(screen->resume(picture.get(), read));
    screen->show();
    runTicks(14);
    game->update();
    EXPECT_EQ(dynamic_cast<LayoutSwapper2*>(screen->board())->sectorSpots(), kept.sectors);
    EXPECT_EQ(boardDigest(), boardBefore);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");
    finishByHints();
    playFinish();
}

/// Saved games are read like packages: whatever the bytes, decode answers
/// without crashing, and a cut or changed file is refused.
TEST_F(GameDialogTest, TruncatedFlippedAndForgedSavedGamesAreRefusedWithALogLine)
{
    // Lets warnings and information through as well, since the lines about dropped games are
    // looked for in the log further down.
    MaintLog::get(kMaintenanceLogName).mask = Inform | Warning | Error | Fatal;
    start();
    click(12 + 25, 372 + 25);
    click(kBoardX + 25, kBoardY + 25);
    const std::string good = screen->keep("images\\Game.png").encode();
    SavedGame game;
    std::string why;
    // The undamaged bytes must be accepted first, or the refusals that follow would prove nothing.
    ASSERT_TRUE(SavedGame::decode(good, game, why)) << why;

    // A fixed seed, so a failing run number can be repeated.
    std::mt19937 random(13);
    for (int run = 0; run < 400; ++run) {
        std::string bytes = good;
        if (run % 2 == 0) {
            // Even runs cut the file to anything from no bytes at all to one short of the whole.
            bytes.resize(std::uniform_int_distribution<std::size_t>(0, good.size() - 1)(random));
        } else {
            // Odd runs flip single bits, one to five of them: run 1 flips two, run 3 four and run
            // 5 one.
            const int flips = 1 + run % 5;
            for (int f = 0; f < flips; ++f) {
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, good.size() - 1)(random);
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
            }
        }
        EXPECT_FALSE(SavedGame::decode(bytes, game, why)) << "run " << run;
        EXPECT_FALSE(why.empty());
    }

    // Forged with a right checksum: a piece listed twice, a piece turned that
    // cannot turn, a cell taken twice, a gap in a bucket.
    const SavedGame original = screen->keep("images\\Game.png");
    // The game was started without turning, so a rotation of 2 is impossible here, and cell (0, 0)
    // is already taken by the piece dropped above. The last forgery leaves 47 pieces.
    std::vector<std::function<void(SavedGame&)>> forgeries = {
        [](SavedGame& g) { g.pieces[1].homeColumn = g.pieces[0].homeColumn; g.pieces[1].homeRow = g.pieces[0].homeRow; },
        [](SavedGame& g) { g.pieces[5].rotation = 2; },
        [](SavedGame& g) { for (auto& p : g.pieces) if (p.bucket != SavedGame::kOnBoard) { p.bucket = SavedGame::kOnBoard; p.column = 0; p.row = 0; break; } },
        [](SavedGame& g) { for (auto& p : g.pieces) if (p.bucket == 3) { p.column += 20; break; } },
        [](SavedGame& g) { g.pieces.pop_back(); },
    };
    const SavedGameStore store(".");
    for (std::size_t n = 0; n < forgeries.size(); ++n) {
        SavedGame forged = original;
        forgeries[n](forged);
        EXPECT_FALSE(SavedGame::decode(forged.encode(), game, why)) << "forgery " << n;
        // Written straight to the path the store would use, going round save(), so that load()
        // finds the forged bytes.
        writeFile(store.pathFor(original.picture, true), forged.encode());
        // Only what is logged after this point is searched, or an earlier case's line would
        // satisfy the check.
        const std::size_t logBefore = logText().size();
        EXPECT_FALSE(store.load(original.picture, true, picture->fingerprint(), game)) << n;
        EXPECT_NE(logText().substr(logBefore).find("saved game dropped"), std::string::npos) << n;
        // A refused file is removed, so it is not offered and refused again. This is also why the
        // game is saved anew before each of the checks below.
        EXPECT_FALSE(std::filesystem::exists(store.pathFor(original.picture, true))) << n;
    }

    // A sound file of a picture whose image changed is dropped too.
    ASSERT_TRUE(store.save(original));
    // Flipping one bit makes a fingerprint that is certain to differ from the real one.
    EXPECT_FALSE(store.load(original.picture, true, picture->fingerprint() ^ 1, game));
    EXPECT_NE(logText().find("saved game dropped: its picture changed"), std::string::npos);
    ASSERT_TRUE(store.save(original));
    // The predicate denies every picture, so the sweep drops the one kept game and has nothing
    // left to return.
    EXPECT_TRUE(store.sweep([](const std::string&) { return false; }).empty());
    EXPECT_NE(logText().find("saved game dropped: its picture is gone"), std::string::npos);
}

/// Place mode with the keys alone: the board has the focus, the arrows
/// move a bright cursor, 1 to 6 take from the buckets, Enter and Space take
/// and drop at the cursor as clicks do, R turns, H asks a hint, Escape quits.
TEST_F(GameDialogTest, APlaceGameTakesItsPlayKeysAndTheCursorShowsWhereTheyAct)
{
    choose(ChooseModeDlg::kRotateId);
    start();
    EXPECT_EQ(ui().focusHandler.focusedWidget(), screen->board()) << "the board has the focus";
    // The first frame handles the key, the second draws what came of it, so pixels can be read
    // straight afterwards.
    const auto press = [this](SDLKey key) {
        pushKey(true, key);
        frame();
        frame();
    };
    const std::uint32_t kCursor = 0xffff00;
    // Looks at the left and right edge of the cell, 20 pixels down. For (1, 1) these are x 62 and
    // 111 at y 126. Both are needed, because one edge alone would not show which cell is framed.
    const auto cursorAt = [this, kCursor](int column, int row) {
        return frameAt(kBoardX + 50 * column, kBoardY + 50 * row + 20) == kCursor &&
               frameAt(kBoardX + 50 * column + 49, kBoardY + 50 * row + 20) == kCursor;
    };
    frame();
    EXPECT_FALSE(cursorAt(0, 0)) << "no cursor until the keys use it";
    press(SDLK_RIGHT);
    press(SDLK_DOWN);
    EXPECT_TRUE(cursorAt(1, 1));
    EXPECT_FALSE(cursorAt(0, 0));

    auto* bucket = named<PieceBucket>("cus_PlayScreen_OnDeck2");
    Piece* shown = bucket->shownPiece();
    press(SDLK_2);
    EXPECT_EQ(screen->heldPiece(), shown) << "2 takes from the second bucket";
    const int rotation = shown->rotation();
    press(SDLK_r);
    EXPECT_EQ(shown->rotation(), (rotation + 1) % 4) << "R turns the piece in hand";
    EXPECT_EQ(screen->board()->pieceAtCursor(), shown->currentTexture()) << "carried at the cursor, turned";
    EXPECT_EQ(ui().carriedImage, 0) << "not at the pointer";
    press(SDLK_RETURN);
    EXPECT_EQ(screen->board()->pieceAt(1, 1), shown) << "Enter drops it at the cursor";
    EXPECT_EQ(text(GameDialog::kMovesName), "1");
    press(SDLK_r);
    // One turn in the hand and one on the board, so two quarters from where it began.
    EXPECT_EQ(shown->rotation(), (rotation + 2) % 4) << "R turns the piece at the cursor";
    press(SDLK_SPACE);
    EXPECT_EQ(screen->heldPiece(), shown) << "Space takes it up again";
    // The number that takes a piece from a bucket also returns one to it, depending on whether the
    // hand is empty.
    press(SDLK_2);
    EXPECT_EQ(bucket->shownPiece(), shown) << "a number with a piece in hand drops it in that bucket";
    press(SDLK_h);
    // With nothing in the hand the hint is a whole one and not the half that a held piece would
    // get.
    EXPECT_EQ(text(GameDialog::kHintsName), "1");

    // Escape asks to quit (the question comes up after the frame); a second
    // Escape answers no, and the keys are the board's again.
    IniBasedDialog confirmation(dialogs.get(), "dlg_AreYouSure", uiContext());
    screen->quitConfirmation = &confirmation;
    pushKey(true, SDLK_ESCAPE);
    frame();
    EXPECT_EQ(ui().topModal(), &confirmation);
    pushKey(true, SDLK_ESCAPE);
    frame();
    EXPECT_EQ(ui().topModal(), nullptr);
    EXPECT_FALSE(screen->quitRequested());
    EXPECT_EQ(ui().focusHandler.focusedWidget(), screen->board());
    press(SDLK_LEFT);
    EXPECT_TRUE(cursorAt(0, 1)) << "the arrows move the cursor again";
    pushKey(true, SDLK_ESCAPE);
    frame();
    // Queued but not handled until the next frame, which is why the check in between still finds
    // no answer.
    pushKey(true, SDLK_RETURN);
    EXPECT_FALSE(screen->quitRequested()) << "asked, not answered yet";
    frame();
    EXPECT_TRUE(screen->quitRequested()) << "Escape, then Enter for yes";
    // The confirmation is a local object, and the screen outlives it.
    screen->quitConfirmation = nullptr;
}

/// The arrows belong to the board cursor on the play screen, whatever
/// control has the focus; Tab still walks the controls.
TEST_F(GameDialogTest, TheArrowsMoveTheBoardCursorWhateverControlHasTheFocus)
{
    start();
    const struct Case {
        UIThing* control;
        bool takesArrowsItself;
    } cases[] = {
        {screen->board(), true},
        {named<PieceBucket>("cus_PlayScreen_OnDeck2"), true},
        {named<Button>("btn_PlayScreen_OnDeck2_Cycle"), false},
        {named<Button>("btn_PlayScreen_Hint"), false},
        {named<ToggleButton>(GameDialog::kShowGridName), false},
    };
    // The row the cursor should be in. Each of the five cases moves it down once, from 1 to 5; the
    // limit keeps it in the last row should more cases be added.
    int row = 0;
    for (const Case& c : cases) {
        ASSERT_NE(c.control, nullptr);
        SCOPED_TRACE(c.control->name);
        EXPECT_EQ(c.control->takesArrowKeys(), c.takesArrowsItself);
        // The focus is put on the control anew for every case, because the arrow before has moved
        // it to the board.
        ASSERT_TRUE(ui().focusHandler.focus(c.control));
        pushKey(true, SDLK_DOWN);
        frame();
        row = std::min(row + 1, BoardGrid::kRows - 1);
        EXPECT_TRUE(screen->board()->hasFocus()) << "the arrow gives the board the focus";
        // The cursor's rectangle is measured from the board's corner, so there is no kBoardY here.
        EXPECT_EQ(screen->board()->cursorRect().y, 50 * row) << "and moves its cursor";
    }
    pushKey(true, SDLK_TAB);
    frame();
    EXPECT_FALSE(screen->board()->hasFocus()) << "Tab walks on to the next control";
    EXPECT_NE(ui().focusHandler.focusedWidget(), nullptr);
}

/// A click on Hint leaves the focus on the button; the next arrows still
/// show and move the cursor on the board, as the player sees it.
TEST_F(GameDialogTest, AfterAClickOnHintTheArrowsShowAndMoveTheBoardCursor)
{
    start();
    clickControl(GameDialog::kHintName);
    ASSERT_EQ(text(GameDialog::kHintsName), "1");
    runTicks(Layout::kHighlightTicks + 1);
    const std::uint32_t kCursor = 0xffff00;
    // This first arrow has to do two things, bring the focus back to the board and move. If it
    // only did the first, the cursor would end at (1, 1) and not at (2, 1).
    pushKey(true, SDLK_RIGHT);
    frame();
    pushKey(true, SDLK_RIGHT);
    frame();
    pushKey(true, SDLK_DOWN);
    frame();
    frame();
    EXPECT_EQ(frameAt(kBoardX + 100, kBoardY + 50 + 20), kCursor) << "the cursor's left edge at (2, 1)";
    EXPECT_EQ(frameAt(kBoardX + 149, kBoardY + 50 + 20), kCursor) << "and its right edge";
    EXPECT_EQ(control(*screen, GameDialog::kHintName)->hasFocus(), false);
}

TEST_F(GameDialogTest, InSwapModeTheCursorStepsFromSectorToSectorAndEnterExchanges)
{
    choose(ChooseModeDlg::kSwapModeId);
    choose(ChooseModeDlg::kFirstDifficultyId + 2);
    choose(ChooseModeDlg::kRotateId);
    start();
    runTicks(14);
    auto* board = dynamic_cast<LayoutSwapper2*>(screen->board());
    ASSERT_NE(board, nullptr);
    const auto press = [this](SDLKey key) {
        pushKey(true, key);
        frame();
    };
    // The right and bottom edges belong to the neighbour, so each point falls in one sector at
    // most. Gives null for a point outside the board.
    const auto sectorAt = [board](int x, int y) -> const Sector* {
        for (const Sector* sector : board->sectors()) {
            const Rect& r = sector->rect();
            if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
                return sector;
        }
        return nullptr;
    };
    const Sector* first = sectorAt(0, 0);
    EXPECT_EQ(board->cursorRect().x, first->rect().x);
    EXPECT_EQ(board->cursorRect().w, first->rect().w);
    // Already in the top left corner: both keys must leave the cursor where it is and not wrap
    // round.
    press(SDLK_LEFT);
    press(SDLK_UP);
    EXPECT_EQ(board->cursorRect().x, 0) << "the cursor stays on the board";
    press(SDLK_RETURN);
    EXPECT_EQ(board->selected(), first);
    press(SDLK_RIGHT);
    // A point on the first sector's right edge belongs to its neighbour. Sectors differ in size,
    // so the expected column comes from the rectangle and not from a fixed step.
    const Sector* second = sectorAt(first->rect().x + first->rect().w, 12);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(board->cursorRect().x, second->rect().x) << "one step reaches the next sector";
    SwapPiece* firstPiece = first->piece();
    SwapPiece* secondPiece = second->piece();
    press(SDLK_SPACE);
    EXPECT_EQ(second->piece(), firstPiece) << "Space exchanges with the selected sector";
    EXPECT_EQ(first->piece(), secondPiece);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");
    EXPECT_EQ(board->selected(), nullptr);
    // The piece now lies under the cursor because of the exchange, so R must act on the new
    // occupant.
    const int rotation = firstPiece->rotation();
    press(SDLK_r);
    EXPECT_EQ(firstPiece->rotation(), (rotation + 1) % 4) << "R turns the piece at the cursor";
    // More steps than there are rows, so the cursor must stop at the bottom edge, 300 pixels down.
    for (int step = 0; step < 20; ++step)
        press(SDLK_DOWN);
    EXPECT_EQ(board->cursorRect().y + board->cursorRect().h, 300) << "down to the bottom row";
}

/// The clock counts playing time only: it stands behind the leave-game
/// question, and from the solving move on it keeps that move's time, also
/// through the celebration; Escape then finishes without asking.
TEST_F(GameDialogTest, TheClockStandsBehindAQuestionAndKeepsTheTimeOfTheSolvingMove)
{
    start();
    IniBasedDialog leaveGame(dialogs.get(), "dlg_LeaveGame", uiContext());
    screen->quitConfirmation = &leaveGame;
    calendar += 28;
    runTicks(GameDialog::kClockTicks + 1);
    ASSERT_EQ(text(GameDialog::kTimeName), "0:00:28");
    clickControl(GameDialog::kQuitName);
    frame();
    ASSERT_EQ(ui().topModal(), &leaveGame);
    // Both clocks run during the question, ticks as well as seconds, so a clock that had not
    // stopped would have had every chance to move on.
    for (int second = 0; second < 5; ++second) {
        calendar += 1;
        runTicks(GameDialog::kClockTicks + 1);
    }
    EXPECT_EQ(screen->elapsedSeconds(), 28) << "five seconds of question are no playing time";
    // Escape answers the question with no, and the game goes on.
    pushKey(true, SDLK_ESCAPE);
    frame();
    frame();
    ASSERT_EQ(ui().topModal(), nullptr);
    EXPECT_EQ(text(GameDialog::kTimeName), "0:00:28");
    calendar += 2;
    runTicks(GameDialog::kClockTicks + 1);
    EXPECT_EQ(text(GameDialog::kTimeName), "0:00:30") << "the clock runs on from where it stood";

    int solvedAt = -1;
    for (int hints = 0; hints < 100 && !screen->board()->isSolved(); ++hints) {
        // One second for each hint, so each gets a time of its own and the solving one can be
        // recognised.
        calendar += 1;
        // Read before the click that may solve the board; after the loop it is the time of the
        // last, solving hint.
        solvedAt = screen->elapsedSeconds();
        clickControl(GameDialog::kHintName);
        runTicks(Layout::kHighlightTicks + 1);
    }
    ASSERT_TRUE(screen->board()->isSolved());
    EXPECT_EQ(screen->elapsedSeconds(), solvedAt);
    calendar += 10;
    frame();
    EXPECT_EQ(screen->elapsedSeconds(), solvedAt) << "the celebration adds nothing";
    EXPECT_EQ(text(GameDialog::kTimeName), GameDialog::formatTime(solvedAt));
    // While a game is unsolved Escape asks first; here it cuts the celebration short and the
    // screen is finished at once.
    pushKey(true, SDLK_ESCAPE);
    frame();
    EXPECT_EQ(ui().topModal(), nullptr) << "a solved game is not offered to be kept";
    EXPECT_TRUE(screen->isFinished());
    EXPECT_FALSE(screen->quitRequested());
    EXPECT_EQ(screen->elapsedSeconds(), solvedAt);
    // The question is a local object and must not stay behind in the screen.
    screen->quitConfirmation = nullptr;
}

/// P hides the board behind the "Paused" panel and stops the clock; P again
/// shows it and runs the clock on. The window losing the keyboard focus
/// pauses it by itself and says so.
TEST_F(GameDialogTest, PAndALostWindowFocusPauseTheGameBehindAPanel)
{
    choose(ChooseModeDlg::kSwapModeId);
    start();
    // From here the screen hears about the window losing its focus, which the second half of the
    // test needs.
    screen->watchWindow(game);
    runTicks(14);
    // The board as it is being played, compared once while hidden and once after the pause.
    const std::uint64_t playing = boardDigest();
    calendar += 3;
    pushKey(true, SDLK_p);
    frame();
    frame();
    EXPECT_TRUE(screen->isPaused());
    EXPECT_NE(boardDigest(), playing) << "the board is hidden";
    const Rect panel = control(*screen, GameDialog::kPausedName)->getAbsoluteRect();
    const Rect board = screen->board()->getAbsoluteRect();
    // The panel has to lie wholly inside the board's rectangle.
    EXPECT_TRUE(panel.x >= board.x && panel.y >= board.y && panel.x + panel.w <= board.x + board.w &&
                panel.y + panel.h <= board.y + board.h)
        << "the panel lies over the board's place";
    EXPECT_TRUE(control(*screen, GameDialog::kPausedName)->visible);
    EXPECT_EQ(text(GameDialog::kPauseCauseName), GameDialog::kPausedByPlayerText);
    // A minute that must not be counted; only the three seconds before the pause may show.
    calendar += 60;
    runTicks(GameDialog::kClockTicks + 1);
    EXPECT_EQ(text(GameDialog::kTimeName), "0:00:03");
    pushKey(true, SDLK_h);
    frame();
    EXPECT_EQ(text(GameDialog::kHintsName), "0") << "no hints while paused";

    pushKey(true, SDLK_p);
    frame();
    frame();
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(boardDigest(), playing) << "the board as it was";
    calendar += 1;
    runTicks(GameDialog::kClockTicks + 1);
    EXPECT_EQ(text(GameDialog::kTimeName), "0:00:04");

    SDL_Event lost{};
    // SDL 1.2 reports a lost focus as an active event with gain 0 and the input focus in its
    // state.
    lost.type = SDL_ACTIVEEVENT;
    lost.active.gain = 0;
    lost.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&lost);
    frame();
    frame();
    EXPECT_TRUE(screen->isPaused()) << "a lost keyboard focus pauses";
    EXPECT_EQ(text(GameDialog::kPauseCauseName), GameDialog::kPausedByWindowText);
    EXPECT_NE(logText().find(std::string("play paused: ") + GameDialog::kPausedByWindowText), std::string::npos);
    // The pause by the window must stop the clock just as P does.
    calendar += 30;
    runTicks(GameDialog::kClockTicks + 1);
    EXPECT_EQ(text(GameDialog::kTimeName), "0:00:04");
    // A click on the panel plays on as P does.
    click(board.x + 200, board.y + 150);
    EXPECT_FALSE(screen->isPaused());
    // In swap mode this click would otherwise have acted on the piece under the panel.
    EXPECT_EQ(screen->board()->moves(), 0) << "the click only ends the pause";

    SDL_Event minimized{};
    minimized.type = SDL_ACTIVEEVENT;
    minimized.active.gain = 0;
    // The same kind of event, but for the window being iconified and not merely losing the
    // keyboard.
    minimized.active.state = SDL_APPACTIVE;
    SDL_PushEvent(&minimized);
    frame();
    EXPECT_TRUE(screen->isPaused()) << "and so does minimizing";
}

/// In German the panel and its reasons are the catalogue's, while the log
/// keeps saying why in English.
TEST_F(GameDialogTest, APauseInGermanSaysWhyInGerman)
{
    // The language is chosen before the screen is built, so that its texts are German from the
    // start.
    ASSERT_TRUE(assets->texts().choose("de"));
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    screen->watchWindow(game);
    runTicks(2);
    pushKey(true, SDLK_p);
    frame();
    ASSERT_TRUE(screen->isPaused());
    EXPECT_EQ(text(GameDialog::kPausedName), "Pause");
    EXPECT_EQ(text(GameDialog::kPauseCauseName), "Drücke P, um weiterzuspielen");
    pushKey(true, SDLK_p);
    frame();
    ASSERT_FALSE(screen->isPaused());

    // The second reason for a pause has a text of its own, so it is brought about as well.
    SDL_Event lost{};
    lost.type = SDL_ACTIVEEVENT;
    lost.active.gain = 0;
    lost.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&lost);
    frame();
    ASSERT_TRUE(screen->isPaused());
    EXPECT_EQ(text(GameDialog::kPauseCauseName), "Pausiert, während das Fenster weg war. Drücke P, um weiterzuspielen");
    // The log line is compared with the English constant while the label above shows the
    // translation: only the display goes through the catalogue.
    EXPECT_NE(logText().find(std::string("play paused: ") + GameDialog::kPausedByWindowText), std::string::npos);
}

/// Ten quick presses of H give ten hints, each after the one before has
/// been shown; presses beyond what may wait are refused with the no sound.
TEST_F(GameDialogTest, EveryPressOfHIsTakenInTurnOrRefusedAloud)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    // All ten presses are handled in one frame. The first is carried out at once and the other
    // nine wait.
    for (int press = 0; press < 10; ++press) {
        pushKey(true, SDLK_h);
        pushKey(false, SDLK_h);
    }
    frame();
    EXPECT_EQ(text(GameDialog::kHintsName), "1");
    EXPECT_EQ(screen->waitingHints(), 9);
    // Waits until the queue is empty, but no longer than twenty highlights, about twice what nine
    // should need.
    for (int ticks = 0; ticks < 20 * Layout::kHighlightTicks && screen->waitingHints() > 0; ++ticks)
        runTicks(1);
    runTicks(2);
    EXPECT_EQ(text(GameDialog::kHintsName), "10");
    EXPECT_EQ(screen->board()->moves(), 0);

    runTicks(Layout::kHighlightTicks + 1);
    // Silences every channel, so that the sound heard below must come from the refused press.
    Mix_HaltChannel(-1);
    // One press is taken at once, kHintQueue of them wait, and the last one finds no place.
    for (int press = 0; press < GameDialog::kHintQueue + 2; ++press)
        pushKey(true, SDLK_h);
    frame();
    EXPECT_EQ(screen->waitingHints(), GameDialog::kHintQueue);
    EXPECT_TRUE(sounding("snd_NotHere")) << "the press that cannot wait is refused aloud";
    EXPECT_EQ(screen->board()->refusalRect().w, screen->board()->hintRect().w) << "marked where the hint shows";
}

/// A piece taken with a number key is drawn on the board at the cursor and
/// goes with it; the mouse takes it back to the pointer.
TEST_F(GameDialogTest, APieceTakenByKeyIsDrawnAtTheBoardCursorAndFollowsIt)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    auto* bucket = named<PieceBucket>("cus_PlayScreen_OnDeck3");
    Piece* piece = bucket->shownPiece();
    ASSERT_NE(piece, nullptr);
    // Compares one pixel off the piece's centre with the same point of its home in the picture.
    // This works because the game was started without turning, so the piece is upright.
    const auto showsPieceAt = [this, piece](int column, int row) {
        const int x = 50 * piece->homeColumn() + 30;
        const int y = 50 * piece->homeRow() + 10;
        return frameAt(kBoardX + 50 * column + 30, kBoardY + 50 * row + 10) == pictureColour(x, y);
    };
    pushKey(true, SDLK_3);
    frame();
    frame();
    ASSERT_EQ(screen->heldPiece(), piece);
    EXPECT_EQ(ui().carriedImage, 0) << "nothing at the pointer, where it hid the counters";
    EXPECT_TRUE(showsPieceAt(0, 0));
    pushKey(true, SDLK_RIGHT);
    frame();
    pushKey(true, SDLK_DOWN);
    frame();
    frame();
    EXPECT_TRUE(showsPieceAt(1, 1)) << "it follows the cursor";
    EXPECT_FALSE(showsPieceAt(0, 0));
    // Being drawn at the cursor must not fill the cell.
    EXPECT_EQ(screen->board()->pieceAt(1, 1), nullptr) << "drawn there, not laid";

    // The pointer has to move for the piece to change over; until then the cursor carries it.
    pushMotion(300, 300);
    frame();
    frame();
    EXPECT_EQ(ui().carriedImage, piece->currentTexture()) << "the mouse carries it again";
    EXPECT_FALSE(showsPieceAt(1, 1));
}

/// Refused requests answer with the no sound and a brief red mark where
/// they were refused: Enter on a taken square with a piece in hand, a
/// right click on a piece that cannot turn.
TEST_F(GameDialogTest, RefusalsOnTheBoardSoundNoAndMarkTheSquareBriefly)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    // The piece of the first bucket is laid under the cursor at (0, 0), so that the next one finds
    // that square taken.
    pushKey(true, SDLK_1);
    frame();
    pushKey(true, SDLK_RETURN);
    frame();
    ASSERT_NE(screen->board()->pieceAt(0, 0), nullptr);
    pushKey(true, SDLK_2);
    frame();
    ASSERT_NE(screen->heldPiece(), nullptr);
    // Stops the sounds of taking and laying, so that the next one can be told apart.
    Mix_HaltChannel(-1);
    pushKey(true, SDLK_RETURN);
    frame();
    frame();
    EXPECT_TRUE(sounding("snd_NotHere"));
    EXPECT_TRUE(refusalShownAt(0, 0));
    EXPECT_NE(screen->heldPiece(), nullptr) << "the piece stays in hand";
    // One tick beyond the mark's life, then a frame to draw the board without it.
    runTicks(Layout::kRefusalTicks + 1);
    frame();
    EXPECT_FALSE(refusalShownAt(0, 0)) << "the mark is brief";

    // Puts the piece back where it came from and empties the hand; the second bucket is full again
    // for the last part.
    pushKey(true, SDLK_2);
    frame();
    ASSERT_EQ(screen->heldPiece(), nullptr);
    Mix_HaltChannel(-1);
    click(kBoardX + 25, kBoardY + 25, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_TRUE(sounding("snd_NotHere")) << "the piece cannot turn: the game was started without turning";
    EXPECT_TRUE(refusalShownAt(0, 0));

    // A full bucket refuses the piece in hand, marked on the bucket.
    auto* full = named<PieceBucket>("cus_PlayScreen_OnDeck2");
    // The refusal below depends on this: with a free place the bucket would accept the piece from
    // the third one.
    ASSERT_EQ(full->count(), full->maxCount());
    pushKey(true, SDLK_3);
    frame();
    ASSERT_NE(screen->heldPiece(), nullptr);
    Mix_HaltChannel(-1);
    pushKey(true, SDLK_2);
    frame();
    frame();
    EXPECT_NE(screen->heldPiece(), nullptr);
    EXPECT_TRUE(sounding("snd_NotHere"));
    const Rect bucketAt = full->getAbsoluteRect();
    // A point just inside the left edge and one just inside the bottom edge of the bucket's own
    // rectangle.
    EXPECT_EQ(frameAt(bucketAt.x + 1, bucketAt.y + 25), RefusalMark::kColour);
    EXPECT_EQ(frameAt(bucketAt.x + 25, bucketAt.y + bucketAt.h - 2), RefusalMark::kColour);
    runTicks(RefusalMark::kTicks + 1);
    frame();
    // An empty rectangle means the mark is over; the pixel below confirms it on the screen.
    EXPECT_EQ(full->refusalRect().w, 0);
    EXPECT_NE(frameAt(bucketAt.x + 1, bucketAt.y + 25), RefusalMark::kColour) << "the mark is brief";
}

} // namespace
} // namespace testing_support
