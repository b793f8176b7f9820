#include "UI/SkinCanvas.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Graphics/Display.h"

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
    canvas->setSkin(section.value(kSkinKey));
    return canvas;
}

void SkinCanvas::setSkin(const std::string& assetName)
{
    if (skin.isSet())
        skin.removeListener(this);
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

void SkinCanvas::frameChanged()
{
    setDirty(true);
}
