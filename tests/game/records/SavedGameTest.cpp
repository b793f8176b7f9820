#include "game/records/SavedGame.h"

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
using saved_games::placeGame;
using saved_games::swapGame;

void expectSameGame(const SavedGame& read, const SavedGame& written)
{
    EXPECT_EQ(read.picture, written.picture);
    EXPECT_EQ(read.fingerprint, written.fingerprint);
    EXPECT_EQ(read.placeMode, written.placeMode);
    EXPECT_EQ(read.difficulty, written.difficulty);
    EXPECT_EQ(read.rotatable, written.rotatable);
    EXPECT_EQ(read.guide, written.guide);
    EXPECT_EQ(read.hintImage, written.hintImage);
    EXPECT_EQ(read.moves, written.moves);
    EXPECT_EQ(read.hintHalves, written.hintHalves);
    EXPECT_EQ(read.seconds, written.seconds);
    EXPECT_TRUE(read.pieces == written.pieces);
    EXPECT_TRUE(read.sectors == written.sectors);
}

// The bytes of a saved game around body, with its length and a checksum that
// fits: what a forger who knows the format writes.
std::string sealed(const std::string& body)
{
    boost::crc_32_type crc;
    crc.process_bytes(body.data(), body.size());
    std::string bytes("PXSAVE1\n");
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
    std::string wrongSignature = good;
    wrongSignature[6] = '2';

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
        {"another version", wrongSignature, "not a saved game"},
        {"cut short", good.substr(0, good.size() - 1), "truncated or padded"},
        {"padded", good + '\0', "truncated or padded"},
        {"header only", good.substr(0, kHeaderSize), "truncated or padded"},
        {"a flipped bit", flipped, "checksum mismatch"},
        {"an empty sealed body", sealed(""), "bad header fields"},
        {"an empty picture name", sealed(std::string(2, '\0') + body.substr(name)), "bad header fields"},
        {"a name longer than the body", header([](std::string& b) { b[1] = '\x7f'; }), "bad header fields"},
        {"a mode of 2", header([&](std::string& b) { b[mode] = 2; }), "bad header fields"},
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

} // namespace
} // namespace testing_support
