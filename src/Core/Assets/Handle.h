#pragma once

class AssetManager;
class Font;
class SoundEffect;

/// A small value naming one cached asset: the manager and the item's id in
/// the cache of its kind. It does not keep the data alive; every use
/// fetches it through the cache, which reloads it if it was dropped.
/// A handle without an item (default-made, or for a name the assets file
/// does not define as that kind) is empty and does nothing.
class Handle {
public:
    Handle() = default;
    Handle(AssetManager* manager, int itemId) : manager(manager), itemId(itemId) {}
    virtual ~Handle() = default;

    /// True when the handle names a defined item.
    bool isSet() const { return manager != nullptr && itemId > 0; }

    AssetManager* manager = nullptr;
    int itemId = 0;
};

/// A sound effect from the sound cache.
class SoundEffectHandle : public Handle {
public:
    using Handle::Handle;

    /// Plays once (loops 0), loops more times, or until halted (-1).
    void play(int loops = 0) const;
    void fadeOut(int milliseconds) const;
    void halt() const;
    /// The loaded effect, loading it on first use; null when not set.
    SoundEffect* get() const;
};

/// A bitmap font from the font cache.
class FontHandle : public Handle {
public:
    using Handle::Handle;

    /// The loaded font, loading it when it is not loaded (which may drop
    /// other fonts for the budget); null when not set. The pointer is good
    /// until the next font is loaded.
    Font* get() const;
};
