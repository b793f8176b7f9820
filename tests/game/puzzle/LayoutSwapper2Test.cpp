/*
 * Checks the swap board from the cut to the solved picture, along with the patterns it is cut by.
 * SetUp prepares real sounds, the mixer, a picture and a small play screen; a test then calls
 * makeBoard, more than once if it likes, with a seed that settles the cut and the mixing. Sectors
 * stay in place while pieces change between them, and holderOf and homeColour link the two. A
 * dealt or exchanged piece starts at size 0 and grows by think ticks, so runTicks comes before
 * checks of full-size pixels, of solving or of hints.
 */
#include "Graphics/Display.h"
#include "game/puzzle/LayoutSwapper2.h"
#include "game/puzzle/PatternRect.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Sector.h"
#include "game/puzzle/Shuffle.h"
#include "game/puzzle/SwapPiece.h"

#include "Core/Audio/AlertBeep.h"
#include "Core/Assets/AssetManager.h"
#include "Core/Audio/Audio.h"
#include "Core/Files/IniFile.h"
#include "Core/Audio/SoundEffect.h"
#include "Core/Loop/ThinkScheduler.h"
#include "PlayScreenParts.h"
#include "PuzzleFixture.h"
#include "UI/Label.h"
#include "SineTone.h"
#include "UI/Container.h"
#include "WaveEncoder.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using testing_support::blend;
using testing_support::logText;
using testing_support::nearColour;
using testing_support::place;
using testing_support::Pixels;
using testing_support::PuzzleFixture;
using testing_support::readPixels;
using testing_support::writeFile;

namespace {

// The tint laid over a selected sector and over a hinted one.
const std::uint32_t kRed = 0xff0000;
// The colour of the grid lines, mixed half and half with the picture below.
const std::uint32_t kGrey = 0x646464;
const int kHalf = 127;
// Each name serves as the WAV file's name, as the section in the assets file and as the key for
// getSoundEffect. soundsPlaying reports in this order.
const char* const kSounds[] = {"snd_Button", "snd_NotHere", "snd_Swap"};

/// A play screen that shows only the moves.
const char* const kMovesOnly =
    "[dlg_Play]\nPosition = 0, 0, 640, 480\nControls = lbl_PlayScreen_Moves\n"
    "[lbl_PlayScreen_Moves]\nType = Label\nPosition = 0, 0, 40, 20\n";

int beeps = 0;
void countBeep()
{
    ++beeps;
}

/// A swap board at (100, 80) on the display (at (60, 50) on a screen at
/// (40, 30)), the game's three board sounds as real WAV files in an assets
/// file, the mixer open and the alert beep counted.
class LayoutSwapper2Test : public PuzzleFixture {
protected:
    static constexpr int kX = 100;
    static constexpr int kY = 80;
    static constexpr int kFrequency = 22050;
    static constexpr int kChannels = 2;

    void SetUp() override
    {
        PuzzleFixture::SetUp();
        std::filesystem::create_directories("sounds");
        std::string assetsText;
        for (const char* name : kSounds) {
            writeFile(std::string("sounds/") + name + ".wav",
                      encodeWave(sineTone(440, 3000, kFrequency, kChannels), kChannels, kFrequency));
            assetsText += std::string("[") + name + "]\nType=SoundEffect\nFilename=sounds\\" + name +
                          ".wav\nGroup=FX\n\n";
        }
        writeFile("Assets_Swap.ini", assetsText);
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        // Mix_QuerySpec gives 0 while no device is open. Teardown here stops the channels but does
        // not close the mixer, so a later test may find it open and must not open it twice.
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0)
            openAudio(kFrequency, AUDIO_S16LSB, kChannels, 2048);
        ini = std::make_unique<IniFile>("Assets_Swap.ini");
        ini->load();
        assets = std::make_unique<AssetManager>(*ini, Display::current);
        useAssets(assets.get());
        beeps = 0;
        zel::setAlertSink(&countBeep);
        picture = std::make_unique<Picture>(*display, kPng);
        playScreen = std::make_unique<testing_support::PlayScreenParts>(kMovesOnly, testing_support::Choices(),
                                                                        picture.get(), uiContext());
        place(screen, "screen", Rect{40, 30, 560, 420});
        ui().addChild(&screen);
    }

