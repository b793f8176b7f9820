#pragma once

#include "Core/Noncopyable.h"

/// The cached data of a "RotateSkin" asset. Such assets only reserve their
/// name: no handle loads one, so the object holds nothing and costs nothing
/// in the rotate-skin cache.
class SharableRotateSkin : public zel::Noncopyable {
public:
    virtual ~SharableRotateSkin() = default;

    unsigned bytes = 0;
};
