#pragma once

#include "Core/Noncopyable.h"

#include <SDL_mixer.h>

#include <string>

/// One piece of Ogg Vorbis music, decoded from its resource when it loads.
/// A track that cannot be loaded logs it and plays nothing.
class MusicTrack : public zel::Noncopyable {
public:
    explicit MusicTrack(const std::string& resourcePath);
    /// Stops the music if it is this track (after any fade-out in progress)
    /// and frees it.
    ~MusicTrack();

    /// Plays the track, loops times (-1 until stopped), in place of any music
    /// that is playing.
    void play(int loops);

    Mix_Music* music() const { return music_; }

private:
    Mix_Music* music_ = nullptr;
};