    void TearDown() override
    {
        // Taken down from the user to the used: screen holds a plain pointer to the board, the
        // board reports to the play screen and shows the picture, and the play screen was built on
        // the picture. Another order would leave one of them pointing at something already gone.
        screen.children.clear();
        board.reset();
        playScreen.reset();
        picture.reset();
        zel::setAlertSink(nullptr);
        // Stops every channel while the sound effects still exist; assets itself is freed only
        // with the fixture, after TearDown.
        Mix_HaltChannel(-1);
        PuzzleFixture::TearDown();
        useAssets(nullptr);
    }

    /// A board cut from the picture; its pieces have not grown yet.
    void makeBoard(int difficulty, bool rotatable, unsigned seed = 1)
    {
        // The assignment below destroys the previous board, so the screen must drop its pointer
        // first. Pointers to old sectors and pieces are dead after this call.
        screen.children.clear();
        board = std::make_unique<LayoutSwapper2>(uiContext(), difficulty, rotatable);
        board->name = "cus_Board";
        board->setRect(Rect{60, 50, 400, 300});
        board->setListener(playScreen->screen.get());
        screen.addChild(board.get());
        // Set right before setPicture, because the cut and the mixing happen there and draw from
        // rand. The same seed gives the same board again, provided nothing draws in between.
        std::srand(seed);
        board->setPicture(picture.get());
    }

    /// The moves label's text.
    std::string movesShown() const
    {
        auto* label = dynamic_cast<Label*>(playScreen->screen->controlsByName.at(GameDialog::kMovesName));
        return label ? label->getText() : "";
    }

    Sector* sector(int index) const { return board->sectors().at(index); }

    /// The picture's colour at (x, y) of the piece, upright.
    static std::uint32_t homeColour(const SwapPiece* piece, int x, int y)
    {
        // Board and picture share one coordinate system, so a sector's rectangle is also the place
        // in the picture its own piece was cut from.
        const Rect& home = piece->homeSector()->rect();
        return pictureColour(home.x + x, home.y + y);
    }

    /// The sector that holds the piece cut for index.
    Sector* holderOf(int index) const
    {
        for (Sector* s : board->sectors())
            if (s->piece()->homeIndex() == index)
                return s;
        return nullptr;
    }

    // Presses and releases in the middle of the sector, then runs one frame to deliver both. The
    // clock is not moved, unlike in runTicks, so clicking does not make pieces grow.
    void click(const Sector* s, int button = SDL_BUTTON_LEFT)
    {
        const Rect& r = s->rect();
        pushButton(true, kX + r.x + r.w / 2, kY + r.y + r.h / 2, button);
        pushButton(false, kX + r.x + r.w / 2, kY + r.y + r.h / 2, button);
        game->update();
    }

    /// Runs frames, 11 ms apart, until ticks think ticks have passed.
    void runTicks(int ticks)
    {
        ThinkScheduler& scheduler = ThinkScheduler::instance();
        const int until = scheduler.tickCount() + ticks;
        // The cap of 2000 frames keeps a stalled scheduler from hanging the test. The check after
        // the loop catches that case, and also a last frame that ran more than one tick and
        // overshot.
        for (int frames = 0; frames < 2000 && scheduler.tickCount() < until; ++frames) {
            now += 11;
            game->update();
        }
        ASSERT_EQ(scheduler.tickCount(), until);
    }

    Pixels frame()
    {
        game->update();
        return readPixels(display->surface());
    }

    /// Pixels of the board's area that differ from the picture.
    int strayPixels(const Pixels& shown) const
    {
        int stray = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                stray += shown.at(kX + x, kY + y) != pictureColour(x, y);
        return stray;
    }

