#include "TitleMusic.h"

#include "SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace synth {

namespace {

const double kPi = 3.14159265358979323846;

const double kBeatSeconds = 0.75; // 80 beats a minute
const int kBeatsPerBar = 4;
const int kBars = 16;
const double kBarSeconds = kBeatSeconds * kBeatsPerBar;
const double kEchoSeconds = 0.75 * kBeatSeconds; // a dotted eighth
const float kPeak = 0.5f;

/// One bar's harmony: the bass note and a close three-note voicing (MIDI
/// note numbers, 60 is middle C).
struct Chord {
    int bass;
    std::array<int, 3> notes;
};

// C Am F G | C Em F G | Am F C G | F Dm Gsus4 G, back to C at the top.
const Chord kChords[kBars] = {
    {48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {48, {60, 64, 67}}, {40, {59, 64, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {45, {60, 64, 69}}, {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}},
    {41, {60, 65, 69}}, {38, {57, 62, 65}}, {43, {60, 62, 67}}, {43, {59, 62, 67}},
};

struct MelodyNote {
    int bar;
    double beat;
    double beats;
    int pitch;
};

const MelodyNote kMelody[] = {
    {0, 0, 1.5, 76},  {0, 1.5, 0.5, 74}, {0, 2, 1, 72},    {0, 3, 1, 67},
    {1, 0, 2, 69},    {1, 2, 1, 72},     {1, 3, 1, 76},
    {2, 0, 1.5, 77},  {2, 1.5, 0.5, 76}, {2, 2, 1, 74},    {2, 3, 1, 72},
    {3, 0, 2, 74},    {3, 2, 1, 71},     {3, 3, 1, 67},
    {4, 0, 1.5, 76},  {4, 1.5, 0.5, 74}, {4, 2, 1, 72},    {4, 3, 1, 76},
    {5, 0, 2, 79},    {5, 2, 1, 76},     {5, 3, 1, 71},
    {6, 0, 1, 69},    {6, 1, 1, 72},     {6, 2, 1, 77},    {6, 3, 1, 76},
    {7, 0, 3.5, 74},
    {8, 0, 1, 72},    {8, 1, 1, 76},     {8, 2, 1.5, 81},  {8, 3.5, 0.5, 79},
    {9, 0, 2, 77},    {9, 2, 1, 76},     {9, 3, 1, 72},
    {10, 0, 1.5, 76}, {10, 1.5, 0.5, 79}, {10, 2, 1, 76},  {10, 3, 1, 72},
    {11, 0, 2, 74},   {11, 2, 1, 71},    {11, 3, 1, 74},
    {12, 0, 1, 72},   {12, 1, 1, 69},    {12, 2, 1, 72},   {12, 3, 1, 77},
    {13, 0, 1.5, 74}, {13, 1.5, 0.5, 76}, {13, 2, 1, 77},  {13, 3, 1, 74},
    {14, 0, 2, 72},   {14, 2, 2, 74},
    {15, 0, 3, 71},
};

/// Chord positions the arpeggio walks through, an eighth note each; 3 is the
/// lowest note an octave up.
const int kArpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 1};

/// How a voice sounds: its partials and its envelope.
struct Timbre {
    struct Partial {
        double ratio;
        double level;
    };
    std::vector<Partial> partials;
    double attack;  // seconds of a raised-cosine rise
    double decay;   // time constant (s) of the fall towards the sustain level
    double sustain; // level while the note is held, relative to the peak
    double release; // seconds of a raised-cosine fall after the note
    double vibrato; // depth as a part of the frequency
};

const Timbre kPad{{{1, 1}, {2, 0.18}, {3, 0.06}}, 0.8, 2.0, 0.75, 1.4, 0};
const Timbre kBass{{{1, 1}, {2, 0.35}, {3, 0.1}}, 0.015, 0.6, 0.35, 0.25, 0};
const Timbre kBell{{{1, 1}, {2, 0.25}, {3, 0.08}, {4.2, 0.03}}, 0.004, 0.5, 0, 0.4, 0};
const Timbre kLead{{{1, 1}, {2, 0.12}, {3, 0.1}, {5, 0.02}}, 0.05, 0.8, 0.65, 0.35, 0.003};

const double kVibratoHz = 5;

const int kSineSteps = 4096;

/// sin(2 pi turn) for a turn in [0, 1), looked up: the tune needs tens of
/// millions of them.
double sineOfTurn(double turn)
{
    static const std::vector<double> table = [] {
        std::vector<double> values(kSineSteps + 1);
        for (int i = 0; i <= kSineSteps; ++i)
            values[i] = std::sin(2 * kPi * i / kSineSteps);
        return values;
    }();
    const double position = turn * kSineSteps;
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

/// sin(2 pi cycles) for any cycles.
double sine(double cycles)
{
    return sineOfTurn(cycles - std::floor(cycles));
}

/// A note's envelope, frame by frame: a raised-cosine attack, an exponential
/// fall towards the sustain level while held, then a raised-cosine release.
class Envelope {
public:
    Envelope(const Timbre& timbre, double length)
        : timbre_(timbre), attackFrames_(timbre.attack * kSampleRate), heldFrames_(length * kSampleRate),
          releaseFrames_(timbre.release * kSampleRate), decayStep_(std::exp(-1 / (timbre.decay * kSampleRate)))
    {
    }

    std::size_t frames() const { return static_cast<std::size_t>(heldFrames_ + releaseFrames_); }

    /// The level at the next frame.
    double next()
    {
        const double frame = static_cast<double>(frame_++);
        if (frame < heldFrames_)
            return releaseFrom_ = held(frame);
        const double fall = (frame - heldFrames_) / releaseFrames_;
        return fall >= 1 ? 0 : releaseFrom_ * (0.5 + 0.5 * cosineOfHalfTurns(fall));
    }

private:
    double held(double frame)
    {
        if (frame < attackFrames_)
            return 0.5 - 0.5 * cosineOfHalfTurns(frame / attackFrames_);
        decayed_ *= decayStep_;
        return timbre_.sustain + (1 - timbre_.sustain) * decayed_;
    }
    /// cos(pi x)
    static double cosineOfHalfTurns(double x) { return sine(0.25 + x / 2); }

    const Timbre& timbre_;
    double attackFrames_;
    double heldFrames_;
    double releaseFrames_;
    double decayStep_;
    double decayed_ = 1;
    double releaseFrom_ = 0;
    std::size_t frame_ = 0;
};

/// A stereo loop; whoever adds to it past its end wraps round to its start.
class Loop {
public:
    explicit Loop(std::size_t frames) : left_(frames), right_(frames) {}

    std::size_t frames() const { return left_.size(); }
    float& left(std::size_t frame) { return left_[frame]; }
    float& right(std::size_t frame) { return right_[frame]; }

    /// Adds gain times another loop of the same length.
    void mixIn(const Loop& other, float gain)
    {
        for (std::size_t frame = 0; frame < left_.size(); ++frame) {
            left_[frame] += gain * other.left_[frame];
            right_[frame] += gain * other.right_[frame];
        }
    }
    /// Adds gain times the loop's two sides, averaged, to out.
    void addMono(std::vector<float>& out, float gain) const
    {
        for (std::size_t frame = 0; frame < left_.size(); ++frame)
            out[frame] += gain * 0.5f * (left_[frame] + right_[frame]);
    }

private:
    std::vector<float> left_;
    std::vector<float> right_;
};

/// Adds one note held for length seconds from start, at a pan from -1 (left)
/// to 1 (right); detune multiplies its frequency.
void addNote(Loop& loop, const Timbre& timbre, double start, double length, int pitch, double gain, double pan,
             double detune = 1)
{
    const double frequency = 440.0 * std::pow(2.0, (pitch - 69) / 12.0) * detune;
    const double toLeft = gain * std::cos((pan + 1) * kPi / 4);
    const double toRight = gain * std::sin((pan + 1) * kPi / 4);
    Envelope envelope(timbre, length);
    const std::size_t frames = envelope.frames();
    std::size_t frame = static_cast<std::size_t>(std::lround(start * kSampleRate)) % loop.frames();
    // Each partial's phase as a part of a turn, kept in [0, 1).
    std::vector<double> turns(timbre.partials.size());
    for (std::size_t i = 0; i < frames; ++i) {
        double step = frequency / kSampleRate;
        if (timbre.vibrato > 0) {
            const double t = static_cast<double>(i) / kSampleRate;
            step *= 1 + timbre.vibrato * sine(kVibratoHz * t) * std::min(1.0, t / 0.4);
        }
        double value = 0;
        for (std::size_t p = 0; p < turns.size(); ++p) {
            turns[p] += step * timbre.partials[p].ratio; // well under a turn a frame
            if (turns[p] >= 1)
                turns[p] -= 1;
            value += timbre.partials[p].level * sineOfTurn(turns[p]);
        }
        value *= envelope.next();
        loop.left(frame) += static_cast<float>(value * toLeft);
        loop.right(frame) += static_cast<float>(value * toRight);
        if (++frame == loop.frames())
            frame = 0;
    }
}

/// Adds a ping-pong echo of send to mix: the first repeat on the left, the
/// next on the right, each darker and softer. It runs over the loop twice and
/// adds only the second time, so the echoes of the end ring over the start.
void addEcho(Loop& mix, const std::vector<float>& send, double delaySeconds, double feedback, double wet)
{
    const std::size_t frames = mix.frames();
    const auto delay = static_cast<std::size_t>(delaySeconds * kSampleRate);
    std::vector<float> left(frames), right(frames);
    const double smoothing = 1 - std::exp(-2 * kPi * 2500.0 / kSampleRate);
    double darkLeft = 0, darkRight = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const std::size_t from = frame >= delay ? frame - delay : frame + frames - delay;
            const double tapLeft = left[from], tapRight = right[from];
            darkLeft += smoothing * (tapLeft - darkLeft);
            darkRight += smoothing * (tapRight - darkRight);
            left[frame] = static_cast<float>(send[frame] + feedback * darkRight);
            right[frame] = static_cast<float>(feedback * darkLeft);
            if (pass == 1) {
                mix.left(frame) += static_cast<float>(wet * tapLeft);
                mix.right(frame) += static_cast<float>(wet * tapRight);
            }
        }
}

/// A comb filter with a damped feedback path, as in a Schroeder reverb.
class Comb {
public:
    explicit Comb(std::size_t length) : buffer_(length) {}
    double process(double input)
    {
        const double output = buffer_[at_];
        damped_ = output * 0.7 + damped_ * 0.3;
        buffer_[at_] = static_cast<float>(input + damped_ * 0.78);
        if (++at_ == buffer_.size())
            at_ = 0;
        return output;
    }

private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
    double damped_ = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t length) : buffer_(length) {}
    double process(double input)
    {
        const double delayed = buffer_[at_];
        buffer_[at_] = static_cast<float>(input + delayed * 0.5);
        if (++at_ == buffer_.size())
            at_ = 0;
        return delayed - input;
    }

private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
};

/// Adds a small room to the mix: parallel combs into two allpasses per side,
/// the right side a few samples longer for width. Like the echo it runs over
/// the loop twice so that the tail of the end lies over the start.
void addReverb(Loop& mix, double wet)
{
    const std::size_t frames = mix.frames();
    std::vector<float> input(frames);
    for (std::size_t frame = 0; frame < frames; ++frame)
        input[frame] = 0.5f * (mix.left(frame) + mix.right(frame));
    const std::size_t combLengths[] = {558, 594, 638, 678};
    const std::size_t allpassLengths[] = {278, 220};
    const std::size_t spread = 11;
    std::vector<Comb> combs[2];
    std::vector<Allpass> allpasses[2];
    for (int side = 0; side < 2; ++side) {
        for (std::size_t length : combLengths)
            combs[side].emplace_back(length + side * spread);
        for (std::size_t length : allpassLengths)
            allpasses[side].emplace_back(length + side * spread);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t frame = 0; frame < frames; ++frame) {
            double out[2] = {};
            for (int side = 0; side < 2; ++side) {
                for (Comb& comb : combs[side])
                    out[side] += comb.process(input[frame] * 0.25);
                for (Allpass& allpass : allpasses[side])
                    out[side] = allpass.process(out[side]);
            }
            if (pass == 1) {
                mix.left(frame) += static_cast<float>(wet * out[0]);
                mix.right(frame) += static_cast<float>(wet * out[1]);
            }
        }
}

} // namespace

