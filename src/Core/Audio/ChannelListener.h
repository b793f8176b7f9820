#pragma once

/// Told when the sound on a mixer channel has ended: played out, faded out or
/// halted.
class ChannelListener {
public:
    virtual ~ChannelListener() = default;
    /// Runs on the mixer's audio thread, or on the main thread inside
    /// Mix_HaltChannel, always with the audio lock held: record the fact and
    /// return, call nothing that takes other locks.
    virtual void channelFinished(int /*channel*/) {}
};
