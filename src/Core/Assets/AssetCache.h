#pragma once

#include "Core/Assets/CacheItem.h"
#include "Core/Noncopyable.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <map>
#include <string>
#include <unordered_map>

class Display;
class IniFile;

/// The loaded data of one kind of asset (SoundEffect, SharableSkin,
/// SharableRotateSkin, Font), loaded from its section of the assets file on
/// first use and kept until the byte budget asks for the room.
///
/// Only the decoded pixels count against the budget (skins and fonts;
/// sounds and rotate skins count 0). The budget is checked only when
/// something new is loaded: then the least recently used objects are
/// destroyed, oldest first, until the total fits, but never the object just
/// loaded, so one larger than the whole budget evicts everything else and
/// stays. A budget of 0 never drops anything.
template <class T>
class AssetCache : public zel::Noncopyable {
public:
    using Item = boost::shared_ptr<CacheItem<T>>;

    /// The loader reads the items' sections from assets and makes the
    /// textures of what it loads on display (which may be null: no textures).
    AssetCache(IniFile* assets, Display* display);
    /// Destroys every loaded object.
    ~AssetCache();

    /// Adds a not yet loaded item for the section name; returns its id.
    int define(const std::string& name);

    /// The loaded object of item id, loading it (and dropping others for
    /// the budget) when it is not loaded; it becomes the most recently
    /// used. Null for an id that names no item. The pointer stays valid
    /// until the next acquire of this cache that loads something.
    T* acquire(int id);
    /// Drops the loaded object of item id, if any, and loads it again, as
    /// acquire does: for data that no longer suits the display (a skin
    /// loaded for another scale). Null for an id that names no item.
    T* reload(int id);

    void setByteBudget(unsigned bytes) { byteBudget_ = bytes; }
    /// 0 means unlimited.
    unsigned byteBudget() const { return byteBudget_; }
    /// Sum of the byte sizes of the loaded objects.
    unsigned bytesInUse() const { return bytesInUse_; }

    /// The item with id, or null.
    Item item(int id) const;
    const std::map<int, Item>& items() const { return items_; }
    /// The loaded items, least recently used first.
    const std::list<Item>& recentlyUsed() const { return recentlyUsed_; }

private:
    void drop(const Item& item);

    IniFile* ini_;
    Display* display_;
    unsigned byteBudget_ = 0;
    unsigned bytesInUse_ = 0;
    int nextId_ = 0;
    std::map<int, Item> items_;
    std::list<Item> recentlyUsed_;
    /// Where each loaded item stands in recentlyUsed_, so that using it
    /// moves it to the end without a search.
    std::unordered_map<int, typename std::list<Item>::iterator> positions_;
};
