#pragma once

#include <string>

/// One asset of a cache: defined once, loaded and dropped any number of
/// times under the same id.
template <class T>
struct CacheItem {
    /// 1, 2, 3, ... in definition order within its cache.
    int id = 0;
    /// The loaded data, owned by the cache; null while not loaded.
    T* object = nullptr;
    /// The asset's section name in the assets file.
    std::string name;
};
