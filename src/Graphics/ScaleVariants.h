#pragma once

#include <string>

/// Images and fonts are made at whole-number factors 1 to 4 of their size
/// on the 640 x 480 logical plane and stored side by side: the factor-1
/// image keeps its name, the others carry "@2x", "@3x" or "@4x" before the
/// extension ("UI/Button.png", "UI/Button@2x.png").
namespace zel {

constexpr int kLargestScaleVariant = 4;

/// The name of the factor's variant of name; name itself for factor 1 or
/// below.
std::string scaleVariantName(const std::string& name, int factor);

/// The smallest factor at or above scale, 1 to kLargestScaleVariant: the
/// variant a display of that scale draws from (scaled down when the scale
/// lies between two factors).
int scaleVariantFactor(double scale);

} // namespace zel
