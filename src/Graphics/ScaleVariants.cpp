#include "Graphics/ScaleVariants.h"

#include <algorithm>
#include <cmath>

namespace zel {

std::string scaleVariantName(const std::string& name, int factor)
{
    if (factor <= 1)
        return name;
    const std::string suffix = "@" + std::to_string(factor) + "x";
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

int scaleVariantFactor(double scale)
{
    // A scale a hair above a whole number (1.0000001 from a division) still
    // draws from that number's variant.
    const int factor = static_cast<int>(std::ceil(scale - 1e-6));
    return std::clamp(factor, 1, kLargestScaleVariant);
}

} // namespace zel
