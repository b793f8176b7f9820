#include "Core/Assets/AssetCache.h"

#include "Core/Files/IniFile.h"
#include "Core/Audio/SoundEffect.h"
#include "Graphics/SharableRotateSkin.h"
#include "Graphics/SharableSkin.h"
#include "UI/Font.h"

namespace {

const char* const kFilenameKey = "Filename";
const char* const kGroupKey = "Group";

// The loaders: each makes the object of one item from its section. They
// always make an object; one whose data failed to load is empty and has
// logged why.
void loadObject(IniFile& assets, const std::string& name, SoundEffect*& object)
{
    IniSection& section = assets.section(name);
    object = new SoundEffect(section.value(kFilenameKey), section.value(kGroupKey));
}

void loadObject(IniFile& assets, const std::string& name, SharableSkin*& object)
{
    object = loadSharableSkin(assets, name);
}

void loadObject(IniFile&, const std::string&, SharableRotateSkin*& object)
{
    object = new SharableRotateSkin;
}

void loadObject(IniFile& assets, const std::string& name, Font*& object)
{
    object = new Font(assets.section(name).value(kFilenameKey));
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

unsigned byteSize(const Font* font)
{
    return font->byteSize() > 0 ? static_cast<unsigned>(font->byteSize()) : 0;
}

} // namespace

template <class T>
AssetCache<T>::AssetCache(IniFile* assets) : ini_(assets)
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
        loadObject(*ini_, item->name, item->object);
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

template class AssetCache<SoundEffect>;
template class AssetCache<SharableSkin>;
template class AssetCache<SharableRotateSkin>;
template class AssetCache<Font>;
