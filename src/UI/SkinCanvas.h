#pragma once

#include "Graphics/SharedSkinHandle.h"
#include "Graphics/SkinListener.h"
#include "UI/Canvas.h"

#include <string>

class IniSection;

/// Shows a skin asset with its top-left corner at the canvas's corner and
/// repaints on every frame change of an animated skin. The inherited texture
/// stays 0 and is not drawn.
class SkinCanvas : public Canvas, public SkinListener {
public:
    SkinCanvas() = default;
    /// Stops listening to the skin, which is released with the canvas.
    ~SkinCanvas() override;

    /// A canvas showing the skin named by "Skin" (also when that is empty).
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// Takes the asset manager's skin for the name, listening to it while it
    /// is set, and marks the canvas dirty; what the old skin covered is
    /// repainted in the next frame. An unknown or empty name leaves
    /// an empty skin, which draws nothing.
    void setSkin(const std::string& assetName);

    void draw(Display& display) override;
    /// The canvas's own area widened to the skin's current frame.
    Rect paintedArea() const override;

    // SkinListener
    void frameChanged() override;

    SharedSkinHandle skin;
};
