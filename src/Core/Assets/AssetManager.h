#pragma once

#include "Core/Assets/AssetCache.h"
#include "Core/Assets/Handle.h"
#include "Core/Assets/TextCatalogue.h"
#include "Core/Files/IniFile.h"
#include "Core/Noncopyable.h"
#include "Graphics/SharedSkinHandle.h"

#include <map>
#include <string>

class Display;
class Font;
class SharableRotateSkin;
class SharableSkin;
class SoundEffect;

/// The budgets start-up gives the skin and font caches, in decoded bytes.
const unsigned kSkinCacheBudget = 6000000;
const unsigned kFontCacheBudget = 6000000;

/// Sounds, skins and fonts by their name in the assets file, an INI document
/// in which every section but "Text" describes one asset and its "Type"
/// says which kind. The manager defines every asset when it is made and
/// loads nothing; handles load the data on first use through the cache of
/// its kind and reload it whenever a budget has dropped it.
class AssetManager : public zel::Noncopyable {
public:
    /// What a section's "Type" names; codes 1, 3, 4 and 5 have a cache.
    enum AssetType {
        NoType = 0,
        SoundEffectType = 1,
        MusicType = 2,
        SkinType = 3,
        RotateSkinType = 4,
        FontType = 5,
        MouseType = 6,
        TextureType = 7,
        RelevantType = 8,
        TextType = 9,
    };

    /// Defines every asset of assets, which must outlive the manager. Skins
    /// and fonts make their textures on display, which must outlive the
    /// manager too; null makes none (sounds and texts still load).
    AssetManager(IniFile& assets, Display* display);

    /// The display the skins and fonts are made for; may be null.
    Display* display() const { return display_; }

    /// The handle of a "SoundEffect" asset; empty for any other name. With
    /// preload the sound is loaded at once.
    SoundEffectHandle getSoundEffect(const std::string& name, bool preload = false);
    /// The handle of a "Skin" asset, animating from now at the section's
    /// "FPS" over its "Frames"; empty for any other name. With preload the
    /// frames are loaded at once.
    SharedSkinHandle getSkin(const std::string& name, bool preload = false);
    /// The handle of a "Font" asset; empty for any other name.
    FontHandle getFont(const std::string& name, bool preload = false);

    /// The value of key in the section "Text"; empty when missing.
    std::string getText(const std::string& key);
    /// Any value of the assets file; empty when missing.
    std::string getString(const std::string& section, const std::string& key);

    /// The texts of the player's language, which replace the English ones
    /// of the dialog definitions, the text assets and the game's messages;
    /// English until start-up chooses a language.
    TextCatalogue& texts() { return texts_; }
    const TextCatalogue& texts() const { return texts_; }

    AssetCache<SoundEffect>& soundCache() { return soundCache_; }
    AssetCache<SharableSkin>& skinCache() { return skinCache_; }
    AssetCache<SharableRotateSkin>& rotateSkinCache() { return rotateSkinCache_; }
    AssetCache<Font>& fontCache() { return fontCache_; }

    /// Every asset name with its item id in the cache of its kind; 0 for
    /// kinds without a cache. Names match as section names do, ignoring case.
    const std::map<std::string, int, IniNameLess>& assetIds() const { return assetIds_; }
    /// The kind of a defined asset; NoType for a name not defined.
    AssetType typeOf(const std::string& name) const;

    /// The code of a "Type" value, matched exactly; NoType when unknown.
    static AssetType typeCode(const std::string& typeName);

private:
    /// The item id of name when it is an asset of type; 0 otherwise.
    int itemIdOf(const std::string& name, AssetType type) const;

    AssetCache<SoundEffect> soundCache_;
    AssetCache<SharableSkin> skinCache_;
    AssetCache<SharableRotateSkin> rotateSkinCache_;
    AssetCache<Font> fontCache_;
    IniFile& ini_;
    Display* display_;
    TextCatalogue texts_;
    std::map<std::string, int, IniNameLess> assetIds_;
    std::map<std::string, AssetType, IniNameLess> assetTypes_;
};
