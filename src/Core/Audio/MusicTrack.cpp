/*
 * Loads a music resource through the Ogg loader and plays it with the mixer. A failed load leaves
 * music_ null, which play and the destructor check.
 */
#include "Core/Audio/MusicTrack.h"

#include "Core/MaintLog.h"
#include "Core/Audio/OggMusic.h"
#include "Core/Files/ResourceManager.h"

namespace {

const char* const kLoadFailedMessage = "Failed to load Music (%s) - %s";

} // namespace

MusicTrack::MusicTrack(const std::string& resourcePath)
{
    const int size = ResourceManager::size(resourcePath);
    // The loader takes over the stream, so it is not closed here.
    music_ = zel::loadOggMusic(ResourceManager::open(resourcePath), size);
    if (!music_)
        maintLog(Error, kLoadFailedMessage, resourcePath.c_str(), SDL_GetError());
}

MusicTrack::~MusicTrack()
{
    if (music_)
        Mix_FreeMusic(music_);
}

void MusicTrack::play(int loops)
{
    if (music_)
        Mix_PlayMusic(music_, loops);
}
