#pragma once

// The definitions of AssetCache's operations, for the files that instantiate
// the cache for a kind of asset. Such a file declares, before including this
// header, the two functions the cache needs for its kind T:
//   void loadObject(IniFile& assets, Display* display, const std::string& name, T*& object);
//   unsigned byteSize(const T* object);
// loadObject always makes an object; one whose data failed to load is empty
// and has logged why. byteSize gives the decoded bytes that count against the
// cache's budget.

#include "Core/Assets/AssetCache.h"

template <class T>
AssetCache<T>::AssetCache(IniFile* assets, Display* display) : ini_(assets), display_(display)
{
}

template <class T>
AssetCache<T>::~AssetCache()
{
    for (auto& entry : items_) {
        delete entry.second->object;
        entry.second->object = nullptr;
    }
}

template <class T>
int AssetCache<T>::define(const std::string& name)
{
    ++nextId_;
    Item item(new CacheItem<T>);
    item->id = nextId_;
    item->name = name;
    items_[nextId_] = item;
    return nextId_;
}

template <class T>
T* AssetCache<T>::acquire(int id)
{
    auto found = items_.find(id);
    if (found == items_.end())
        return nullptr;
    const Item item = found->second;
    auto position = positions_.find(id);
    if (item->object && position != positions_.end()) {
        recentlyUsed_.splice(recentlyUsed_.end(), recentlyUsed_, position->second);
        return item->object;
    }
    if (!item->object) {
        loadObject(*ini_, display_, item->name, item->object);
        bytesInUse_ += byteSize(item->object);
        while (!recentlyUsed_.empty() && byteBudget_ > 0 && bytesInUse_ > byteBudget_) {
            const Item oldest = recentlyUsed_.front();
            if (oldest == item)
                break;
            recentlyUsed_.pop_front();
            positions_.erase(oldest->id);
            drop(oldest);
        }
    }
    positions_[id] = recentlyUsed_.insert(recentlyUsed_.end(), item);
    return item->object;
}

template <class T>
T* AssetCache<T>::reload(int id)
{
    auto found = items_.find(id);
    if (found == items_.end())
        return nullptr;
    auto position = positions_.find(id);
    if (position != positions_.end()) {
        recentlyUsed_.erase(position->second);
        positions_.erase(position);
    }
    if (found->second->object)
        drop(found->second);
    return acquire(id);
}

template <class T>
typename AssetCache<T>::Item AssetCache<T>::item(int id) const
{
    auto found = items_.find(id);
    return found == items_.end() ? Item() : found->second;
}

template <class T>
void AssetCache<T>::drop(const Item& item)
{
    bytesInUse_ -= byteSize(item->object);
    delete item->object;
    item->object = nullptr;
}
