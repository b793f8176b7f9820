#pragma once

#include "game/records/SavedGame.h"

#include <algorithm>
#include <string>

/// Sound saved games made without a board, for the format and store tests.
namespace saved_games {

/// The place board's cells, as a sound game has them.
const int kColumns = 8;
const int kRows = 6;

/// A place game: the first 20 pieces on the board (cell n of the board
/// holds home cell 47 - n), the other 28 dealt round the six buckets in
/// list order; every third piece is turned.
inline SavedGame placeGame()
{
    SavedGame game;
    game.picture = "Animals\\cat.jpg";
    game.fingerprint = 0x0123456789abcdefull;
    game.placeMode = true;
    game.rotatable = true;
    game.guide = true;
    game.moves = 37;
    game.hintHalves = 3;
    game.seconds = 754;
    int bucketSize[SavedGame::kBuckets] = {};
    for (int n = 0; n < SavedGame::kPieces; ++n) {
        SavedGame::PieceSpot spot;
        const int home = SavedGame::kPieces - 1 - n;
        spot.homeColumn = home % kColumns;
        spot.homeRow = home / kColumns;
        spot.rotation = n % 3 == 1 ? n % 4 : 0;
        if (n < 20) {
            spot.column = n % kColumns;
            spot.row = n / kColumns;
        } else {
            spot.bucket = n % SavedGame::kBuckets;
            spot.column = bucketSize[spot.bucket]++;
        }
        game.pieces.push_back(spot);
    }
    return game;
}

/// A swap game over the 400 x 300 board in row order: at difficulty 0
/// twelve blocks of 100 x 100; at a higher one the first block is cut into
/// sixteen squares of 25 and the second into four of 50. Each sector holds
/// the piece of the sector mirrored in the list, some turned.
inline SavedGame swapGame(int difficulty = 0)
{
    SavedGame game;
    game.picture = "Animals\\dog.jpg";
    game.fingerprint = 42;
    game.placeMode = false;
    game.difficulty = difficulty;
    game.rotatable = true;
    game.moves = 5;
    game.seconds = 61;
    for (int block = 0; block < 12; ++block) {
        const int x = block % 4 * 100;
        const int y = block / 4 * 100;
        const int side = difficulty == 0 || block > 1 ? 100 : block == 0 ? 25 : 50;
        for (int dy = 0; dy < 100; dy += side)
            for (int dx = 0; dx < 100; dx += side) {
                SavedGame::SectorSpot spot;
                spot.rect = Rect{x + dx, y + dy, side, side};
                game.sectors.push_back(spot);
            }
    }
    const int count = static_cast<int>(game.sectors.size());
    for (int n = 0; n < count; ++n) {
        game.sectors[static_cast<std::size_t>(n)].pieceHome = count - 1 - n;
        game.sectors[static_cast<std::size_t>(n)].rotation = n % 5 == 0 ? 3 : 0;
    }
    return game;
}

/// A 24-piece jigsaw game, bottom of the pile first from the last piece:
/// pieces 0 and 1 home as one group, 8 and 14 a group turned once, the
/// others alone and turned by their number. The records do not know the
/// cut, so the places need only be sound in form.
inline SavedGame jigsawGame()
{
    SavedGame game;
    game.picture = "Animals\\owl.jpg";
    game.fingerprint = 0xfeedfacecafebeefull;
    game.placeMode = false;
    game.jigsawMode = true;
    game.rotatable = true;
    game.hintImage = true;
    game.moves = 12;
    game.hintHalves = 1;
    game.seconds = 300;
    SavedGame::Jigsaw& jigsaw = game.jigsaw;
    jigsaw.count = 24;
    jigsaw.seed = 0xdeadbeefu;
    jigsaw.tableWidth = 2000;
    jigsaw.tableHeight = 1600;
    jigsaw.frameX = 200;
    jigsaw.frameY = 200;
    for (int piece = 23; piece >= 0; --piece) {
        SavedGame::JigsawSpot spot;
        spot.piece = piece;
        spot.group = piece == 1 ? 0 : piece == 14 ? 8 : piece;
        spot.home = piece < 2;
        spot.turn = spot.home ? 0 : spot.group == 8 ? 1 : piece % 4;
        spot.x = spot.home ? 200 + piece * 40 : -30 + piece * 70;
        spot.y = spot.home ? 200 : 1500 - piece * 3;
        jigsaw.pieces.push_back(spot);
    }
    return game;
}

} // namespace saved_games
