#include "Core/Audio/SoundEffect.h"

#include "Core/Audio/Audio.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"
#include "Core/Audio/WaveCheck.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <map>
#include <set>

namespace {

const char* const kLoadFailedMessage = "Failed to load SoundEffect (%s) - %s";
const char* const kEmptyResourceError = "Empty or unreadable resource";
const int kFirstFreeChannel = -1;
const int kNoTimeLimit = -1;

struct GroupTables {
    std::map<std::string, int> volumes;
    std::map<std::string, std::set<SoundEffect*>> members;
};

GroupTables& groups()
{
    static auto* tables = new GroupTables;
    return *tables;
}

// Holds SDL's audio lock for one scope; the lock is recursive.
class AudioLock {
public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

} // namespace

SoundEffect::SoundEffect(const std::string& resourceName, const std::string& group) : group_(group)
{
    load(resourceName);
    groups().members[group_].insert(this);
}

SoundEffect::~SoundEffect()
{
    {
        AudioLock lock;
        if (channel_ != -1)
            Mix_HaltChannel(channel_);
        // An earlier play may still sound on another channel; freeing the
        // chunk silences it without a callback, so its entry goes here.
        zel::removeChannelListener(this);
    }
    if (chunk_)
        Mix_FreeChunk(chunk_);
    groups().members[group_].erase(this);
}

void SoundEffect::load(const std::string& resourceName)
{
    char* bytes = nullptr;
    const int size = ResourceManager::read(resourceName, bytes);
    if (size == 0) {
        // A missing resource has been logged by the resource manager; an
        // empty or unreadable one has not.
        if (ResourceManager::exists(resourceName))
            maintLog(Error, kLoadFailedMessage, resourceName.c_str(), kEmptyResourceError);
        return;
    }
    const std::string problem = WaveCheck::problem(bytes, static_cast<std::size_t>(size));
    if (!problem.empty()) {
        std::free(bytes);
        maintLog(Error, kLoadFailedMessage, resourceName.c_str(), problem.c_str());
        return;
    }
    SDL_RWops* source = SDL_RWFromMem(bytes, size);
    chunk_ = Mix_LoadWAV_RW(source, 0);
    SDL_FreeRW(source);
    std::free(bytes);
    if (!chunk_)
        maintLog(Error, kLoadFailedMessage, resourceName.c_str(), SDL_GetError());
}

void SoundEffect::play(int loops)
{
    if (!chunk_)
        return;
    // Under the lock the sound cannot end before its channel is registered,
    // nor be mixed before it has its group's volume.
    AudioLock lock;
    channel_ = Mix_PlayChannelTimed(kFirstFreeChannel, chunk_, loops, kNoTimeLimit);
    if (channel_ != -1)
        zel::setChannelListener(channel_, this);
    Mix_VolumeChunk(chunk_, groupVolume(group_));
}

void SoundEffect::fadeOut(int milliseconds)
{
    AudioLock lock;
    if (channel_ != -1)
        Mix_FadeOutChannel(channel_, milliseconds);
}

void SoundEffect::halt()
{
    AudioLock lock;
    if (channel_ != -1)
        Mix_HaltChannel(channel_);
}

int SoundEffect::channel() const
{
    AudioLock lock;
    return channel_;
}

void SoundEffect::channelFinished(int channel)
{
    if (channel_ == channel)
        channel_ = -1;
}

void setGroupVolume(const std::string& group, int volume)
{
    groups().volumes[group] = volume;
    for (SoundEffect* effect : groups().members[group])
        if (effect->chunk())
            Mix_VolumeChunk(effect->chunk(), volume);
}

int groupVolume(const std::string& group)
{
    return groups().volumes[group];
}
