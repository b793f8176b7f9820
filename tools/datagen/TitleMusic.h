#pragma once

#include <vector>

namespace synth {

const int kTitleMusicChannels = 2;

/// The title tune: sixteen bars of soft chords, a plucked bass, a bell
/// arpeggio and a melody with an echo and a little reverb, about 48 s, as
/// interleaved stereo samples in -1..1 at kSampleRate. It is rendered as a
/// loop: the note tails, echoes and reverb of its end sound over its start,
/// so played over and over it has no seam.
std::vector<float> titleMusic();

} // namespace synth
