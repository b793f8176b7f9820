#include "game/records/SavedGame.h"
#include "game/puzzle/PlaceGrid.h"

#include "Core/Files/AtomicFile.h"
#include "SavedGames.h"

#include <boost/crc.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

using saved_games::kColumns;
using saved_games::kRows;
using saved_games::jigsawGame;
using saved_games::placeGame;
using saved_games::swapGame;

void expectSameGame(const SavedGame& read, const SavedGame& written)
{
    EXPECT_EQ(read.picture, written.picture);
    EXPECT_EQ(read.fingerprint, written.fingerprint);
    EXPECT_EQ(read.placeMode, written.placeMode);
    EXPECT_EQ(read.jigsawMode, written.jigsawMode);
    EXPECT_EQ(read.difficulty, written.difficulty);
    EXPECT_EQ(read.rotatable, written.rotatable);
    EXPECT_EQ(read.guide, written.guide);
    EXPECT_EQ(read.hintImage, written.hintImage);
    EXPECT_EQ(read.moves, written.moves);
    EXPECT_EQ(read.hintHalves, written.hintHalves);
    EXPECT_EQ(read.seconds, written.seconds);
    EXPECT_TRUE(read.pieces == written.pieces);
    EXPECT_TRUE(read.sectors == written.sectors);
    EXPECT_TRUE(read.jigsaw == written.jigsaw);
}

// The bytes of a saved game of version around body, with its length and a
// checksum that fits: what a forger who knows the format writes.
std::string sealed(const std::string& body, char version = '1')
{
    boost::crc_32_type crc;
    crc.process_bytes(body.data(), body.size());
    std::string bytes = std::string("PXSAVE") + version + "\n";
    for (std::uint32_t value : {static_cast<std::uint32_t>(body.size()), crc.checksum()})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(value >> shift & 0xff));
    return bytes + body;
}

const std::size_t kHeaderSize = 16;

