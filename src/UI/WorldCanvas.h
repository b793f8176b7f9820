#pragma once

#include "UI/UIThing.h"

class IniSection;
class WorldView;

/// Hands its rectangle to a world view, which draws into it. Without a view
/// it draws nothing.
class WorldCanvas : public UIThing {
public:
    WorldCanvas() = default;

    /// A canvas without a view; the section has no keys of its own.
    static UIThing* createFromSection(IniSection& section, const UIContext& context);

    /// The view is not owned; null for none.
    void setWorld(WorldView* view);

    std::string getTypeName() const override;
    /// Gives the view the canvas's absolute rectangle as its screen
    /// rectangle, then lets it draw.
    void draw(Display& display) override;
    bool canFocus() const override;

    /// Not owned.
    WorldView* world = nullptr;
};
