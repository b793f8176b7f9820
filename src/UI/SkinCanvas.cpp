#include "UI/SkinCanvas.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Files/IniFile.h"
#include "Core/Loop/ZK_Game.h"
#include "Graphics/Display.h"

namespace {

const char* const kSkinKey = "Skin";

} // namespace

SkinCanvas::~SkinCanvas()
{
    skin.removeListener(this);
}

UIThing* SkinCanvas::createFromSection(IniSection& section)
{
    auto* canvas = new SkinCanvas;
    canvas->setSkin(section.value(kSkinKey));
    return canvas;
}

void SkinCanvas::setSkin(const std::string& assetName)
{
    if (skin.isSet())
        skin.removeListener(this);
    ZK_Game* game = ZK_Game::instance();
    skin = game && game->assets ? game->assets->getSkin(assetName) : SharedSkinHandle();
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
