#include "UI/MouseCursor.h"

#include "Core/Assets/AssetManager.h"
#include "Core/StringTokenizer.h"
#include "Core/Loop/ZK_Game.h"

#include <cstdlib>

namespace {

const char* const kHotSpotKey = "HotSpot";
const char* const kHotSpotDelimiters = ", ";

} // namespace

MouseCursor::MouseCursor(const std::string& assetName)
{
    ZK_Game* game = ZK_Game::instance();
    AssetManager* assets = game ? game->assets : nullptr;
    if (!assets)
        return;
    skin = assets->getSkin(assetName);
    StringTokenizer pieces(assets->getString(assetName, kHotSpotKey), kHotSpotDelimiters);
    if (pieces.hasMoreTokens())
        hotSpotX = std::atoi(pieces.nextToken().c_str());
    if (pieces.hasMoreTokens())
        hotSpotY = std::atoi(pieces.nextToken().c_str());
}
