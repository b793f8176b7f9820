#pragma once

#include "Graphics/SharedSkinHandle.h"

#include <string>

class AssetManager;

/// The pointer image of a widget: a skin and the hot spot, the pixel of the
/// skin (from its top-left corner) that sits on the pointer position.
class MouseCursor {
public:
    /// An empty cursor: nothing is drawn for it.
    MouseCursor() = default;
    /// The skin of the cursor asset assetName in assets and its "HotSpot"
    /// ("x, y"); a missing coordinate is -1. Without an asset manager the
    /// cursor is empty.
    MouseCursor(AssetManager* assets, const std::string& assetName);

    /// True when the skin refers to an image.
    bool isSet() const { return skin.isSet(); }

    SharedSkinHandle skin;
    int hotSpotX = -1;
    int hotSpotY = -1;
};
