#pragma once

#include <SDL.h>

#include <cstdio>

namespace zel {

/// An SDL_RWops over the size bytes of stream that start at its current
/// position, as a resource inside a package file: offsets are relative to
/// that start, reads stop at its end and seeks outside [0, size] fail. It is
/// read-only. Closing it (SDL_RWclose) closes the stream and frees the RWops.
/// Takes the stream in every case; on failure (no stream, a negative size, a
/// position that cannot be read) the stream is closed and the result is null
/// with SDL's error text set.
SDL_RWops* rwFromFileSlice(std::FILE* stream, int size);

} // namespace zel
