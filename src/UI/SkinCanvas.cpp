/*
 * Draws a shared skin at the canvas's corner and marks the canvas dirty whenever the skin reports
 * a new frame. The canvas registers itself as listener in setSkin and must deregister before the
 * handle is replaced or the canvas dies.
 */
#include "UI/SkinCanvas.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Graphics/Display.h"
#include "UI/UISystem.h"

namespace {

const char* const kSkinKey = "Skin";

} // namespace

SkinCanvas::~SkinCanvas()
{
    skin.removeListener(this);
}

UIThing* SkinCanvas::createFromSection(IniSection& section, const UIContext& context)
{
    auto* canvas = new SkinCanvas;
    canvas->setContext(context);
    // Needs the context set above: setSkin finds the asset manager through it.
    canvas->setSkin(section.value(kSkinKey));
    return canvas;
}

void SkinCanvas::setSkin(const std::string& assetName)
{
    if (skin.isSet()) {
        skin.removeListener(this);
        // Must run before skin is replaced, since paintedArea measures the current one.
        if (UISystem* ui = root())
            ui->damageArea(paintedArea());
    }
    AssetManager* assets = context().assets;
    skin = assets ? assets->getSkin(assetName) : SharedSkinHandle();
    if (skin.isSet())
        skin.addListener(this);
    setDirty(true);
}

void SkinCanvas::draw(Display& display)
{
    if (!skin.isSet())
        return;
    const Rect area = getAbsoluteRect();
    skin.draw(display, area.x, area.y, false);
}

Rect SkinCanvas::paintedArea() const
{
    if (!skin.isSet())
        return UIThing::paintedArea();
    // The handle looks its frame up lazily; looking does not change it.
    return withTexture(const_cast<SharedSkinHandle&>(skin).currentTexture());
}

void SkinCanvas::frameChanged()
{
    setDirty(true);
}
