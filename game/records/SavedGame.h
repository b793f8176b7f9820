#pragma once

#include "Graphics/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

/// A game left half done, as the player left it: the picture it was played
/// on, the choices of the preview, the counters and the clock, and where
/// every piece was and how it was turned. A piece held in hand has been put
/// back into a bucket before the game is kept.
///
/// Kept as a small binary file: a fixed signature, the length and a CRC-32
/// of the rest, then the fields. decode takes any bytes, as they may come
/// from a damaged or forged file: it checks the signature, the length, the
/// checksum and then that the pieces describe a game that can be played,
/// and refuses anything else with a reason.
struct SavedGame {
    /// Where a place-mode piece lies, keyed by its home cell.
    struct PieceSpot {
        int homeColumn = 0;
        int homeRow = 0;
        /// kOnBoard, or the bucket's index 0 to 5.
        int bucket = kOnBoard;
        /// On the board the cell's column and row; in a bucket the position
        /// in its list (the last one shown) and 0.
        int column = 0;
        int row = 0;
        int rotation = 0;

        bool operator==(const PieceSpot& other) const
        {
            return homeColumn == other.homeColumn && homeRow == other.homeRow &&
                   bucket == other.bucket && column == other.column && row == other.row &&
                   rotation == other.rotation;
        }
    };
    /// One swap-mode sector in the board's order: its rectangle, the home
    /// index of the piece it holds, and that piece's rotation.
    struct SectorSpot {
        Rect rect;
        int pieceHome = 0;
        int rotation = 0;

        bool operator==(const SectorSpot& other) const
        {
            return rect.x == other.rect.x && rect.y == other.rect.y && rect.w == other.rect.w &&
                   rect.h == other.rect.h && pieceHome == other.pieceHome &&
                   rotation == other.rotation;
        }
    };

    static constexpr int kOnBoard = -1;
    static constexpr int kBuckets = 6;
    static constexpr int kPieces = 48;
    /// The most sectors a board can have (six per block at difficulty 2).
    static constexpr int kMostSectors = 72;
    /// The longest picture name kept.
    static constexpr std::size_t kLongestName = 1024;

    std::string picture;
    /// Picture::fingerprint of the image the game was played on.
    std::uint64_t fingerprint = 0;
    bool placeMode = true;
    int difficulty = 0;
    bool rotatable = false;
    bool guide = false;
    bool hintImage = false;
    int moves = 0;
    int hintHalves = 0;
    int seconds = 0;
    /// Place mode: all 48 pieces.
    std::vector<PieceSpot> pieces;
    /// Swap mode: every sector.
    std::vector<SectorSpot> sectors;

    /// Every piece at home and upright: a game kept at the moment it was
    /// solved (see GameFinish).
    bool solved() const;

    std::string encode() const;
    /// Reads bytes into game; false, with why, when they are not a whole and
    /// sound saved game (game is then left unspecified).
    static bool decode(const std::string& bytes, SavedGame& game, std::string& why);
};
