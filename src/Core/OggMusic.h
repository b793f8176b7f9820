#pragma once

#include <SDL_mixer.h>

#include <cstdio>

namespace zel {

/// Streams the Ogg Vorbis resource of size bytes that starts at stream's
/// current position, a loose file or an entry inside a package file. The
/// mixer reads only those bytes: an Ogg stream that follows in the package
/// would otherwise play on as a chained stream. Returns the music, or null
/// with SDL's error text set. Takes the stream in every case: on success it
/// belongs to the music and is closed by Mix_FreeMusic.
Mix_Music* loadOggMusic(std::FILE* stream, int size);

} // namespace zel
