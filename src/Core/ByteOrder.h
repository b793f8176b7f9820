#pragma once

#include <cstdint>

// Integers read from file bytes of a fixed byte order, whatever the machine's.
namespace zel {

inline std::uint32_t bigEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

inline unsigned bigEndian16(const unsigned char* at)
{
    return unsigned(at[0]) << 8 | at[1];
}

inline std::uint32_t littleEndian32(const unsigned char* at)
{
    return std::uint32_t(at[3]) << 24 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0];
}

inline unsigned littleEndian16(const unsigned char* at)
{
    return unsigned(at[1]) << 8 | at[0];
}

} // namespace zel
