/*
 * Gathers the game object's services, or three nulls when there is none.
 */
#include "UI/UIContext.h"

#include "Core/Loop/ZK_Game.h"

UIContext gameUIContext()
{
    ZK_Game* game = ZK_Game::instance();
    if (!game)
        return UIContext();
    return UIContext{game->assets, &game->ui, game->display};
}
