// The caches of the engine core's own kinds of asset: sounds and skins.

#include "Core/Files/IniFile.h"
#include "Core/Audio/SoundEffect.h"
#include "Graphics/SharableRotateSkin.h"
#include "Graphics/SharableSkin.h"

namespace {

const char* const kFilenameKey = "Filename";
const char* const kGroupKey = "Group";

// The loaders: each makes the object of one item from its section. They
// always make an object; one whose data failed to load is empty and has
// logged why.
void loadObject(IniFile& assets, Display*, const std::string& name, SoundEffect*& object)
{
    IniSection& section = assets.section(name);
    object = new SoundEffect(section.value(kFilenameKey), section.value(kGroupKey));
}

void loadObject(IniFile& assets, Display* display, const std::string& name, SharableSkin*& object)
{
    object = loadSharableSkin(assets, name, display);
}

void loadObject(IniFile&, Display*, const std::string&, SharableRotateSkin*& object)
{
    object = new SharableRotateSkin;
}

// Decoded bytes that count against a cache's budget.
unsigned byteSize(const SoundEffect*)
{
    return 0;
}

unsigned byteSize(const SharableSkin* skin)
{
    return skin->bytes;
}

unsigned byteSize(const SharableRotateSkin*)
{
    return 0;
}

} // namespace

#include "Core/Assets/AssetCacheImpl.h"

template class AssetCache<SoundEffect>;
template class AssetCache<SharableSkin>;
template class AssetCache<SharableRotateSkin>;
