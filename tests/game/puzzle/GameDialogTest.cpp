#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/SwapPiece.h"

#include "Core/Clock.h"
#include "Core/DrawListener.h"
#include "Core/ThinkScheduler.h"
#include "GameDataFixture.h"
#include "PuzzleFixture.h"
#include "UI/Canvas.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/ToggleButton.h"
#include "game/library/ChooseModeDlg.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

const char* const kPictureName = "images\\Game.png";
const int kBoardX = 12;
const int kBoardY = 56;

std::int64_t calendar = 1000000;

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
    void SetUp() override
    {
        GameDataFixture::SetUp();
        zel::setCalendarSource(&fakeCalendar);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        SDL_Surface* image = makeRgbSurface(400, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                putPixel(image, x, y, rgba(x * 5 / 8, y * 5 / 6, 100 + x % 50 + (y % 50) / 2));
        std::filesystem::create_directories("images");
        writeFile("images/Game.png", encodePng(image, false));
        SDL_FreeSurface(image);
        picture = std::make_unique<Picture>(kPictureName);
        preview = std::make_unique<ChooseModeDlg>(dialogs.get(), "dlg_Preview", picture.get());
    }

    void TearDown() override
    {
        screen.reset();
        preview.reset();
        picture.reset();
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
        screen = std::make_unique<GameDialog>(dialogs.get(), "dlg_PlayScreen", preview.get());
        screen->setPicture(picture.get());
        screen->show();
        game->update();
    }

    template <class T>
    T* named(const std::string& name)
    {
        return dynamic_cast<T*>(control(*screen, name));
    }
    std::string text(const std::string& labelName) { return named<Label>(labelName)->getText(); }

    /// A digest of the pixels of the last frame under the control.
    std::uint64_t frameDigest(const std::string& controlName)
    {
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
        now += 34;
        game->update();
    }
    void runTicks(int ticks)
    {
        const int until = ThinkScheduler::instance().tickCount() + ticks;
        for (int frames = 0; frames < 10 * ticks && ThinkScheduler::instance().tickCount() < until; ++frames)
            frame();
    }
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
        for (int hints = 0; hints < 100 && !screen->board()->isSolved(); ++hints) {
            clickControl(GameDialog::kHintName);
            runTicks(Layout::kHighlightTicks + 1);
        }
        ASSERT_TRUE(screen->board()->isSolved());
    }

    /// A digest of the board's pixels on the display.
    std::uint64_t boardDigest()
    {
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
        while (!screen->isFinished() && frames++ < 400) {
            frame();
            if (screen->state() != GameDialog::kFinishing)
                continue;
            // The first step ran after this frame was drawn.
            if (frozen.empty()) {
                frozen = text(GameDialog::kTimeName);
                continue;
            }
            calendar += 1;
            EXPECT_EQ(text(GameDialog::kTimeName), frozen) << "the clock stands still";
            EXPECT_FALSE(screen->board()->showGrid());
            const std::uint64_t digest = boardDigest();
            if (runs.empty() || runs.back() != digest)
                runs.push_back(digest);
        }
        EXPECT_EQ(screen->state(), GameDialog::kFinished);
        // Steps 1, 3, 5 and 7 show the congratulation, 2, 4 and 6 the picture.
        EXPECT_EQ(runs.size(), 7u);
        if (runs.size() == 7u) {
            EXPECT_NE(runs[0], runs[1]);
            for (std::size_t i = 2; i < runs.size(); ++i)
                EXPECT_EQ(runs[i], runs[i - 2]) << i;
        }
        return ThinkScheduler::instance().tickCount() - start;
    }

    OnDeckFactoryHelper bucketHelper;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<ChooseModeDlg> preview;
    std::unique_ptr<GameDialog> screen;
};

