/*
 * Translates between a live JigsawBoard and the jigsaw part of a SavedGame. keep stores the pieces
 * in stacking order, so the order of the list is itself the pile. resume splits that list into
 * places indexed by piece number and a separate stacking order, and changes the board only through
 * the final restore, so its own earlier refusals leave the board untouched.
 */
#include "game/records/SavedGameJigsaw.h"

#include "game/puzzle/jigsaw/JigsawBoard.h"

namespace SavedGameJigsaw {

void keep(const JigsawBoard& board, SavedGame& game)
{
    game.placeMode = false;
    game.jigsawMode = true;
    game.rotatable = board.turning();
    game.moves = board.moves();
    game.hintHalves = board.hintHalves();
    SavedGame::Jigsaw& jigsaw = game.jigsaw;
    // Starts from an empty record, since the loop below appends and a reused game would otherwise
    // keep its old pieces too.
    jigsaw = SavedGame::Jigsaw();
    jigsaw.count = board.pieceCount();
    jigsaw.seed = board.cut().seed();
    jigsaw.tableWidth = board.table().width;
    jigsaw.tableHeight = board.table().height;
    jigsaw.frameX = board.table().frameX;
    jigsaw.frameY = board.table().frameY;
    for (int piece : board.stacking()) {
        const JigsawBoard::Place& at = board.place(piece);
        jigsaw.pieces.push_back({piece, at.x, at.y, at.turn, at.group, board.isFixed(piece)});
    }
}

bool resume(const SavedGame& game, JigsawBoard& board)
{
    const SavedGame::Jigsaw& jigsaw = game.jigsaw;
    const JigsawBoard::Table& table = board.table();
    if (!game.jigsawMode || jigsaw.count != board.pieceCount() || jigsaw.seed != board.cut().seed() ||
        jigsaw.tableWidth != table.width || jigsaw.tableHeight != table.height || jigsaw.frameX != table.frameX ||
        jigsaw.frameY != table.frameY || jigsaw.pieces.size() != static_cast<std::size_t>(board.pieceCount()))
        return false;
    std::vector<JigsawBoard::Place> places(jigsaw.pieces.size());
    std::vector<int> stacking;
    for (const SavedGame::JigsawSpot& spot : jigsaw.pieces) {
        // Checked before it serves as an index into places: with 48 pieces, 0 to 47 pass.
        if (spot.piece < 0 || spot.piece >= board.pieceCount())
            return false;
        places[static_cast<std::size_t>(spot.piece)] = {spot.x, spot.y, spot.turn, spot.group};
        stacking.push_back(spot.piece);
    }
    // A group is home when its first piece lies upright on its place in the
    // frame; the kept flags must say the same.
    for (const SavedGame::JigsawSpot& spot : jigsaw.pieces) {
        if (spot.group < 0 || spot.group >= board.pieceCount())
            return false;
        // Needs the loop above to be complete, because a group's first piece may come later in the
        // list than the piece being checked.
        const JigsawBoard::Place& key = places[static_cast<std::size_t>(spot.group)];
        const PixelBox home = board.homeBox(spot.group);
        if (spot.home != (key.turn == 0 && key.x == home.x && key.y == home.y))
            return false;
    }
    return board.restore(places, stacking, game.moves, game.hintHalves);
}

} // namespace SavedGameJigsaw
