/*
 * Opens the mixer and routes the end of a sound to the listener registered for its channel. The
 * table is touched by the main and audio threads, so every access happens under SDL's audio lock.
 */
#include "Core/Audio/Audio.h"

#include "Core/Audio/ChannelListener.h"
#include "Core/MaintLog.h"

#include <SDL_mixer.h>

#include <map>

namespace {

const char* const kOpenFailedMessage = "Failed to initialize SDL_Mixer";

// Never destroyed: the audio thread may still call in while the process
// exits.
std::map<int, ChannelListener*>& channelListeners()
{
    static auto* table = new std::map<int, ChannelListener*>;
    return *table;
}

} // namespace

bool openAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    if (Mix_OpenAudio(frequency, format, channels, chunkSize) != 0) {
        maintLog(Error, kOpenFailedMessage);
        return false;
    }
    Mix_ChannelFinished(zel::channelFinished);
    return true;
}

namespace zel {

void setChannelListener(int channel, ChannelListener* listener)
{
    SDL_LockAudio();
    channelListeners()[channel] = listener;
    SDL_UnlockAudio();
}

void removeChannelListener(ChannelListener* listener)
{
    SDL_LockAudio();
    auto& table = channelListeners();
    // One listener may hold several channels, as when a sound is played again before it ends, so
    // the search goes on after a match. Once this returns, the listener can be destroyed.
    for (auto entry = table.begin(); entry != table.end();) {
        if (entry->second == listener)
            entry = table.erase(entry);
        else
            ++entry;
    }
    SDL_UnlockAudio();
}

void channelFinished(int channel)
{
    auto& table = channelListeners();
    auto entry = table.find(channel);
    if (entry == table.end())
        return;
    ChannelListener* listener = entry->second;
    // Erased before the call, so the entry is used once and a listener that registers anew keeps
    // its new entry.
    table.erase(entry);
    listener->channelFinished(channel);
}

} // namespace zel
