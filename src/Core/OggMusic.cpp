#include "Core/OggMusic.h"

#include "Core/FileSliceRWops.h"

namespace zel {

Mix_Music* loadOggMusic(std::FILE* stream, int size)
{
    SDL_RWops* source = rwFromFileSlice(stream, size);
    if (!source)
        return nullptr;
    // With freesrc set the mixer owns the source: it closes it when loading
    // fails, and in Mix_FreeMusic otherwise.
    return Mix_LoadMUSType_RW(source, MUS_OGG, 1);
}

} // namespace zel
