#pragma once

#include "game/records/SavedGame.h"

class JigsawBoard;

/// A jigsaw board as a saved game keeps it, and back again.
namespace SavedGameJigsaw {

/// Writes the board's cut (count and seed), table, pieces from the bottom of
/// the pile up, moves and hint halves into game and makes it a jigsaw game;
/// the picture, the choices and the clock are the caller's.
void keep(const JigsawBoard& board, SavedGame& game);

/// Lays a kept jigsaw game out on board, whose cut and table must be the
/// game's; false, leaving the board as it was, when game is no jigsaw game
/// of that cut and table, or its pieces do not fit the cut (see
/// JigsawBoard::restore) or are kept home where they are not.
bool resume(const SavedGame& game, JigsawBoard& board);

} // namespace SavedGameJigsaw