    /// Pixels of the board's area that differ from what the pieces in their
    /// sectors show, upright and unscaled (whole-block boards only).
    int strayPixelsAgainstPieces(const Pixels& shown) const
    {
        // Counts on sectors of 100 by 100 pixels. It reads each piece at its home place, so the
        // pieces must be fully grown and the grid and tints out of the way.
        int stray = 0;
        for (const Sector* s : board->sectors())
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    stray += shown.at(kX + s->rect().x + x, kY + s->rect().y + y) !=
                             homeColour(s->piece(), x, y);
        return stray;
    }

    /// Exchanges and turns, by clicks, until every piece is home upright;
    /// the number of exchanges.
    int solveByClicks()
    {
        // Goes through the sectors in order. The exchange brings the right piece into s and sends
        // the wrong one to where that piece was, so a finished sector is not disturbed later and
        // each sector costs one exchange at most. No sector may be selected at the start, or the
        // first click would exchange instead of select.
        int exchanges = 0;
        for (Sector* s : board->sectors()) {
            if (s->piece()->homeIndex() != s->index()) {
                click(s);
                click(holderOf(s->index()));
                ++exchanges;
            }
            while (s->piece()->rotation() != 0)
                click(s, SDL_BUTTON_RIGHT);
        }
        return exchanges;
    }

    bool sounding(const char* name)
    {
        SoundEffect* effect = assets->getSoundEffect(name).get();
        // The test for a channel of 0 or more matters: Mix_Playing(-1) would count all the
        // channels and report some other sound.
        return effect && effect->channel() >= 0 && Mix_Playing(effect->channel());
    }

    /// The board sounds sounding now, separated by blanks.
    std::string soundsPlaying()
    {
        std::string playing;
        for (const char* name : kSounds)
            if (sounding(name))
                playing += std::string(playing.empty() ? "" : " ") + name;
        return playing;
    }

    // Declared before assets, which is built from it, so that it is also destroyed after it.
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<AssetManager> assets;
    std::unique_ptr<Picture> picture;
    std::unique_ptr<LayoutSwapper2> board;
    std::unique_ptr<testing_support::PlayScreenParts> playScreen;
    Container screen;
};

TEST(CuttingPatternTest, EachDifficultyAllowsItsPatternsAndEveryPatternTilesTheBlock)
{
    const std::size_t counts[] = {1, 8, 11};
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        const std::vector<CuttingPattern> patterns = cuttingPatterns(difficulty);
        ASSERT_EQ(patterns.size(), counts[difficulty]);
        for (const CuttingPattern& pattern : patterns) {
            // Counts how often each pixel of the block is covered. Anything but 1 is wrong: 0 is a
            // gap, 2 an overlap.
            int cover[100][100] = {};
            for (const PatternRect& r : pattern) {
                EXPECT_GE(r.w, 25);
                EXPECT_GE(r.h, 25);
                for (int y = r.y; y < r.y + r.h && y < 100; ++y)
                    for (int x = r.x; x < r.x + r.w && x < 100; ++x)
                        ++cover[y][x];
            }
            int wrong = 0;
            for (auto& row : cover)
                for (int n : row)
                    wrong += n != 1;
            EXPECT_EQ(wrong, 0);
        }
    }
    // Six pieces in a block is what lets a board of difficulty 2 reach 12 * 6 = 72 sectors, the
    // limit used in the cut test below.
    EXPECT_EQ(cuttingPatterns(2)[10].size(), 6u);
    EXPECT_EQ(cuttingPatterns(2)[8][3].w, 25);
}

TEST_F(LayoutSwapper2Test, UnknownDifficultiesCutWholeBlocksWithAWarning)
{
    // One value below and one above the known range of 0 to 2; both must fall back to a single
    // pattern that is 100 pixels wide.
    for (int difficulty : {-300, 3}) {
        EXPECT_EQ(cuttingPatterns(difficulty).size(), 1u);
        EXPECT_EQ(cuttingPatterns(difficulty)[0][0].w, 100);
    }
    EXPECT_NE(logText().find("Warning: Swap board: unknown difficulty -300"), std::string::npos);
}

