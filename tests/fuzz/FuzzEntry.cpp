// The libFuzzer entry of one harness; the build names the target function.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_targets::PIXAROON_FUZZ_TARGET(data, size);
}
