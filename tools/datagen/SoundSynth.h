#pragma once

#include <vector>

/// Short synthesised sound effects as mono samples in -1..1 at kSampleRate.
/// Each starts and ends at silence (no click at either end) and peaks at the
/// level given.
namespace synth {

const int kSampleRate = 22050;

/// A soft button click, 50 ms.
std::vector<float> click(float peak = 0.55f);
/// A bubbly pop with a falling pitch, 120 ms: a piece lands.
std::vector<float> pop(float peak = 0.6f);
/// Two low falling notes, 240 ms: the move is refused.
std::vector<float> refusal(float peak = 0.5f);
/// A swish of noise with two crossing tones, 240 ms: two pieces exchange.
std::vector<float> swish(float peak = 0.5f);
/// A rising four-note bell arpeggio, about 1.2 s: a picture is complete.
std::vector<float> chime(float peak = 0.6f);
/// A faint high tick, 25 ms: the pointer enters a control.
std::vector<float> tick(float peak = 0.25f);
/// A short dull tap, 30 ms: a key is typed.
std::vector<float> tap(float peak = 0.35f);
/// A crisp woody snap with a brief ring, 90 ms: two jigsaw pieces join.
std::vector<float> snap(float peak = 0.55f);

} // namespace synth
