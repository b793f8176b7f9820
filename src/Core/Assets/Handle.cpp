/*
 * Resolves handles to loaded objects by asking the manager's cache for the item at every call.
 * Playing, fading and halting all go through get, so each of them also marks the sound as most
 * recently used and may load it.
 */
#include "Core/Assets/Handle.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Audio/SoundEffect.h"

void SoundEffectHandle::play(int loops) const
{
    if (SoundEffect* effect = get())
        effect->play(loops);
}

void SoundEffectHandle::fadeOut(int milliseconds) const
{
    if (SoundEffect* effect = get())
        effect->fadeOut(milliseconds);
}

void SoundEffectHandle::halt() const
{
    if (SoundEffect* effect = get())
        effect->halt();
}

SoundEffect* SoundEffectHandle::get() const
{
    return isSet() ? manager->soundCache().acquire(itemId) : nullptr;
}

Font* FontHandle::get() const
{
    return isSet() ? manager->fontCache().acquire(itemId) : nullptr;
}
