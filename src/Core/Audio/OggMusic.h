#pragma once

#include <SDL_mixer.h>

#include <cstdio>

namespace zel {

/// Loads the Ogg Vorbis resource of size bytes that starts at stream's
/// current position, a loose file or an entry inside a package file. The
/// mixer reads only those bytes: an Ogg stream that follows in the package
/// would otherwise play on as a chained stream. With the mixer open in
/// signed 16-bit output the whole track is decoded now and played as music
/// from memory, so the audio thread only copies samples while it plays;
/// otherwise it is streamed from the file. Returns the music, or null with
/// SDL's error text set. Takes the stream in every case: it is closed once
/// the track is decoded, or by Mix_FreeMusic when streamed.
Mix_Music* loadOggMusic(std::FILE* stream, int size);

} // namespace zel
