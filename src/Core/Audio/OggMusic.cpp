#include "Core/Audio/OggMusic.h"

#include "Core/Files/FileSliceRWops.h"

#include <cstdlib>
#include <cstring>

namespace zel {

namespace {

const char kOggMagic[4] = {'O', 'g', 'g', 'S'};
const int kWaveHeaderSize = 44;

void putLittleEndian(Uint8* at, Uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<Uint8>(value >> (8 * i));
}

// Closes a memory RWops made over a malloc'ed block, and frees the block.
int closeOwnedMemory(SDL_RWops* context)
{
    std::free(context->hidden.mem.base);
    SDL_FreeRW(context);
    return 0;
}

// True when source starts with an Ogg page; leaves it at its start.
bool startsLikeOgg(SDL_RWops* source)
{
    char magic[sizeof kOggMagic] = {};
    const bool ogg = SDL_RWread(source, magic, sizeof magic, 1) == 1 &&
                     std::memcmp(magic, kOggMagic, sizeof magic) == 0;
    SDL_RWseek(source, 0, RW_SEEK_SET);
    return ogg;
}

// The decoded samples of chunk as a WAV file in memory, in the mixer's
// output format, which the mixer then plays as music without converting.
// The RWops owns the copy and frees it when it is closed.
SDL_RWops* waveFromChunk(const Mix_Chunk& chunk, int frequency, int channels)
{
    const int bytesPerSample = 2;
    const Uint32 size = kWaveHeaderSize + chunk.alen;
    auto* wave = static_cast<Uint8*>(std::malloc(size));
    if (!wave) {
        SDL_SetError("Out of memory for %u bytes of decoded music", static_cast<unsigned>(chunk.alen));
        return nullptr;
    }
    std::memcpy(wave, "RIFF", 4);
    putLittleEndian(wave + 4, size - 8, 4);
    std::memcpy(wave + 8, "WAVEfmt ", 8);
    putLittleEndian(wave + 16, 16, 4);
    putLittleEndian(wave + 20, 1, 2); // integer PCM
    putLittleEndian(wave + 22, channels, 2);
    putLittleEndian(wave + 24, frequency, 4);
    putLittleEndian(wave + 28, frequency * channels * bytesPerSample, 4);
    putLittleEndian(wave + 32, channels * bytesPerSample, 2);
    putLittleEndian(wave + 34, 8 * bytesPerSample, 2);
    std::memcpy(wave + 36, "data", 4);
    putLittleEndian(wave + 40, chunk.alen, 4);
    std::memcpy(wave + kWaveHeaderSize, chunk.abuf, chunk.alen);
    SDL_RWops* memory = SDL_RWFromMem(wave, static_cast<int>(size));
    if (!memory) {
        std::free(wave);
        return nullptr;
    }
    memory->close = closeOwnedMemory;
    return memory;
}

} // namespace

Mix_Music* loadOggMusic(std::FILE* stream, int size)
{
    SDL_RWops* source = rwFromFileSlice(stream, size);
    if (!source)
        return nullptr;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16LSB) {
        // No mixer to decode for, or an output format a WAV file cannot
        // carry: stream it. With freesrc set the mixer owns the source: it
        // closes it when loading fails, and in Mix_FreeMusic otherwise.
        return Mix_LoadMUSType_RW(source, MUS_OGG, 1);
    }
    if (!startsLikeOgg(source)) {
        SDL_RWclose(source);
        SDL_SetError("Not an Ogg Vorbis stream");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk)
        return nullptr;
    SDL_RWops* wave = waveFromChunk(*chunk, frequency, channels);
    Mix_FreeChunk(chunk);
    if (!wave)
        return nullptr;
    return Mix_LoadMUSType_RW(wave, MUS_WAV, 1);
}

} // namespace zel
