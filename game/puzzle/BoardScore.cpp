/*
 * Words the hint count and pairs two hints for one piece into a graded hint.
 */
#include "game/puzzle/BoardScore.h"

std::string BoardScore::hintsText(int halves)
{
    if (halves % 2 == 0)
        return std::to_string(halves / 2);
    if (halves == 1)
        return "1/2";
    return std::to_string(halves / 2) + " 1/2";
}

void BoardScore::startGradedHint(const void* target, std::uint32_t nowMs)
{
    gradedTarget_ = target;
    gradedAt_ = nowMs;
    countHalfHint();
}

bool BoardScore::takeSecondHint(const void* target, std::uint32_t nowMs)
{
    // Unsigned subtraction keeps the age right when the millisecond counter wraps between the two
    // hints.
    const bool second = target && gradedTarget_ == target && nowMs - gradedAt_ < kSecondHintMs;
    gradedTarget_ = nullptr;
    return second;
}
