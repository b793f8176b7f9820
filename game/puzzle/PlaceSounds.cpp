/*
 * Plays named sound assets through the asset manager in a widget's context, and stays silent when
 * the context has none.
 */
#include "game/puzzle/PlaceSounds.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Audio/SoundEffect.h"
#include "UI/UIThing.h"

const char* const kButtonSound = "snd_Button";
const char* const kNotHereSound = "snd_NotHere";
const char* const kOnPuzzleSound = "snd_OnPuzzle";
const char* const kRefusalSound = kNotHereSound;

void playPlaceSound(const UIThing& widget, const char* name)
{
    if (AssetManager* assets = widget.context().assets)
        assets->getSoundEffect(name).play(0);
}

void playRefusalSound(const UIThing& widget)
{
    AssetManager* assets = widget.context().assets;
    if (!assets)
        return;
    const auto refusal = assets->getSoundEffect(kRefusalSound);
    // A channel of 0 or more is taken as still sounding, so repeated refusals don't pile up.
    if (const SoundEffect* effect = refusal.get(); effect && effect->channel() >= 0)
        return;
    refusal.play(0);
}
