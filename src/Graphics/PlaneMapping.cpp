/*
 * Converts between logical plane coordinates and window pixels. A fit settles one scale and two
 * centring offsets; forward conversions multiply, round and add the offset, while backward ones
 * search for the last logical value whose rounded start lies at or before the device pixel. When
 * the mapping changes nothing, an identity flag lets coordinates pass through untouched.
 */
#include "Graphics/PlaneMapping.h"

#include <algorithm>
#include <cmath>

namespace {

int mapped(int value, double scale, int offset)
{
    return offset + static_cast<int>(std::lround(value * scale));
}

/// The largest value whose mapping lies at or before device.
int unmapped(int device, double scale, int offset)
{
    int value = static_cast<int>(std::floor((device - offset) / scale));
    // The division is only a first guess, because mapped rounds. At scale 2.25 and offset 240,
    // device 242 gives 0, yet column 1 starts at 240 + 2 = 242, so this loop moves on to 1.
    while (mapped(value + 1, scale, offset) <= device)
        ++value;
    while (mapped(value, scale, offset) > device)
        --value;
    return value;
}

} // namespace

PlaneMapping PlaneMapping::fit(int planeWidth, int planeHeight, int deviceWidth, int deviceHeight)
{
    PlaneMapping mapping;
    mapping.planeWidth_ = planeWidth;
    mapping.planeHeight_ = planeHeight;
    mapping.deviceWidth_ = deviceWidth;
    mapping.deviceHeight_ = deviceHeight;
    if (planeWidth <= 0 || planeHeight <= 0 || deviceWidth <= 0 || deviceHeight <= 0)
        return mapping;
    mapping.scale_ = std::min(static_cast<double>(deviceWidth) / planeWidth,
                              static_cast<double>(deviceHeight) / planeHeight);
    // A 640 x 480 plane on 1920 x 1080 has scale 2.25 and offset (1920 - 1440) / 2 = 240.
    mapping.offsetX_ = (deviceWidth - mapped(planeWidth, mapping.scale_, 0)) / 2;
    mapping.offsetY_ = (deviceHeight - mapped(planeHeight, mapping.scale_, 0)) / 2;
    mapping.identity_ = mapping.scale_ == 1.0 && mapping.offsetX_ == 0 && mapping.offsetY_ == 0;
    return mapping;
}

int PlaneMapping::deviceX(int x) const
{
    return identity_ ? x : mapped(x, scale_, offsetX_);
}

int PlaneMapping::deviceY(int y) const
{
    return identity_ ? y : mapped(y, scale_, offsetY_);
}

Rect PlaneMapping::toDevice(const Rect& rect) const
{
    if (identity_)
        return rect;
    const int left = deviceX(rect.x);
    const int top = deviceY(rect.y);
    return Rect{left, top, deviceX(rect.x + rect.w) - left, deviceY(rect.y + rect.h) - top};
}

int PlaneMapping::logicalX(int x) const
{
    return identity_ ? x : unmapped(x, scale_, offsetX_);
}

int PlaneMapping::logicalY(int y) const
{
    return identity_ ? y : unmapped(y, scale_, offsetY_);
}

Rect PlaneMapping::planeOnDevice() const
{
    return toDevice(Rect{0, 0, planeWidth_, planeHeight_});
}
