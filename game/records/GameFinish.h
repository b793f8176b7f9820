#pragma once

#include "game/records/RecordBook.h"
#include "game/records/SavedGame.h"

#include <functional>
#include <string>

class SavedGameStore;

/// Finishing a solved game in the order that loses nothing: the solved game
/// is kept as its save, then its record is added, then the save is deleted.
/// A stop after the first step leaves a save of a solved game; the next
/// start (recordSolvedSaves) turns it into its record, unless the book
/// already holds that record, and deletes it, so each game is recorded once.
namespace GameFinish {

/// The record of a solved game, finished at date.
GameRecord recordOf(const SavedGame& game, const std::string& date);

/// Runs the three steps for game with record; betweenSteps, when given, runs
/// after the record is written and before the save is deleted (a test stops
/// the process there). saves may be null (no save is kept). False when the
/// record could not be written, the cause in words then in reason (if
/// given); the save is then left for the next start.
bool finish(RecordBook& records, const SavedGameStore* saves, const SavedGame& game, const GameRecord& record,
            const std::function<void()>& betweenSteps = {}, std::string* reason = nullptr);

/// Turns every save of a solved game into its record (once) and deletes
/// it; unsolved saves are left alone. Returns the number of records added.
int recordSolvedSaves(RecordBook& records, const SavedGameStore& saves);

} // namespace GameFinish
