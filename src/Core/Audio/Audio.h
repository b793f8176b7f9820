#pragma once

#include <SDL.h>

class ChannelListener;

/// Opens the mixer with the given output format and installs the
/// channel-finished callback. False, with an Error line, when the device
/// cannot be opened; every sound load fails afterwards and nothing sounds.
bool openAudio(int frequency, Uint16 format, int channels, int chunkSize);

namespace zel {

/// The channel table: which listener hears of the end of the sound on a
/// channel. It is shared with the mixer's audio thread; these two take the
/// audio lock themselves, and a caller that must make a play and its
/// registration one step holds the lock around both (the lock is recursive).
void setChannelListener(int channel, ChannelListener* listener);
/// Removes every entry that names listener.
void removeChannelListener(ChannelListener* listener);

/// The mixer's channel-finished callback: removes the channel's entry, then
/// tells its listener. Called with the audio lock held.
void channelFinished(int channel);

} // namespace zel
