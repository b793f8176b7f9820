#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>

namespace zel {

/// An SDL_RWops over the size bytes of stream that start at its current
/// position, as a resource inside a package file: offsets are relative to
/// that start, reads stop at its end and seeks outside [0, size] fail. It is
/// read-only. Closing it (SDL_RWclose) closes the stream and frees the RWops.
/// Takes the stream in every case; on failure (no stream, a size beyond
/// the int offsets of SDL_RWops, a position that cannot be read) the stream
/// is closed and the result is null with SDL's error text set.
SDL_RWops* rwFromFileSlice(std::FILE* stream, std::uint64_t size);

} // namespace zel
