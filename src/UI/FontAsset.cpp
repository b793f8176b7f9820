// The font cache of the asset manager: fonts are the UI's, so the cache for
// them is made here rather than in the engine core.

#include "Core/Files/IniFile.h"
#include "UI/Font.h"

#include <string>

namespace {

const char* const kFilenameKey = "Filename";

void loadObject(IniFile& assets, Display* display, const std::string& name, Font*& object)
{
    object = new Font(assets.section(name).value(kFilenameKey), display);
}

unsigned byteSize(const Font* font)
{
    return font->byteSize() > 0 ? static_cast<unsigned>(font->byteSize()) : 0;
}

} // namespace

#include "Core/Assets/AssetCacheImpl.h"

template class AssetCache<Font>;
