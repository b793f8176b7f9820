/*
 * Builds broken or misleading image files as byte strings, either from scratch or by altering a
 * real file. PNG chunks are assembled by pngChunk with a correct CRC, except where a bad one is
 * the point. The functions that patch a BMP or JPEG work on a copy at fixed offsets, so they rely
 * on the layout of the file they are given.
 */
#include "MalformedImages.h"

#include "ImageFiles.h"

#include <zlib.h>

#include <stdexcept>

namespace testing_support {

namespace {

void appendBigEndian32(std::string& bytes, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xff);
}

std::string pngChunk(const char* type, const std::string& body)
{
    std::string chunk;
    appendBigEndian32(chunk, body.size());
    // The CRC covers the type and the body but not the length, so those two are joined first.
    const std::string typed = std::string(type, 4) + body;
    chunk += typed;
    appendBigEndian32(chunk, crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), typed.size()));
    return chunk;
}

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
const std::size_t kPngSignatureBytes = 8;
// Length, type and CRC take 12 bytes and the IHDR body 13.
const std::size_t kPngHeaderChunkBytes = 25;

} // namespace

std::string truncatedPng()
{
    // 8 + 25 = 33 bytes of signature and header, then 8 more: the next chunk's length and type,
    // with none of its data.
    return solidPng(16, 16, rgbaFromRgb(0x336699)).substr(0, 41);
}

std::string pngWithHugeBadChunk()
{
    const std::string real = solidPng(16, 16, rgbaFromRgb(0x336699));
    const std::size_t afterHeader = kPngSignatureBytes + kPngHeaderChunkBytes;
    std::string chunk;
    appendBigEndian32(chunk, 1360000000ul);
    // Only six data bytes follow the type, against the 1,360,000,000 declared.
    chunk += std::string("bKGD\0\0\0\0\0\0", 10);
    appendBigEndian32(chunk, 0xdeadbeeful);
    return real.substr(0, afterHeader) + chunk + real.substr(afterHeader);
}

std::string pngHeaderOnly(unsigned width, unsigned height)
{
    std::string header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    return std::string(kPngSignature, kPngSignatureBytes) + pngChunk("IHDR", header) +
           pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", "");
}

std::string xpmImage()
{
    return "/* XPM */\nstatic char*a[]={";
}

std::string pnmImage()
{
    return std::string("P6\n3231 19931\n255\n\x01\x02\x03\x04\x05", 23);
}

std::string bmpWithBitsPerPixel(const std::string& bmp, unsigned bitsPerPixel)
{
    std::string changed = bmp;
    // The field is little-endian, so 7 is stored as 7, 0. The file must be at least 30 bytes long.
    changed[28] = static_cast<char>(bitsPerPixel & 0xff);
    changed[29] = static_cast<char>(bitsPerPixel >> 8);
    return changed;
}

std::string jpegWithSize(const std::string& jpeg, unsigned width, unsigned height)
{
    std::string changed = jpeg;
    const std::size_t frame = changed.find("\xff\xc0");
    if (frame == std::string::npos)
        throw std::runtime_error("no baseline frame header");
    // Marker, segment length and precision fill the first five bytes; height comes before width,
    // both big-endian. A width of 20000 is stored as 0x4E, 0x20.
    changed[frame + 5] = static_cast<char>(height >> 8);
    changed[frame + 6] = static_cast<char>(height & 0xff);
    changed[frame + 7] = static_cast<char>(width >> 8);
    changed[frame + 8] = static_cast<char>(width & 0xff);
    return changed;
}

} // namespace testing_support