TEST_F(LayoutSwapper2Test, TheCutCoversTheBoardOnceWithPiecesOfTheDifficultysSizes)
{
    struct Case {
        int difficulty;
        std::size_t fewest;
        std::size_t most;
        int smallestSide;
    };
    // The board has 4 by 3 blocks of 100 pixels, so 12 sectors is the least. Four pieces of 50 by
    // 50 in a block make 48 the most for difficulty 1, and six in a block make 72 for difficulty
    // 2.
    const Case cases[] = {{0, 12, 12, 100}, {1, 12, 48, 50}, {2, 12, 72, 25}};
    for (const Case& c : cases) {
        // Gathered over all six seeds, since a single cut need not contain the narrowest piece.
        int smallest = 100;
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + " seed " +
                         std::to_string(seed));
            makeBoard(c.difficulty, false, seed);
            const std::vector<Sector*>& sectors = board->sectors();
            EXPECT_GE(sectors.size(), c.fewest);
            EXPECT_LE(sectors.size(), c.most);
            // Static keeps 120,000 ints off the stack, but the counts then survive from seed to
            // seed and have to be cleared each time.
            static int cover[300][400];
            std::fill(&cover[0][0], &cover[0][0] + 300 * 400, 0);
            std::vector<int> homes;
            for (std::size_t i = 0; i < sectors.size(); ++i) {
                const Sector* s = sectors[i];
                EXPECT_EQ(s->index(), static_cast<int>(i));
                EXPECT_EQ(s->drawnWidth(), 0);
                EXPECT_EQ(s->piece()->homeSector()->index(), s->piece()->homeIndex());
                homes.push_back(s->piece()->homeIndex());
                smallest = std::min({smallest, s->rect().w, s->rect().h});
                for (int y = s->rect().y; y < s->rect().y + s->rect().h; ++y)
                    for (int x = s->rect().x; x < s->rect().x + s->rect().w; ++x)
                        ++cover[y][x];
            }
            int wrong = 0;
            for (auto& row : cover)
                for (int n : row)
                    wrong += n != 1;
            EXPECT_EQ(wrong, 0) << "every pixel of the board in exactly one sector";
            std::sort(homes.begin(), homes.end());
            // Sorted, the home indices must read 0, 1, 2 and so on; a piece lost or held twice
            // would break the run.
            std::vector<int> all(sectors.size());
            std::iota(all.begin(), all.end(), 0);
            EXPECT_EQ(homes, all) << "each piece in exactly one sector";
        }
        EXPECT_EQ(smallest, c.smallestSide) << "difficulty " << c.difficulty;
    }
}

TEST_F(LayoutSwapper2Test, MixingIsSixOnePassShufflesAfterTheCut)
{
    for (unsigned seed : {3u, 17u, 4242u}) {
        makeBoard(0, false, seed);
        std::srand(seed);
        // Replays the board's own use of rand: one draw for each of the 12 blocks, even though
        // difficulty 0 has a single pattern to choose, then the shuffles. An extra or missing draw
        // in the cut would change the expected order.
        for (int block = 0; block < 12; ++block)
            std::rand();
        std::vector<int> expected(12);
        std::iota(expected.begin(), expected.end(), 0);
        for (int pass = 0; pass < 6; ++pass)
            shuffleInPlace(expected);
        std::vector<int> dealt;
        for (const Sector* s : board->sectors())
            dealt.push_back(s->piece()->homeIndex());
        EXPECT_EQ(dealt, expected) << "seed " << seed;
        runTicks(10);
        EXPECT_FALSE(board->isSolved());
    }
}

