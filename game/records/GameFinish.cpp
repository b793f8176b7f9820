/*
 * Moves a solved game out of the save store and into the record book, either as it ends, with the
 * record its caller passes, or at a later start, with one rebuilt from the save.
 */
#include "game/records/GameFinish.h"

#include "Core/MaintLog.h"
#include "game/records/SavedGameStore.h"

namespace {

const char* const kRecordedMessage = "%s - a solved game left by an earlier run is recorded";

} // namespace

namespace GameFinish {

GameRecord recordOf(const SavedGame& game, const std::string& date)
{
    GameRecord record;
    record.picture = game.picture;
    record.mode = game.jigsawMode  ? RecordBook::kJigsawMode
                  : game.placeMode ? RecordBook::kPlaceMode
                                   : RecordBook::kSwapMode;
    record.difficulty = game.placeMode || game.jigsawMode ? 0 : game.difficulty;
    // A place game of 12 squares gets 12 and one of 48 gets 0, the same values RecordBook::parse
    // yields, so that holds can match a rebuilt record with one read from the file.
    record.pieces = game.jigsawMode  ? game.jigsaw.count
                    : game.placeMode && static_cast<int>(game.pieces.size()) != RecordBook::kStandardSquares
                        ? static_cast<int>(game.pieces.size())
                        : 0;
    record.seconds = game.seconds;
    record.moves = game.moves;
    record.hintHalves = game.hintHalves;
    record.date = date;
    return record;
}

bool finish(RecordBook& records, const SavedGameStore* saves, const SavedGame& game, const GameRecord& record,
            const std::function<void()>& betweenSteps, std::string* reason)
{
    if (saves)
        saves->save(game);
    if (!records.add(record, reason))
        return false;
    if (betweenSteps)
        betweenSteps();
    if (saves)
        saves->drop(game.picture, game.mode());
    return true;
}

int recordSolvedSaves(RecordBook& records, const SavedGameStore& saves)
{
    int added = 0;
    for (const SavedGame& game : saves.sweep(nullptr)) {
        if (!game.solved())
            continue;
        const GameRecord record = recordOf(game, RecordBook::today());
        // holds searches the records in memory, so the book must be loaded first. The date given
        // above may differ from the stored one, which holds does not compare. A failed add skips
        // the drop, and the save stays.
        if (!records.holds(record)) {
            if (!records.add(record))
                continue;
            maintLog(Inform, kRecordedMessage, game.picture.c_str());
            ++added;
        }
        saves.drop(game.picture, game.mode());
    }
    return added;
}

} // namespace GameFinish
