#pragma once

#include "UI/UIThing.h"

class IniSection;

/// Shows one display texture that game code hands it, at the texture's own
/// size with its top-left corner at the canvas's corner; the canvas's size
/// neither scales nor cuts it. The canvas does not own the texture: whoever
/// gave the id releases it.
class Canvas : public UIThing {
public:
    Canvas() = default;

    /// A canvas without a texture; the section has no keys of its own.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// Marks the canvas dirty, then stores the id; 0 shows nothing. What the
    /// old texture covered is repainted in the next frame.
    void setTexture(int textureId);

    std::string getTypeName() const override;
    void draw(Display& display) override;
    bool canFocus() const override;
    /// The canvas's own area widened to the texture it draws.
    Rect paintedArea() const override;

    /// A display texture id, not owned; 0 for none.
    int texture = 0;

protected:
    /// The widget's painted area widened to a texture of the context's
    /// display drawn at the canvas's corner; the area alone for 0 or an
    /// unknown texture.
    Rect withTexture(int textureId) const;
};
