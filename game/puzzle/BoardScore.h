#pragma once

#include <cstdint>
#include <string>

/// The counters of a game, shared by both modes: moves, and hints counted
/// in halves. A hint that only shows where the piece in hand (or the
/// selected one) belongs is the first half of a graded hint; a second hint
/// for the same piece within kSecondHintMs is its other half.
class BoardScore {
public:
    /// A second hint for the same piece within this time is the graded
    /// hint's second half.
    static constexpr std::uint32_t kSecondHintMs = 5000;

    void countMove() { ++moves_; }
    void countHint() { hintHalves_ += 2; }
    void countHalfHint() { ++hintHalves_; }
    /// Sets both counters, as a resumed game had them.
    void restore(int moves, int hintHalves)
    {
        moves_ = moves;
        hintHalves_ = hintHalves;
    }

    int moves() const { return moves_; }
    int hintHalves() const { return hintHalves_; }
    /// Whole hints; a half hint is not counted until its second half.
    int hints() const { return hintHalves_ / 2; }
    /// The hint count for the player: "2", "2 1/2", "1/2".
    static std::string hintsText(int halves);

    /// The first half of a graded hint for target, asked at nowMs: remembers
    /// it and counts half a hint.
    void startGradedHint(const void* target, std::uint32_t nowMs);
    /// True when target got its first half less than kSecondHintMs before
    /// nowMs; the pending half is used up either way.
    bool takeSecondHint(const void* target, std::uint32_t nowMs);
    void forgetGradedHint() { gradedTarget_ = nullptr; }

private:
    int moves_ = 0;
    int hintHalves_ = 0;
    const void* gradedTarget_ = nullptr;
    std::uint32_t gradedAt_ = 0;
};