TEST_F(LayoutSwapper2Test, PiecesGrowFromTheMiddleOfTheirSectorsToFullSize)
{
    makeBoard(0, false, 5);
    board->setShowGrid(false);
    const Sector* whole = sector(4);
    const Rect& r = whole->rect();
    // A 100-pixel sector gains 10 pixels a tick, so it is at 50 after five ticks and full after
    // ten.
    runTicks(5);
    EXPECT_EQ(whole->drawnWidth(), 50);
    EXPECT_EQ(whole->drawnHeight(), 50);
    Pixels shown = frame();
    // Drawn at half size into the middle: the sector's point 25 + d shows
    // the piece's point 2 d.
    for (int d : {4, 20, 40})
        EXPECT_TRUE(nearColour(shown.at(kX + r.x + 25 + d, kY + r.y + 25 + d),
                               homeColour(whole->piece(), 2 * d, 2 * d), 3))
            << d;
    runTicks(5);
    EXPECT_EQ(whole->drawnWidth(), 100);
    EXPECT_EQ(whole->drawnHeight(), 100);
    shown = frame();
    EXPECT_EQ(strayPixelsAgainstPieces(shown), 0);
    runTicks(1);
    EXPECT_FALSE(board->isDirty()) << "grown pieces no longer repaint the board";

    makeBoard(2, false, 5);
    const Sector* narrow = nullptr;
    for (const Sector* s : board->sectors())
        if (s->rect().w == 25)
            narrow = s;
    ASSERT_NE(narrow, nullptr) << "this seed cuts a 25-pixel strip";
    runTicks(10);
    // A tenth of 25 is 2.5, cut to 2 pixels a tick: 20 after ten ticks and 24 after twelve. The
    // thirteenth step would reach 26 and is held at 25, so boards with such strips need 13 ticks,
    // not 10.
    EXPECT_EQ(narrow->drawnWidth(), 20);
    runTicks(2);
    EXPECT_EQ(narrow->drawnWidth(), 24);
    runTicks(1);
    EXPECT_EQ(narrow->drawnWidth(), 25) << "thirteen ticks, the last step cut back";
}

TEST_F(LayoutSwapper2Test, ClicksSelectDeselectAndExchangeWithTheirSoundsAndMoves)
{
    makeBoard(0, false, 7);
    board->setShowGrid(false);
    runTicks(10);
    Sector* first = sector(1);
    Sector* second = sector(6);
    SwapPiece* firstPiece = first->piece();
    SwapPiece* secondPiece = second->piece();
    const Rect& r = first->rect();

    click(first);
    EXPECT_EQ(board->selected(), first);
    EXPECT_EQ(soundsPlaying(), "snd_Button");
    Pixels shown = frame();
    for (int d : {0, 40, 99})
        EXPECT_TRUE(nearColour(shown.at(kX + r.x + d, kY + r.y + d),
                               blend(homeColour(firstPiece, d, d), kRed, kHalf), 2))
            << "the selected sector is tinted red at " << d;
    // Whole blocks are numbered down the columns, three to a column, so the right-hand neighbour
    // of sector 1 is sector 4.
    EXPECT_EQ(shown.at(kX + r.x + 100, kY + r.y + 50),
              homeColour(sector(4)->piece(), 0, 50))
        << "the tint stops at the sector";

    // Silences the earlier sound, which would otherwise still be playing and show up in the next
    // check.
    Mix_HaltChannel(-1);
    click(first);
    EXPECT_EQ(board->selected(), nullptr);
    EXPECT_EQ(soundsPlaying(), "snd_NotHere");
    EXPECT_EQ(board->moves(), 0);
    shown = frame();
    EXPECT_EQ(shown.at(kX + r.x + 40, kY + r.y + 40), homeColour(firstPiece, 40, 40));

    Mix_HaltChannel(-1);
    click(first);
    click(second);
    EXPECT_EQ(board->selected(), nullptr);
    EXPECT_EQ(first->piece(), secondPiece);
    EXPECT_EQ(second->piece(), firstPiece);
    // Both pieces start again from nothing after an exchange, so ten ticks have to pass before the
    // pixels can be compared.
    EXPECT_EQ(first->drawnWidth(), 0);
    EXPECT_EQ(second->drawnHeight(), 0);
    EXPECT_EQ(board->moves(), 1);
    EXPECT_EQ(movesShown(), "1");
    EXPECT_TRUE(sounding("snd_Swap"));

    runTicks(10);
    shown = frame();
    EXPECT_EQ(shown.at(kX + r.x + 30, kY + r.y + 40), homeColour(secondPiece, 30, 40))
        << "the second piece, untinted, in the first sector";
    EXPECT_EQ(shown.at(kX + second->rect().x + 30, kY + second->rect().y + 40),
              homeColour(firstPiece, 30, 40));

    Mix_HaltChannel(-1);
    // The board covers x from kX to kX + 399, so this is the first column outside it.
    pushClick(kX + 400, kY + 100);
    game->update();
    EXPECT_EQ(board->selected(), nullptr) << "a click beside the board reaches nothing";
    EXPECT_EQ(soundsPlaying(), "");
}

