/*
 * Builds a cursor from one asset: its skin, then its hot spot text.
 */
#include "UI/MouseCursor.h"

#include "Core/Assets/AssetManager.h"
#include "Core/StringTokenizer.h"

#include <cstdlib>

namespace {

const char* const kHotSpotKey = "HotSpot";
const char* const kHotSpotDelimiters = ", ";

} // namespace

MouseCursor::MouseCursor(AssetManager* assets, const std::string& assetName)
{
    // Returning here leaves the skin unset and both coordinates at -1.
    if (!assets)
        return;
    skin = assets->getSkin(assetName);
    StringTokenizer pieces(assets->getString(assetName, kHotSpotKey), kHotSpotDelimiters);
    // Text that is not a number gives 0, while a missing piece keeps -1.
    if (pieces.hasMoreTokens())
        hotSpotX = std::atoi(pieces.nextToken().c_str());
    if (pieces.hasMoreTokens())
        hotSpotY = std::atoi(pieces.nextToken().c_str());
}
