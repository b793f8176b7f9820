#include "game/puzzle/PlaceSounds.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Loop/ZK_Game.h"

const char* const kButtonSound = "snd_Button";
const char* const kNotHereSound = "snd_NotHere";
const char* const kOnPuzzleSound = "snd_OnPuzzle";

void playPlaceSound(const char* name)
{
    ZK_Game* game = ZK_Game::instance();
    if (game && game->assets)
        game->assets->getSoundEffect(name).play(0);
}