TEST(SavedGame, EveryKindOfGameReadsBackAsItWasKept)
{
    SavedGame longName = placeGame();
    longName.picture = std::string(SavedGame::kLongestName + 10, 'n');
    SavedGame counters = swapGame();
    counters.moves = 100000000;
    counters.hintHalves = 0;
    counters.seconds = 99999;
    counters.fingerprint = ~0ull;
    SavedGame plain = placeGame();
    plain.rotatable = false;
    plain.guide = false;
    plain.hintImage = true;
    for (SavedGame::PieceSpot& spot : plain.pieces)
        spot.rotation = 0;
    SavedGame farJigsaw = jigsawGame();
    farJigsaw.jigsaw.count = 294;
    farJigsaw.jigsaw.seed = 0;
    farJigsaw.jigsaw.tableWidth = farJigsaw.jigsaw.tableHeight = SavedGame::kLargestTable;
    farJigsaw.jigsaw.frameX = SavedGame::kLargestTable;
    for (int piece = 24; piece < 294; ++piece)
        farJigsaw.jigsaw.pieces.push_back({piece, -SavedGame::kLargestTable, 2 * SavedGame::kLargestTable, 3, piece});
    SavedGame solvedJigsaw = jigsawGame();
    for (SavedGame::JigsawSpot& spot : solvedJigsaw.jigsaw.pieces) {
        spot.home = true;
        spot.turn = 0;
    }
    SavedGame unusual = swapGame(2);
    unusual.picture = "Pictures\\\xc3\xa9t\xc3\xa9 = [x].jpg";

    const struct Case {
        const char* what;
        SavedGame game;
    } cases[] = {
        {"place mode, turned pieces in every bucket", placeGame()},
        {"place mode, nothing turnable", plain},
        {"swap mode, twelve blocks", swapGame()},
        {"swap mode, small pieces", unusual},
        {"the largest counters", counters},
        {"a jigsaw with groups at home and away", jigsawGame()},
        {"the largest jigsaw at the table's far corners", farJigsaw},
        {"a jigsaw kept as it was solved", solvedJigsaw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.game.encode();
        SavedGame read;
        std::string why;
        ASSERT_TRUE(SavedGame::decode(bytes, read, why)) << why;
        expectSameGame(read, c.game);
        EXPECT_EQ(read.encode(), bytes) << "encoding is stable";
    }

    SavedGame read;
    std::string why;
    ASSERT_TRUE(SavedGame::decode(longName.encode(), read, why)) << why;
    EXPECT_EQ(read.picture, longName.picture.substr(0, SavedGame::kLongestName)) << "a long name is cut";
}

TEST(SavedGame, BytesThatAreNoWholeSavedGameAreRefusedWithWhy)
{
    const std::string good = placeGame().encode();
    const std::string body = good.substr(kHeaderSize);
    std::string flipped = good;
    flipped[kHeaderSize + 3] ^= 0x10;
    std::string laterVersion = good;
    laterVersion[6] = '4';
    std::string noVersion = good;
    noVersion[6] = '0';
    std::string noNewline = good;
    noNewline[7] = '\r';

    const auto header = [&](std::function<void(std::string&)> change) {
        std::string edited = body;
        change(edited);
        return sealed(edited);
    };
    // The body starts with the picture name (2-byte length), then the
    // fingerprint (8), mode, difficulty, three flags, and three 4-byte counts.
    const std::size_t name = 2 + placeGame().picture.size();
    const std::size_t mode = name + 8;
    const struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"nothing", "", "not a saved game"},
        {"the signature alone", good.substr(0, 8), "not a saved game"},
        {"another file", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'), "not a saved game"},
        {"a later version", laterVersion, "a version this game cannot read"},
        {"version 0", noVersion, "a version this game cannot read"},
        {"a signature without its line end", noNewline, "not a saved game"},
        {"cut short", good.substr(0, good.size() - 1), "truncated or padded"},
        {"padded", good + '\0', "truncated or padded"},
        {"header only", good.substr(0, kHeaderSize), "truncated or padded"},
        {"a flipped bit", flipped, "checksum mismatch"},
        {"an empty sealed body", sealed(""), "bad header fields"},
        {"an empty picture name", sealed(std::string(2, '\0') + body.substr(name)), "bad header fields"},
        {"a name longer than the body", header([](std::string& b) { b[1] = '\x7f'; }), "bad header fields"},
        {"a jigsaw in the first version", header([&](std::string& b) { b[mode] = 2; }), "bad header fields"},
        {"a mode of 3", sealed(body.substr(0, mode) + '\3' + body.substr(mode + 1), '2'), "bad header fields"},
        {"difficulty 3", header([&](std::string& b) { b[mode + 1] = 3; }), "bad header fields"},
        {"a flag of 2", header([&](std::string& b) { b[mode + 3] = 2; }), "bad header fields"},
        {"moves beyond any game", header([&](std::string& b) { b[mode + 8] = '\x7f'; }), "bad header fields"},
        {"pieces cut short", sealed(body.substr(0, body.size() - 6)), "pieces cut short or trailing bytes"},
        {"a trailing byte", sealed(body + 'x'), "pieces cut short or trailing bytes"},
        {"a swap game with no sector count", sealed(body.substr(0, mode) + '\0' + body.substr(mode + 1, 17)),
         "pieces cut short or trailing bytes"},
    };
    for (const Case& c : cases) {
        SavedGame read;
        std::string why;
        EXPECT_FALSE(SavedGame::decode(c.bytes, read, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

TEST(SavedGame, PiecesThatDescribeNoPlayableGameAreRefusedWithWhy)
{
    using Change = std::function<void(SavedGame&)>;
    const auto firstInBucket = [](SavedGame& g, int bucket) -> SavedGame::PieceSpot& {
        for (SavedGame::PieceSpot& spot : g.pieces)
            if (spot.bucket == bucket)
                return spot;
        return g.pieces.front();
    };
    const auto onBoard = [](SavedGame& g, int n) -> SavedGame::PieceSpot& {
        for (SavedGame::PieceSpot& spot : g.pieces)
            if (spot.bucket == SavedGame::kOnBoard && n-- == 0)
                return spot;
        return g.pieces.front();
    };
    const struct Case {
        const char* what;
        bool placeMode;
        Change change;
        const char* why;
    } cases[] = {
        // The file holds no piece count: a game of 47 or 49 pieces reads as
        // a cut or padded one.
        {"47 pieces", true, [](SavedGame& g) { g.pieces.pop_back(); }, "pieces cut short or trailing bytes"},
        {"49 pieces", true, [](SavedGame& g) { g.pieces.push_back(g.pieces.back()); },
         "pieces cut short or trailing bytes"},
        {"a piece twice", true, [](SavedGame& g) { g.pieces[1].homeColumn = g.pieces[0].homeColumn;
                                                   g.pieces[1].homeRow = g.pieces[0].homeRow; },
         "a piece is missing or twice"},
        {"a home off the grid", true, [](SavedGame& g) { g.pieces[0].homeColumn = kColumns; },
         "a piece is missing or twice"},
        {"a home row off the grid", true, [](SavedGame& g) { g.pieces[0].homeRow = kRows; },
         "a piece is missing or twice"},
        {"a fifth turn", true, [](SavedGame& g) { g.pieces[3].rotation = 4; }, "a piece is turned beyond its turns"},
        {"a turn without turning", true, [](SavedGame& g) { g.rotatable = false; },
         "a piece is turned beyond its turns"},
        {"a cell off the board", true, [&](SavedGame& g) { onBoard(g, 0).column = kColumns; },
         "a cell is outside the board or taken twice"},
        {"a cell taken twice", true, [&](SavedGame& g) { onBoard(g, 1).column = onBoard(g, 0).column;
                                                          onBoard(g, 1).row = onBoard(g, 0).row; },
         "a cell is outside the board or taken twice"},
        {"a seventh bucket", true, [&](SavedGame& g) { firstInBucket(g, 5).bucket = 6; },
         "a bucket place does not exist"},
        {"a place past 48", true, [&](SavedGame& g) { firstInBucket(g, 2).column = SavedGame::kPieces; },
         "a bucket place does not exist"},
        {"a bucket place twice", true, [&](SavedGame& g) { firstInBucket(g, 1).column = 1; },
         "a bucket place is taken twice"},
        {"a gap in a bucket", true, [&](SavedGame& g) { firstInBucket(g, 3).column = 20; }, "a bucket has a gap"},
        {"11 sectors", false, [](SavedGame& g) { g.sectors.pop_back(); }, "a sector count no board has"},
        {"73 sectors", false, [](SavedGame& g) { g.sectors.resize(SavedGame::kMostSectors + 1); },
         "pieces cut short or trailing bytes"},
        {"a sector off the grid", false, [](SavedGame& g) { g.sectors[0].rect.x += 10; }, "a sector lies off the grid"},
        {"an empty sector", false, [](SavedGame& g) { g.sectors[0].rect.w = 0; }, "a sector lies off the grid"},
        {"a sector past the board", false, [](SavedGame& g) { g.sectors[11].rect.w = 125; },
         "a sector lies off the grid"},
        {"overlapping sectors", false, [](SavedGame& g) { g.sectors[1].rect = g.sectors[0].rect; }, "sectors overlap"},
        {"a gap between sectors", false, [](SavedGame& g) { g.sectors[0].rect.w = 75; }, "the sectors leave a gap"},
        {"a piece twice in swap mode", false, [](SavedGame& g) { g.sectors[1].pieceHome = g.sectors[0].pieceHome; },
         "a piece is missing or twice"},
        {"a piece that no sector has", false, [](SavedGame& g) { g.sectors[0].pieceHome = 12; },
         "a piece is missing or twice"},
        {"a fifth turn in swap mode", false, [](SavedGame& g) { g.sectors[2].rotation = 4; },
         "a piece is turned beyond its turns"},
    };
    for (const Case& c : cases) {
        SavedGame forged = c.placeMode ? placeGame() : swapGame();
        SavedGame read;
        std::string why;
        ASSERT_TRUE(SavedGame::decode(forged.encode(), read, why)) << c.what << ": " << why;
        c.change(forged);
        EXPECT_FALSE(SavedGame::decode(forged.encode(), read, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

TEST(SavedGame, JigsawPiecesThatDescribeNoPlayableGameAreRefusedWithWhy)
{
    using Change = std::function<void(SavedGame::Jigsaw&)>;
    const auto spotOf = [](SavedGame::Jigsaw& j, int piece) -> SavedGame::JigsawSpot& {
        for (SavedGame::JigsawSpot& spot : j.pieces)
            if (spot.piece == piece)
                return spot;
        return j.pieces.front();
    };
    const struct Case {
        const char* what;
        Change change;
        const char* why;
    } cases[] = {
        {"a count no cut has", [](SavedGame::Jigsaw& j) { j.count = 25; }, "a piece count no jigsaw has"},
        {"more than the largest count", [](SavedGame::Jigsaw& j) { j.count = 295; }, "a piece count no jigsaw has"},
        {"a piece short", [](SavedGame::Jigsaw& j) { j.pieces.pop_back(); }, "pieces cut short or trailing bytes"},
        {"a count of 48 over 24 pieces", [](SavedGame::Jigsaw& j) { j.count = 48; },
         "pieces cut short or trailing bytes"},
        {"no table", [](SavedGame::Jigsaw& j) { j.tableWidth = 0; }, "a table no game has"},
        {"a table too wide", [](SavedGame::Jigsaw& j) { j.tableWidth = SavedGame::kLargestTable + 1; },
         "pieces cut short or trailing bytes"},
        {"a frame off the table", [](SavedGame::Jigsaw& j) { j.frameY = j.tableHeight + 1; }, "a table no game has"},
        {"a piece twice", [&](SavedGame::Jigsaw& j) { spotOf(j, 5).piece = 6; }, "a piece is missing or twice"},
        {"a piece past the count", [&](SavedGame::Jigsaw& j) { spotOf(j, 5).piece = 24; },
         "a piece is missing or twice"},
        {"a fifth turn", [&](SavedGame::Jigsaw& j) { spotOf(j, 5).turn = 4; }, "a piece is turned beyond its turns"},
        {"a turn byte beyond the flags", [&](SavedGame::Jigsaw& j) { spotOf(j, 5).turn = 9; },
         "a piece is turned beyond its turns"},
        {"home but turned", [&](SavedGame::Jigsaw& j) { spotOf(j, 7).home = true; spotOf(j, 7).turn = 3; },
         "a piece is turned beyond its turns"},
        {"a group kept by a later piece", [&](SavedGame::Jigsaw& j) { spotOf(j, 3).group = 4; },
         "a group is not kept by its first piece"},
        {"a group kept by a piece of another group", [&](SavedGame::Jigsaw& j) { spotOf(j, 20).group = 14; },
         "a group is not kept by its first piece"},
        {"a group member turned otherwise", [&](SavedGame::Jigsaw& j) { spotOf(j, 14).turn = 2; },
         "a group's pieces lie otherwise"},
        {"half a group home", [&](SavedGame::Jigsaw& j) { spotOf(j, 1).home = false; spotOf(j, 1).turn = 0; },
         "a group's pieces lie otherwise"},
        {"a piece beyond the table's reach",
         [&](SavedGame::Jigsaw& j) { spotOf(j, 9).x = -SavedGame::kLargestTable - 1; },
         "pieces cut short or trailing bytes"},
    };
    for (const Case& c : cases) {
        SavedGame forged = jigsawGame();
        SavedGame read;
        std::string why;
        ASSERT_TRUE(SavedGame::decode(forged.encode(), read, why)) << c.what << ": " << why;
        c.change(forged.jigsaw);
        EXPECT_FALSE(SavedGame::decode(forged.encode(), read, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
    SavedGame upright = jigsawGame();
    upright.rotatable = false;
    SavedGame read;
    std::string why;
    EXPECT_FALSE(SavedGame::decode(upright.encode(), read, why));
    EXPECT_EQ(why, "a piece is turned beyond its turns");
}

TEST(SavedGame, OnlyAJigsawWithEveryPieceHomeIsSolved)
{
    SavedGame game = jigsawGame();
    EXPECT_FALSE(game.solved());
    for (SavedGame::JigsawSpot& spot : game.jigsaw.pieces)
        spot.home = true;
    EXPECT_TRUE(game.solved());
    game.jigsaw.pieces.clear();
    EXPECT_FALSE(game.solved());
    EXPECT_TRUE(jigsawGame().mode() == SavedGame::Mode::Jigsaw);
    EXPECT_TRUE(placeGame().mode() == SavedGame::Mode::Place);
    EXPECT_TRUE(swapGame().mode() == SavedGame::Mode::Swap);
}

TEST(SavedGame, APlaceGameOfEveryGridKeepsItsSizeAndOneSpotPerSquare)
{
    for (int size = 0; size < PlaceGrid::kSizes; ++size) {
        SCOPED_TRACE(size);
        const PlaceGrid grid = PlaceGrid::ofSize(size);
        SavedGame game = placeGame();
        game.placeSize = size;
        game.pieces.clear();
        // Every piece dealt round the buckets.
        int bucketSize[SavedGame::kBuckets] = {};
        for (int home = 0; home < grid.squares(); ++home) {
            SavedGame::PieceSpot spot;
            spot.homeColumn = home / grid.rows();
            spot.homeRow = home % grid.rows();
            spot.bucket = home % SavedGame::kBuckets;
            spot.column = bucketSize[spot.bucket]++;
            game.pieces.push_back(spot);
        }
        const std::string bytes = game.encode();
        EXPECT_EQ(bytes.substr(0, 8), "PXSAVE3\n");
        SavedGame read;
        std::string why;
        ASSERT_TRUE(SavedGame::decode(bytes, read, why)) << why;
        EXPECT_EQ(read.placeSize, size);
        EXPECT_EQ(read.difficulty, 0);
        EXPECT_EQ(read.pieces, game.pieces);

        // The same spots under another grid's size are no game.
        SavedGame other = game;
        other.placeSize = (size + 1) % PlaceGrid::kSizes;
        EXPECT_FALSE(SavedGame::decode(other.encode(), read, why));
        EXPECT_EQ(why, "pieces cut short or trailing bytes");
    }
}

std::string fixture(const char* name)
{
    std::string bytes;
    EXPECT_TRUE(zel::readWholeFile(std::string(PIXAROON_SAVES_DIR) + "/" + name, bytes)) << name;
    return bytes;
}

TEST(SavedGame, PlaceAndSwapGamesKeptInTheFirstVersionStillRead)
{
    const struct Case {
        const char* file;
        SavedGame game;
    } cases[] = {
        {"place-v1.save", placeGame()},
        {"swap-v1.save", swapGame(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixture(c.file);
        ASSERT_EQ(bytes.substr(0, 8), "PXSAVE1\n");
        SavedGame read;
        std::string why;
        ASSERT_TRUE(SavedGame::decode(bytes, read, why)) << why;
        expectSameGame(read, c.game);
        EXPECT_FALSE(read.jigsawMode);
        // Kept again they are written in the current version, the same but
        // for the version digit, the seal and, for a place game, its grid
        // (8 x 6, size 1) in the byte after the mode.
        const std::string again = read.encode();
        EXPECT_EQ(again.substr(0, 8), "PXSAVE3\n");
        std::string expected = bytes.substr(16);
        if (read.placeMode)
            expected[2 + read.picture.size() + 8 + 1] = '\1';
        EXPECT_EQ(again.substr(16), expected);
    }
}

} // namespace
} // namespace testing_support