TEST_F(GameDialogTest, PlaceGameCarriesTurnsAndDropsAPieceThenFinishesByHintsAndBlinks)
{
    choose(ChooseModeDlg::kRotateId);
    start();
    frame();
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
    EXPECT_EQ(game->ui.carriedImage, held->currentTexture());
    // Over the empty board, the piece as the pointer carries it, turned as it is.
    const int px0 = 200;
    const int py0 = 200;
    for (int turn = 0; turn < 2; ++turn) {
        // The pointer moves with the frame's events, after its drawing.
        warpPointer(px0, py0);
        frame();
        frame();
        const Pixels shown = readPixels(display->lastFrame);
        for (auto [px, py] : {std::pair{0, 0}, std::pair{49, 0}, std::pair{0, 49}, std::pair{49, 49}, std::pair{20, 30}}) {
            int ux = px;
            int uy = py;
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
        EXPECT_EQ(game->ui.carriedImage, held->currentTexture());
        EXPECT_EQ(screen->heldPiece(), held);
    }

    click(kBoardX + 50 * held->homeColumn() + 25, kBoardY + 50 * held->homeRow() + 25);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(game->ui.carriedImage, 0);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");

    finishByHints();
    EXPECT_EQ(text(GameDialog::kHintsName), std::to_string(screen->board()->hints()));
    EXPECT_GE(screen->board()->hints(), 47);
    // Once solved, the board takes no hint, move or turn.
    const int hints = screen->board()->hints();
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
    clickControl(GameDialog::kShowGridName);
    frame();
    EXPECT_FALSE(gridBox->checked);
    EXPECT_FALSE(screen->board()->showGrid());
    EXPECT_NE(frameDigest(GameDialog::kShowGridName), gridBoxOn) << "the box is drawn off";
    clickControl(GameDialog::kHintName);
    EXPECT_EQ(screen->board()->hints(), hints) << "nor during the finish sequence";
    EXPECT_GE(ticks, 70);
    EXPECT_LE(ticks, 72);
    EXPECT_EQ(screen->board()->moves(), 1);
    EXPECT_FALSE(screen->quitRequested());
}

TEST_F(GameDialogTest, SwapGameHidesTheBucketsExchangesAndFinishesByHints)
{
    choose(ChooseModeDlg::kSwapModeId);
    choose(ChooseModeDlg::kHintId);
    start();
    EXPECT_FALSE(named<Canvas>(GameDialog::kHintCanvasName)->visible);
    for (int n = 1; n <= 6; ++n)
        for (const char* format : {GameDialog::kBucketNameFormat, GameDialog::kCycleNameFormat,
                                   GameDialog::kCountNameFormat})
            EXPECT_EQ(timesShown(*screen, (boost::format(format) % n).str()), 0) << format << n;
    EXPECT_NE(control(*screen, "cus_PlayScreen_OnDeck1"), nullptr) << "hidden, still owned";

    runTicks(12);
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

TEST_F(GameDialogTest, APieceDraggedFromABucketDropsOnTheCellUnderTheRelease)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    auto* first = named<PieceBucket>("cus_PlayScreen_OnDeck1");
    auto* second = named<PieceBucket>("cus_PlayScreen_OnDeck2");
    const Rect from = first->getAbsoluteRect();
    const Rect other = second->getAbsoluteRect();
    const auto drag = [&](int toX, int toY) {
        pushButton(true, from.x + 25, from.y + 25);
        pushMotion(toX, toY);
        pushButton(false, toX, toY);
        frame();
    };
    const auto cellCentre = [](int column, int row) {
        return std::pair{kBoardX + 50 * column + 25, kBoardY + 50 * row + 25};
    };

    Piece* dragged = first->shownPiece();
    auto [x, y] = cellCentre(2, 1);
    drag(x, y);
    EXPECT_EQ(screen->board()->pieceAt(2, 1), dragged);
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(game->ui.carriedImage, 0);
    EXPECT_EQ(text(GameDialog::kMovesName), "1");

    // Released over an occupied cell or anywhere else, the piece stays in the
    // hand, and the click way still drops it.
    Piece* next = first->shownPiece();
    drag(x, y);
    EXPECT_EQ(screen->heldPiece(), next) << "an occupied cell refuses it";
    EXPECT_EQ(screen->board()->pieceAt(2, 1), dragged);
    clickControl("cus_PlayScreen_OnDeck1");
    EXPECT_EQ(first->shownPiece(), next) << "a click puts it back";
    drag(other.x + 25, other.y + 25);
    EXPECT_EQ(screen->heldPiece(), next) << "released over another bucket";
    EXPECT_NE(second->shownPiece(), next);
    std::tie(x, y) = cellCentre(3, 1);
    click(x, y);
    EXPECT_EQ(screen->board()->pieceAt(3, 1), next);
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
    EXPECT_EQ(board->selected(), board->sectors()[6]);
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
    const std::int64_t started = calendar;
    for (const Case& c : {Case{0, "0:00:00"}, Case{425, "0:07:05"}, Case{3725, "1:02:05"},
                          Case{43259, "12:00:59"}, Case{360000, "100:00:00"}}) {
        calendar = started + c.seconds;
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
        if (ZK_Game::instance()->ui.topModal() != asking)
            return;
        ++frames;
        carriedImage = ZK_Game::instance()->ui.carriedImage;
        shownInBucket = bucket->shownPiece();
    }
    DialogBox* asking = nullptr;
    PieceBucket* bucket = nullptr;
    int frames = 0;
    int carriedImage = -1;
    Piece* shownInBucket = nullptr;
};

TEST_F(GameDialogTest, QuitWhileCarryingPutsThePieceBackIntoItsBucketThenAsks)
{
    choose(ChooseModeDlg::kPlaceModeId);
    start();
    IniBasedDialog leaveGame(dialogs.get(), "dlg_LeaveGame");
    screen->quitConfirmation = &leaveGame;
    auto* third = named<PieceBucket>("cus_PlayScreen_OnDeck3");
    ASSERT_NE(third, nullptr);
    const int before = third->count();
    const Rect bucketAt = third->getAbsoluteRect();
    click(bucketAt.x + 25, bucketAt.y + 25);
    Piece* held = screen->heldPiece();
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(third->count(), before - 1);

    QuestionWatch watch;
    watch.asking = &leaveGame;
    watch.bucket = third;
    game->drawListener = &watch;
    // The quit click asks; Escape, already waiting, answers No.
    const Rect quit = control(*screen, GameDialog::kQuitName)->getAbsoluteRect();
    pushClick(quit.x + quit.w / 2, quit.y + quit.h / 2);
    pushKey(true, SDLK_ESCAPE);
    pushKey(false, SDLK_ESCAPE);
    frame();
    game->drawListener = nullptr;

    EXPECT_GT(watch.frames, 0) << "the question was asked";
    EXPECT_EQ(watch.carriedImage, 0) << "the pointer carries nothing while it is asked";
    EXPECT_EQ(watch.shownInBucket, held) << "the piece is back on top of its bucket";
    EXPECT_FALSE(screen->quitRequested());
    EXPECT_EQ(screen->heldPiece(), nullptr);
    EXPECT_EQ(third->count(), before);
    EXPECT_EQ(text(GameDialog::kMovesName), "0") << "putting it back is no move";
}

TEST_F(GameDialogTest, QuitWithoutAConfirmationEndsTheGameAtOnce)
{
    start();
    clickControl(GameDialog::kQuitName);
    EXPECT_TRUE(screen->quitRequested());
    EXPECT_FALSE(screen->isFinished());
}

} // namespace
} // namespace testing_support
