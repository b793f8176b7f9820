#include "game/puzzle/PlaceSounds.h"

#include "Core/Assets/AssetManager.h"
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