std::vector<float> titleMusic()
{
    const auto frames = static_cast<std::size_t>(kBars * kBarSeconds * kSampleRate);
    Loop mix(frames);
    Loop bells(frames);
    Loop lead(frames);
    const double eighth = kBeatSeconds / 2;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar];
        const double start = bar * kBarSeconds;
        for (int note : chord.notes) {
            addNote(mix, kPad, start, kBarSeconds, note, 0.045, -0.5, 0.998);
            addNote(mix, kPad, start, kBarSeconds, note, 0.045, 0.5, 1.002);
        }
        addNote(mix, kBass, start, 2 * kBeatSeconds * 0.95, chord.bass, 0.12, 0);
        addNote(mix, kBass, start + 2 * kBeatSeconds, 2 * kBeatSeconds * 0.95, chord.bass + 7, 0.09, 0);
        for (int step = 0; step < 8; ++step) {
            const int position = kArpeggio[step];
            const int pitch = position == 3 ? chord.notes[0] + 12 : chord.notes[position];
            const double gain = step % 2 == 0 ? 0.08 : 0.065;
            const double pan = step % 2 == 0 ? -0.35 : 0.35;
            addNote(bells, kBell, start + step * eighth, eighth, pitch, gain, pan);
        }
    }
    for (const MelodyNote& note : kMelody) {
        const double start = note.bar * kBarSeconds + note.beat * kBeatSeconds;
        const double length = note.beats * kBeatSeconds * 0.92;
        addNote(lead, kLead, start, length, note.pitch, 0.14, 0.05);
    }
    mix.mixIn(bells, 1);
    mix.mixIn(lead, 1);

    // The melody and, softer, the arpeggio ring on in the echo.
    std::vector<float> send(frames);
    bells.addMono(send, 0.5f);
    lead.addMono(send, 1);
    addEcho(mix, send, kEchoSeconds, 0.38, 0.3);
    addReverb(mix, 0.16);

    float loudest = 0;
    for (std::size_t frame = 0; frame < frames; ++frame)
        loudest = std::max({loudest, std::fabs(mix.left(frame)), std::fabs(mix.right(frame))});
    std::vector<float> samples;
    samples.reserve(frames * kTitleMusicChannels);
    const float scale = loudest > 0 ? kPeak / loudest : 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        samples.push_back(mix.left(frame) * scale);
        samples.push_back(mix.right(frame) * scale);
    }
    return samples;
}

} // namespace synth
