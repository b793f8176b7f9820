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
/// Kept as a small binary file: a signature that ends in the format's
/// version, the length and a CRC-32 of the rest, then the fields. Version 1
/// holds place and swap games; version 2, which encode writes, adds the
/// jigsaw and reads the same for the other two modes; version 3, which
/// encode writes, keeps a place game's grid (its size in the byte of the swap
/// difficulty, and one spot per square), where the older versions' place
/// games are all of the 8 x 6 grid. decode takes any
/// bytes, as they may come from a damaged or forged file: it checks the
/// signature, the version, the length, the checksum and then that the
/// pieces describe a game that can be played, and refuses anything else
/// with a reason.
struct SavedGame {
    enum class Mode { Swap, Place, Jigsaw };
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

    /// One jigsaw piece: where it lies on the table (the top-left corner of
    /// its box as turned), its quarter turns, its group (the group's lowest
    /// piece) and whether it is fixed home in the frame.
    struct JigsawSpot {
        int piece = 0;
        int x = 0;
        int y = 0;
        int turn = 0;
        int group = 0;
        bool home = false;

        bool operator==(const JigsawSpot& other) const
        {
            return piece == other.piece && x == other.x && y == other.y && turn == other.turn &&
                   group == other.group && home == other.home;
        }
    };
    /// A jigsaw game: the cut (its piece count and seed), the table and the
    /// frame's place on it, and every piece, from the bottom of the pile up.
    struct Jigsaw {
        int count = 0;
        std::uint32_t seed = 0;
        int tableWidth = 0;
        int tableHeight = 0;
        int frameX = 0;
        int frameY = 0;
        std::vector<JigsawSpot> pieces;

        bool operator==(const Jigsaw& other) const
        {
            return count == other.count && seed == other.seed && tableWidth == other.tableWidth &&
                   tableHeight == other.tableHeight && frameX == other.frameX && frameY == other.frameY &&
                   pieces == other.pieces;
        }
    };

    static constexpr int kOnBoard = -1;
    static constexpr int kBuckets = 6;
    /// The pieces of a place game on the 8 x 6 grid.
    static constexpr int kPieces = 48;
    /// The most sectors a board can have (six per block at difficulty 2).
    static constexpr int kMostSectors = 72;
    /// The widest and highest table a jigsaw game keeps (ten times the
    /// picture's width), and how far beyond it a piece may lie.
    static constexpr int kLargestTable = 1 << 14;
    /// The longest picture name kept.
    static constexpr std::size_t kLongestName = 1024;

    std::string picture;
    /// Picture::fingerprint of the image the game was played on.
    std::uint64_t fingerprint = 0;
    /// Place mode, or else swap mode unless jigsawMode.
    bool placeMode = true;
    bool jigsawMode = false;
    /// Swap mode: 0 to 2; 0 in the other modes.
    int difficulty = 0;
    /// Place mode: the grid's size, 0 to 2 (PlaceGrid::ofSize; 1 is 8 x 6).
    int placeSize = 1;
    bool rotatable = false;
    bool guide = false;
    bool hintImage = false;
    int moves = 0;
    int hintHalves = 0;
    int seconds = 0;
    /// Place mode: every piece of the grid.
    std::vector<PieceSpot> pieces;
    /// Swap mode: every sector.
    std::vector<SectorSpot> sectors;
    /// Jigsaw mode.
    Jigsaw jigsaw;

    Mode mode() const { return jigsawMode ? Mode::Jigsaw : placeMode ? Mode::Place : Mode::Swap; }

    /// Every piece at home and upright: a game kept at the moment it was
    /// solved (see GameFinish).
    bool solved() const;

    std::string encode() const;
    /// Reads bytes into game; false, with why, when they are not a whole and
    /// sound saved game (game is then left unspecified).
    static bool decode(const std::string& bytes, SavedGame& game, std::string& why);
};
