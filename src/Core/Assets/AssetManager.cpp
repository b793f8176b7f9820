/*
 * Turns the sections of the assets file into ids and hands those ids out inside handles. The
 * constructor walks the sections once, defining an item in the cache of its kind and noting id and
 * kind in two maps that share the same keys. The getters then go from name to kind to id, and a
 * name of the wrong kind ends as id 0, which makes an empty handle. Data is loaded only through a
 * cache's acquire, at once with preload or later through the handle.
 */
#include "Core/Assets/AssetManager.h"

#include <utility>

namespace {

const char* const kTextSection = "Text";
const char* const kTypeKey = "Type";
const char* const kFramesKey = "Frames";
const char* const kFpsKey = "FPS";

const std::pair<const char*, AssetManager::AssetType> kTypeNames[] = {
    {"SoundEffect", AssetManager::SoundEffectType},
    {"Music", AssetManager::MusicType},
    {"Skin", AssetManager::SkinType},
    {"RotateSkin", AssetManager::RotateSkinType},
    {"Font", AssetManager::FontType},
    {"Mouse", AssetManager::MouseType},
    {"Texture", AssetManager::TextureType},
    {"Relevant", AssetManager::RelevantType},
    {"Text", AssetManager::TextType},
};

} // namespace

// The caches are declared before ini_ and display_ and so are built first; they must take the
// constructor's parameters, as those two members are not set yet.
AssetManager::AssetManager(IniFile& assets, Display* display)
    : soundCache_(&assets, display), skinCache_(&assets, display), rotateSkinCache_(&assets, display),
      fontCache_(&assets, display), ini_(assets), display_(display)
{
    IniNameLess less;
    for (const auto& entry : ini_.sections()) {
        const std::string& name = entry.first;
        // Neither name sorts before the other, so they are equal ignoring case: "TEXT" is skipped
        // like "Text".
        if (!less(name, kTextSection) && !less(kTextSection, name))
            continue;
        auto type = entry.second.values().find(kTypeKey);
        const AssetType code =
            type == entry.second.values().end() ? NoType : typeCode(type->second);
        int id = 0;
        switch (code) {
        case SoundEffectType:
            id = soundCache_.define(name);
            break;
        case SkinType:
            id = skinCache_.define(name);
            break;
        case RotateSkinType:
            id = rotateSkinCache_.define(name);
            break;
        case FontType:
            id = fontCache_.define(name);
            break;
        default:
            break;
        }
        // Kinds without a cache, and sections with a missing or unknown "Type", are still
        // recorded, with id 0.
        assetIds_[name] = id;
        assetTypes_[name] = code;
    }
}

AssetManager::AssetType AssetManager::typeCode(const std::string& typeName)
{
    for (const auto& [text, code] : kTypeNames)
        if (typeName == text)
            return code;
    return NoType;
}

AssetManager::AssetType AssetManager::typeOf(const std::string& name) const
{
    auto found = assetTypes_.find(name);
    return found == assetTypes_.end() ? NoType : found->second;
}

// The type must not be NoType: typeOf gives that for undefined names too, so only a match on a
// real kind proves that name is in the maps and that find can be dereferenced unchecked.
int AssetManager::itemIdOf(const std::string& name, AssetType type) const
{
    if (typeOf(name) != type)
        return 0;
    return assetIds_.find(name)->second;
}

SoundEffectHandle AssetManager::getSoundEffect(const std::string& name, bool preload)
{
    SoundEffectHandle handle(this, itemIdOf(name, SoundEffectType));
    if (preload)
        handle.get();
    return handle;
}

// Passing name as the English text makes defined equal name when there is no translation. Frames
// and speed come from the section finally chosen, so a translated skin needs its own "Frames" and
// "FPS".
SharedSkinHandle AssetManager::getSkin(const std::string& name, bool preload)
{
    // A skin that carries words has one per language, which the catalogue
    // names; a name it gives that is no skin leaves the English one.
    std::string defined = texts_.text(TextCatalogue::kSkinsSection, name, name);
    if (itemIdOf(defined, SkinType) == 0)
        defined = name;
    const int id = itemIdOf(defined, SkinType);
    if (id == 0)
        return SharedSkinHandle();
    if (preload)
        skinCache_.acquire(id);
    return SharedSkinHandle(this, id, ini_.getInt(defined, kFramesKey), ini_.getInt(defined, kFpsKey));
}

FontHandle AssetManager::getFont(const std::string& name, bool preload)
{
    FontHandle handle(this, itemIdOf(name, FontType));
    if (preload)
        handle.get();
    return handle;
}

std::string AssetManager::getText(const std::string& key)
{
    return ini_.section(kTextSection).value(key);
}

std::string AssetManager::getString(const std::string& section, const std::string& key)
{
    return ini_.section(section).value(key);
}
