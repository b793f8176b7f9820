/*
 * Builds an EXIF segment as a small TIFF structure and splices it into a JPEG between the start
 * marker and the rest, which stays unchanged. The put functions append low byte first, and the
 * offsets are worked out before anything is written, so they must match the order and size of what
 * follows.
 */
#include "ExifBlock.h"

#include <cstddef>

namespace {

const std::size_t kLargestSegment = 65535;

void put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, unsigned value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

/// One directory entry holding a single SHORT (type 3) or LONG (type 4).
void putEntry(std::string& out, unsigned tag, unsigned type, unsigned value)
{
    put16(out, tag);
    put16(out, type);
    put32(out, 1);
    // The value field has four bytes either way. A SHORT takes the first two and zeros fill the
    // rest, which keeps an entry at 12 bytes.
    if (type == 3) {
        put16(out, value);
        put16(out, 0);
    } else {
        put32(out, value);
    }
}

} // namespace

std::string withExifBlock(const std::string& jpeg, int orientation, const std::string& thumbnailJpeg)
{
    if (jpeg.size() < 2 || jpeg[0] != '\xff' || jpeg[1] != '\xd8')
        return {};
    const bool withThumbnail = !thumbnailJpeg.empty();
    // Offsets count from the TIFF header: 8 bytes, the first directory with
    // one entry (18 bytes), the second with three (42 bytes), the thumbnail.
    const unsigned firstDirectory = 8;
    const unsigned secondDirectory = firstDirectory + 2 + 12 + 4;
    // The sums give 8 + 18 = 26 for the second directory and 26 + 42 = 68 for the thumbnail.
    const unsigned thumbnailAt = secondDirectory + 2 + 3 * 12 + 4;
    std::string tiff = "II";
    put16(tiff, 42);
    put32(tiff, firstDirectory);
    put16(tiff, 1);
    putEntry(tiff, 0x0112, 3, static_cast<unsigned>(orientation));
    // An offset of 0 ends the chain of directories.
    put32(tiff, withThumbnail ? secondDirectory : 0);
    if (withThumbnail) {
        put16(tiff, 3);
        putEntry(tiff, 0x0103, 3, 6);  // compression: JPEG
        putEntry(tiff, 0x0201, 4, thumbnailAt);
        putEntry(tiff, 0x0202, 4, static_cast<unsigned>(thumbnailJpeg.size()));
        put32(tiff, 0);
        tiff += thumbnailJpeg;
    }
    // The explicit 6 keeps both zero bytes, where a plain C string would end at the first.
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker, and is stored high byte
    // first, unlike the TIFF part. With a thumbnail of n bytes it is 76 + n, so n may be at most
    // 65459.
    const std::size_t length = payload.size() + 2;
    if (length > kLargestSegment)
        return {};
    const std::string segment = std::string{'\xff', '\xe1', static_cast<char>(length >> 8),
                                            static_cast<char>(length & 0xff)} +
                                payload;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}
