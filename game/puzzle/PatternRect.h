#pragma once

#include <vector>

/// One rectangle of a cutting pattern, relative to the top-left corner of a
/// 100 x 100 block of the picture.
struct PatternRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// Rectangles that tile a 100 x 100 block; each becomes one swap-mode piece.
using CuttingPattern = std::vector<PatternRect>;

/// The side of the square blocks the swap board is cut into.
constexpr int kPatternBlockSize = 100;

/// The patterns a difficulty allows, in their fixed order: 0 the whole
/// block only; 1 also halves, quarters and their mixtures (patterns 0 to 7);
/// 2 also the 25-pixel strips and squares (patterns 0 to 10). Any other
/// difficulty gets the list of 0, with a Warning line, so the list is never
/// empty.
std::vector<CuttingPattern> cuttingPatterns(int difficulty);
