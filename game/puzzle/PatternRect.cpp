/*
 * Holds the fixed table of cutting patterns and hands out a copy of its first entries, as many as
 * the difficulty's count says. Difficulty 1, for example, copies the first eight.
 */
#include "game/puzzle/PatternRect.h"

#include "Core/MaintLog.h"

namespace {

const char* const kUnknownDifficultyFormat =
    "Swap board: unknown difficulty %d, cutting whole blocks only";

/// How many of the patterns below each difficulty uses, from the first.
const int kPatternCounts[] = {1, 8, 11};

// Difficulties take a prefix of this table, so inserting or reordering entries changes what the
// lower ones get. The areas in each pattern add up to 10000.
const CuttingPattern kPatterns[] = {
    {{0, 0, 100, 100}},
    {{0, 0, 50, 50}, {0, 50, 50, 50}, {50, 0, 50, 50}, {50, 50, 50, 50}},
    {{0, 0, 50, 100}, {50, 0, 50, 100}},
    {{0, 0, 100, 50}, {0, 50, 100, 50}},
    {{0, 0, 50, 50}, {50, 0, 50, 50}, {0, 50, 100, 50}},
    {{0, 0, 100, 50}, {0, 50, 50, 50}, {50, 50, 50, 50}},
    {{0, 0, 50, 100}, {50, 0, 50, 50}, {50, 50, 50, 50}},
    {{0, 0, 50, 50}, {0, 50, 50, 50}, {50, 0, 50, 100}},
    {{0, 0, 50, 50}, {0, 50, 50, 50}, {50, 0, 50, 50}, {50, 50, 25, 50}, {75, 50, 25, 50}},
    {{0, 0, 50, 50}, {0, 50, 50, 25}, {0, 75, 50, 25}, {50, 0, 50, 50}, {50, 50, 50, 50}},
    {{0, 0, 50, 50},
     {0, 50, 50, 25},
     {0, 75, 25, 25},
     {25, 75, 25, 25},
     {50, 0, 50, 50},
     {50, 50, 50, 50}},
};

} // namespace

std::vector<CuttingPattern> cuttingPatterns(int difficulty)
{
    const int difficulties = static_cast<int>(sizeof kPatternCounts / sizeof kPatternCounts[0]);
    // Keeps the index inside kPatternCounts: -1 or 3 is logged and becomes 0.
    if (difficulty < 0 || difficulty >= difficulties) {
        maintLog(Warning, kUnknownDifficultyFormat, difficulty);
        difficulty = 0;
    }
    return std::vector<CuttingPattern>(kPatterns, kPatterns + kPatternCounts[difficulty]);
}
