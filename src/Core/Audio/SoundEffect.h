#pragma once

#include "Core/Audio/ChannelListener.h"
#include "Core/Noncopyable.h"

#include <string>

struct Mix_Chunk;

/// A short sound decoded into memory once and played on the mixer's channels
/// at the volume of its group. An effect whose data is missing or cannot be
/// decoded has no chunk and never sounds.
class SoundEffect : public ChannelListener, public zel::Noncopyable {
public:
    /// Loads the resource (a WAV that passes WaveCheck, or Ogg Vorbis) and
    /// files the effect under group.
    SoundEffect(const std::string& resourceName, const std::string& group);
    ~SoundEffect() override;

    /// Plays on the first free channel; loops 0 plays once, -1 until halted.
    /// The chunk takes the group's volume (0 for a group never set). When
    /// every channel is busy the play is dropped and channel() becomes -1.
    void play(int loops);
    /// Fades out the last play if it is still sounding; nothing otherwise.
    void fadeOut(int milliseconds);
    /// Stops the last play if it is still sounding; nothing otherwise.
    void halt();

    Mix_Chunk* chunk() const { return chunk_; }
    /// The channel of the last play while it sounds, -1 otherwise.
    int channel() const;
    const std::string& group() const { return group_; }

    // ChannelListener
    /// Forgets the channel when it is the one of the last play; the end of an
    /// earlier, overlapping play leaves the last one in place.
    void channelFinished(int channel) override;

private:
    void load(const std::string& resourceName);

    Mix_Chunk* chunk_ = nullptr;
    int channel_ = -1;
    std::string group_;
};

/// Sets the volume (0 to MIX_MAX_VOLUME, passed to the mixer unchanged) of a
/// group and applies it at once to every live effect filed under it.
void setGroupVolume(const std::string& group, int volume);
/// The group's volume; a group never set reads 0 and is entered with 0.
int groupVolume(const std::string& group);
