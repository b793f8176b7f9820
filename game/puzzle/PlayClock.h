#pragma once

#include <cstdint>

/// The play clock of one game: whole seconds on the calendar clock
/// (zel::calendarSeconds) during which the player could play. It stands
/// still while any hold is on (a question, a pause, the solved board) and
/// runs on from where it stood once every hold is off. Holds are bits, so
/// that one cause released does not start the clock while another holds it.
class PlayClock {
public:
    enum Hold : unsigned {
        kQuestion = 1u << 0,
        kPaused = 1u << 1,
        /// Set once by the solving move and never released: the clock keeps
        /// the time of that move.
        kSolved = 1u << 2,
    };

    /// Runs from played seconds already on the clock, no hold on.
    void start(int played = 0);
    void hold(Hold cause);
    void release(Hold cause);
    bool isHeld(Hold cause) const { return (holds_ & cause) != 0; }
    bool isRunning() const { return holds_ == 0; }
    /// The seconds played so far.
    int seconds() const;

private:
    /// Seconds counted before the last start of the running stretch.
    std::int64_t banked_ = 0;
    /// When the running stretch started; meaningless while held.
    std::int64_t since_ = 0;
    unsigned holds_ = 0;
};