TEST_F(LayoutSwapper2Test, OtherButtonsTurnOnlyRotatablePiecesAndCountNothing)
{
    makeBoard(0, false);
    runTicks(10);
    click(sector(2), SDL_BUTTON_RIGHT);
    EXPECT_EQ(soundsPlaying(), "snd_NotHere") << "a piece that cannot turn refuses with the no sound";
    EXPECT_EQ(board->refusalRect().x, sector(2)->rect().x) << "and a mark on its sector";
    EXPECT_EQ(board->refusalRect().w, sector(2)->rect().w);
    Mix_HaltChannel(-1);
    click(sector(2), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(soundsPlaying(), "snd_NotHere") << "every other button asks a turn too";
    Mix_HaltChannel(-1);
    EXPECT_EQ(sector(2)->piece()->rotation(), 0);
    // A piece that cannot turn has no turned texture, and 0 is what it gives for one.
    EXPECT_EQ(sector(2)->piece()->texture(1), 0);
    runTicks(Layout::kRefusalTicks + 1);
    EXPECT_EQ(board->refusalRect().w, 0) << "the mark is brief";

    makeBoard(0, true);
    board->setShowGrid(false);
    runTicks(10);
    SwapPiece* piece = sector(2)->piece();
    const int before = piece->rotation();
    click(sector(2), SDL_BUTTON_RIGHT);
    EXPECT_EQ(piece->rotation(), (before + 1) % 4);
    EXPECT_EQ(board->selected(), nullptr);
    EXPECT_EQ(board->moves(), 0);
    EXPECT_EQ(soundsPlaying(), "") << "turning makes no sound";
    EXPECT_EQ(sector(2)->drawnWidth(), 100) << "and does not regrow the piece";

    while (piece->rotation() != 1)
        click(sector(2), SDL_BUTTON_RIGHT);
    const Pixels shown = frame();
    const Rect& r = sector(2)->rect();
    // A clockwise quarter turn takes the upright point (x, y) to (99 - y, x), so the piece's point
    // (3, 10) shows at (89, 3).
    EXPECT_EQ(shown.at(kX + r.x + 99 - 10, kY + r.y + 3), homeColour(piece, 3, 10))
        << "a quarter turn clockwise";
}

TEST_F(LayoutSwapper2Test, SolvingByExchangesAndTurnsCountsOnlyOnceThePiecesHaveWidened)
{
    for (int difficulty : {0, 2}) {
        SCOPED_TRACE(difficulty);
        makeBoard(difficulty, true, 11);
        board->setShowGrid(false);
        // Thirteen ticks are enough for the 25-pixel strips of difficulty 2 as well.
        runTicks(13);
        const int moves = solveByClicks();
        int exchanges = 0;
        // An exchange leaves both its sectors at width 0 and no ticks have run since, so this
        // finds the sectors that took part. It makes sure the test did not begin with a solved
        // board.
        for (const Sector* s : board->sectors())
            exchanges += s->drawnWidth() == 0;
        EXPECT_GT(exchanges, 0);
        EXPECT_EQ(board->moves(), moves);
        EXPECT_EQ(movesShown(), std::to_string(moves));
        EXPECT_FALSE(board->isSolved()) << "the last pieces are still growing";
        // After nine ticks even a 100-pixel piece is only 90 wide, so the board must not count as
        // solved yet; four more make the 13 that the narrowest strips need.
        runTicks(9);
        EXPECT_FALSE(board->isSolved());
        runTicks(4);
        EXPECT_TRUE(board->isSolved());
        EXPECT_EQ(strayPixels(frame()), 0) << "the board shows the picture";
    }
}

TEST_F(LayoutSwapper2Test, HintsSendOneGrownPieceHomeUprightAndBeepWhileAHighlightIsShown)
{
    makeBoard(0, true, 21);
    board->setShowGrid(false);
    runTicks(10);
    solveByClicks();
    runTicks(10);
    ASSERT_TRUE(board->isSolved());
    const int moves = board->moves();
    board->hint();
    EXPECT_EQ(board->hints(), 0) << "nothing to mend on a solved board";
    EXPECT_EQ(board->hintRect().w, 0);

    // From the solved board, pieces 2 and 5 change places and each is turned once. That makes
    // exactly two sectors to mend, and one exchange more than moves, which the later checks count
    // on.
    SwapPiece* piece2 = sector(2)->piece();
    SwapPiece* piece5 = sector(5)->piece();
    click(sector(2));
    click(sector(5));
    click(sector(2), SDL_BUTTON_RIGHT);
    click(sector(5), SDL_BUTTON_RIGHT);
    board->hint();
    EXPECT_EQ(board->hints(), 0) << "pieces still growing are no candidates";
    EXPECT_EQ(sector(5)->piece(), piece2);

    runTicks(10);
    Mix_HaltChannel(-1);
    // Of the two candidates, sectors 2 and 5, the one-pass shuffle puts 5
    // first: its piece goes home to 2, upright, and 2's piece comes to 5 still
    // turned.
    board->hint();
    EXPECT_EQ(board->hints(), 1);
    EXPECT_EQ(board->moves(), moves + 1) << "a hint is no move";
    EXPECT_EQ(sector(2)->piece(), piece2);
    EXPECT_EQ(piece2->rotation(), 0);
    EXPECT_EQ(sector(5)->piece(), piece5);
    EXPECT_EQ(piece5->rotation(), 1);
    EXPECT_EQ(board->hintRect().x, sector(2)->rect().x);
    EXPECT_EQ(board->hintRect().y, sector(2)->rect().y);
    EXPECT_EQ(board->hintRect().w, 100);
    EXPECT_TRUE(sounding("snd_Swap"));
    EXPECT_EQ(beeps, 0);
    // Long enough for the exchanged pieces to grow back, yet short enough that the highlight is
    // still there.
    runTicks(10);
    const Rect& home = sector(2)->rect();
    Pixels shown = frame();
    EXPECT_TRUE(nearColour(shown.at(kX + home.x + 30, kY + home.y + 60),
                           blend(homeColour(piece2, 30, 60), kRed, kHalf), 2))
        << "the highlight over the piece's home";

    board->hint();
    EXPECT_EQ(beeps, 1) << "a highlight is still shown";
    EXPECT_EQ(board->hints(), 1);
    // The refused hint has left the piece alone; it still waits, at home but turned, for the next
    // hint.
    EXPECT_EQ(piece5->rotation(), 1);

    runTicks(20);
    EXPECT_EQ(board->hintRect().w, 0);
    shown = frame();
    EXPECT_EQ(shown.at(kX + home.x + 30, kY + home.y + 60), homeColour(piece2, 30, 60));
    board->hint();
    EXPECT_EQ(board->hints(), 2) << "a piece at home but turned is turned upright";
    EXPECT_EQ(sector(5)->piece(), piece5);
    EXPECT_EQ(piece5->rotation(), 0);
    EXPECT_EQ(board->hintRect().x, sector(5)->rect().x);
    // Every piece is now home and upright, but the one just turned by the hint is not yet full
    // size; ten ticks later the board counts as solved.
    EXPECT_FALSE(board->isSolved());
    runTicks(10);
    EXPECT_TRUE(board->isSolved());
    EXPECT_EQ(beeps, 1);
}

TEST_F(LayoutSwapper2Test, APieceShowsSqueezedInASectorOfAnotherShapeUnderTheGrid)
{
    const Sector* wide = nullptr;
    const Sector* tall = nullptr;
    for (unsigned seed = 1; seed < 200 && !(wide && tall); ++seed) {
        makeBoard(1, false, seed);
        // Cleared for each seed, because makeBoard has destroyed the sectors they pointed to and
        // both must come from the same board.
        wide = tall = nullptr;
        for (const Sector* s : board->sectors()) {
            if (s->rect().w == 100 && s->rect().h == 50)
                wide = s;
            if (s->rect().w == 50 && s->rect().h == 100)
                tall = s;
        }
    }
    ASSERT_TRUE(wide && tall);
    runTicks(10);
    SwapPiece* strip = holderOf(wide->index())->piece();
    // The mixing may already have put the strip there, in which case clicking would only select
    // and deselect the sector.
    if (tall->piece() != strip) {
        click(tall);
        click(holderOf(wide->index()));
    }
    ASSERT_EQ(tall->piece(), strip);
    runTicks(10);
    const Pixels shown = frame();
    const Rect& r = tall->rect();
    // The strip was cut 100 by 50 and is shown 50 by 100, so widths are halved and heights
    // doubled: the sector's point (20, 50) shows the piece's point (40, 25).
    for (int sx : {5, 20, 40})
        for (int sy : {10, 50, 90})
            EXPECT_TRUE(nearColour(shown.at(kX + r.x + sx, kY + r.y + sy),
                                   homeColour(strip, 2 * sx, sy / 2), 3))
                << sx << "," << sy;
    // The top line of a sector lies over its own piece, drawn after the
    // sectors before it.
    EXPECT_TRUE(nearColour(shown.at(kX + r.x + 25, kY + r.y),
                           blend(homeColour(strip, 50, 0), kGrey, kHalf), 4));
    EXPECT_TRUE(nearColour(shown.at(kX + r.x + 25, kY + r.y + 1), homeColour(strip, 50, 0), 3));
}

TEST_F(LayoutSwapper2Test, DestroyingTheBoardReleasesEveryTextureItsPiecesMade)
{
    const std::size_t before = display->registeredNameCount();
    makeBoard(2, true, 9);
    const std::size_t pieces = board->sectors().size();
    // Counts registered texture names to follow the turned copies: one name for each piece after
    // the cut, one more for each turned piece once it is drawn, and four for each piece when all
    // orientations have been asked for.
    EXPECT_EQ(display->registeredNameCount(), before + pieces) << "the upright ones only";
    runTicks(2);
    // Drawing the board makes the turned copy of each piece shown turned.
    std::size_t turned = 0;
    for (const Sector* s : board->sectors()) {
        turned += s->piece()->rotation() != 0;
        EXPECT_EQ(s->piece()->turnedCopies(), s->piece()->rotation() != 0 ? 1 : 0);
    }
    EXPECT_GT(turned, 0u);
    EXPECT_EQ(display->registeredNameCount(), before + pieces + turned);
    for (const Sector* s : board->sectors())
        for (int turns = 0; turns < SwapPiece::kOrientations; ++turns)
            EXPECT_NE(s->piece()->texture(turns), 0);
    EXPECT_EQ(display->registeredNameCount(), before + 4 * pieces);
    // The screen lets go of the board first, as in TearDown, so that the frames run at the end do
    // not reach a destroyed board.
    screen.children.clear();
    board.reset();
    EXPECT_EQ(display->registeredNameCount(), before);
    runTicks(2);
}

} // namespace
