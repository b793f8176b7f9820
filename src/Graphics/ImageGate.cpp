#include "Graphics/ImageGate.h"

#include "Core/ByteOrder.h"
#include "Core/MaintLog.h"
#include "Core/Files/ResourceManager.h"

#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <jpeglib.h>

namespace {

using zel::bigEndian16;
using zel::bigEndian32;
using zel::littleEndian16;
using zel::littleEndian32;

const char* const kRefusedMessage = "Unable to decode image %s: %s";
const char* const kFileTooLargeMessage = "Unable to decode image %s: %s (%llu bytes, at most %llu)";

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const std::size_t kPngChunkOverhead = 12;
const std::uint32_t kPngMaxChunkLength = 0x7fffffffu;
const std::size_t kPngHeaderLength = 13;
const unsigned char kPngAncillaryBit = 0x20;

const unsigned char kJpegMarker = 0xff;
const unsigned char kJpegStartOfImage = 0xd8;
const unsigned char kJpegStartOfScan = 0xda;
const unsigned char kJpegEndOfImage = 0xd9;

const std::size_t kBmpFileHeaderBytes = 14;
const std::uint32_t kBmpCoreHeaderBytes = 12;
const std::uint32_t kBmpInfoHeaderBytes = 40;
const std::uint32_t kBmpPlainRows = 0;
const std::uint32_t kBmpBitFields = 3;

ImageRefusal sizeVerdict(long long width, long long height, ImageGate::Header& header)
{
    if (width <= 0 || height <= 0)
        return ImageRefusal::Corrupt;
    if (!ImageGate::withinLimits(width, height))
        return ImageRefusal::TooLarge;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    return ImageRefusal::None;
}

// Walks every chunk: each must fit in the data, the first must be the header
// and the walk must reach the end chunk; the CRCs libpng would only warn
// about must match. The decoder then never meets a short read or a CRC error
// it reads past, on which it would spin.
// With only the start of the file (complete false) the walk ends after the
// header chunk.
ImageRefusal inspectPng(const unsigned char* data, std::size_t size, bool complete, ImageGate::Header& header)
{
    std::size_t at = sizeof kPngSignature;
    bool first = true;
    while (true) {
        if (!first && !complete)
            return ImageRefusal::None;
        if (size - at < kPngChunkOverhead)
            return ImageRefusal::Corrupt;
        const std::uint32_t length = bigEndian32(data + at);
        if (length > kPngMaxChunkLength || length > size - at - kPngChunkOverhead)
            return ImageRefusal::Corrupt;
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        // libpng ends the decode at a bad CRC of a critical chunk itself but
        // only warns about an ancillary one and reads on, so those (and the
        // header, whose size is taken from here) are checked here.
        const bool ancillary = (type[0] & kPngAncillaryBit) != 0;
        if ((first || ancillary) &&
            crc32(crc32(0L, Z_NULL, 0), type, 4 + length) != bigEndian32(body + length))
            return ImageRefusal::Corrupt;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != kPngHeaderLength)
                return ImageRefusal::Corrupt;
            const ImageRefusal verdict = sizeVerdict(bigEndian32(body), bigEndian32(body + 4), header);
            if (verdict != ImageRefusal::None)
                return verdict;
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return ImageRefusal::None;
        at += kPngChunkOverhead + length;
    }
}

bool isJpegFrameMarker(unsigned char marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool isStandaloneJpegMarker(unsigned char marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

// Reads the segments up to the first frame header, which holds the size.
// With only the start of the file (complete false), segments that run past
// it leave the verdict to the whole file.
ImageRefusal inspectJpeg(const unsigned char* data, std::size_t size, bool complete, ImageGate::Header& header)
{
    std::size_t at = 2;
    while (true) {
        if (!complete && at + 4 > size)
            return ImageRefusal::None;
        if (at >= size || data[at] != kJpegMarker)
            return ImageRefusal::Corrupt;
        while (at < size && data[at] == kJpegMarker)
            ++at;
        if (at >= size)
            return complete ? ImageRefusal::Corrupt : ImageRefusal::None;
        const unsigned char marker = data[at++];
        if (isStandaloneJpegMarker(marker))
            continue;
        if (marker == kJpegStartOfScan || marker == kJpegEndOfImage || marker == kJpegStartOfImage)
            return ImageRefusal::Corrupt;
        if (size - at < 2)
            return complete ? ImageRefusal::Corrupt : ImageRefusal::None;
        const unsigned length = bigEndian16(data + at);
        if (length < 2)
            return ImageRefusal::Corrupt;
        if (length > size - at && (complete || isJpegFrameMarker(marker)))
            return complete ? ImageRefusal::Corrupt : ImageRefusal::None;
        if (isJpegFrameMarker(marker)) {
            if (length < 8)
                return ImageRefusal::Corrupt;
            return sizeVerdict(bigEndian16(data + at + 5), bigEndian16(data + at + 3), header);
        }
        at += length;
    }
}

// The file header, then either the 12-byte core header or one of the
// 40-byte-or-longer info headers; the pixel rows must lie inside the file.
// The headers lie in the first size bytes; the rows are measured against
// fileSize.
ImageRefusal inspectBmp(const unsigned char* data, std::size_t size, std::uint64_t fileSize,
                        ImageGate::Header& header)
{
    if (size < kBmpFileHeaderBytes + 4)
        return ImageRefusal::Corrupt;
    const std::uint32_t pixelOffset = littleEndian32(data + 10);
    const std::uint32_t infoBytes = littleEndian32(data + 14);
    const unsigned char* info = data + kBmpFileHeaderBytes;
    long long width = 0;
    long long height = 0;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = kBmpPlainRows;
    std::uint32_t coloursUsed = 0;
    if (infoBytes == kBmpCoreHeaderBytes) {
        if (size < kBmpFileHeaderBytes + kBmpCoreHeaderBytes)
            return ImageRefusal::Corrupt;
        width = littleEndian16(info + 4);
        height = littleEndian16(info + 6);
        bitsPerPixel = littleEndian16(info + 10);
    } else if (infoBytes >= kBmpInfoHeaderBytes && infoBytes <= size - kBmpFileHeaderBytes) {
        width = static_cast<std::int32_t>(littleEndian32(info + 4));
        height = static_cast<std::int32_t>(littleEndian32(info + 8));
        bitsPerPixel = littleEndian16(info + 14);
        compression = littleEndian32(info + 16);
        coloursUsed = littleEndian32(info + 32);
    } else {
        return ImageRefusal::Corrupt;
    }
    if (height < 0)
        height = -height;
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        if (coloursUsed > (1u << bitsPerPixel))
            return ImageRefusal::Corrupt;
        break;
    case 16:
    case 24:
    case 32:
        break;
    default:
        return ImageRefusal::Corrupt;
    }
    if (compression != kBmpPlainRows && !(compression == kBmpBitFields && bitsPerPixel >= 16))
        return ImageRefusal::UnsupportedType;
    const ImageRefusal verdict = sizeVerdict(width, height, header);
    if (verdict != ImageRefusal::None)
        return verdict;
    const long long rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    if (pixelOffset < kBmpFileHeaderBytes + infoBytes ||
        static_cast<std::uint64_t>(pixelOffset) + static_cast<std::uint64_t>(rowBytes * height) > fileSize)
        return ImageRefusal::Corrupt;
    return ImageRefusal::None;
}

/// SDL_image counts its users of each format in plain variables, so its
/// loaders run one at a time.
std::mutex& loaderLock()
{
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

SDL_Surface* decodeWithOwnLoader(ImageType type, const void* data, std::size_t size)
{
    std::lock_guard<std::mutex> serialised(loaderLock());
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream)
        return nullptr;
    SDL_Surface* surface = nullptr;
    switch (type) {
    case ImageType::Png:
        surface = IMG_LoadPNG_RW(stream);
        break;
    case ImageType::Jpeg:
        surface = IMG_LoadJPG_RW(stream);
        break;
    case ImageType::Bmp:
        surface = IMG_LoadBMP_RW(stream);
        break;
    case ImageType::Unknown:
        break;
    }
    SDL_RWclose(stream);
    return surface;
}

const int kLargestJpegDivisor = 8;

/// libjpeg's error manager with a way back out of the decode.
struct JpegErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void leaveJpegDecode(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->back, 1);
}

/// Warnings (a file cut short, extra bytes) are not errors: the decode goes
/// on as SDL_image's does.
void ignoreJpegMessage(j_common_ptr, int)
{
}

/// libjpeg's source over a stream that may hold more than the image: at most
/// the image's bytes are read, a few kilobytes at a time; past them (or a
/// read error) the decoder meets an end marker, as libjpeg's own stdio
/// source gives it.
struct StreamSource {
    jpeg_source_mgr manager;
    std::FILE* file;
    std::uint64_t left;
    JOCTET buffer[65536];
};

void startStream(j_decompress_ptr)
{
}

boolean fillStream(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof source->buffer, source->left));
    std::size_t got = wanted > 0 ? std::fread(source->buffer, 1, wanted, source->file) : 0;
    source->left -= got;
    if (got == 0) {
        source->buffer[0] = kJpegMarker;
        source->buffer[1] = kJpegEndOfImage;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void skipStream(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    while (count > 0) {
        if (source->manager.bytes_in_buffer == 0)
            fillStream(info);
        const std::size_t step = std::min<std::size_t>(static_cast<std::size_t>(count), source->manager.bytes_in_buffer);
        source->manager.next_input_byte += step;
        source->manager.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

void endStream(j_decompress_ptr)
{
}

/// Decodes a JPEG at 1/divisor into a 32-bit surface of opaque pixels in
/// SDL_gfx's byte order, not marked as blending its alpha, from the bytes in
/// memory or else (data null) from stream; null when libjpeg gives up or the
/// image is not 1 or 3 colour components (which decodeWithOwnLoader then
/// treats). No object with a destructor
/// lives here, since an error leaves by longjmp.
SDL_Surface* decodeJpegScaled(const unsigned char* data, std::size_t size, int divisor,
                              StreamSource* stream = nullptr)
{
    jpeg_decompress_struct info;
    JpegErrorExit error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = leaveJpegDecode;
    error.manager.emit_message = ignoreJpegMessage;
    SDL_Surface* volatile surface = nullptr;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        if (surface)
            SDL_FreeSurface(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    if (stream) {
        stream->manager.init_source = startStream;
        stream->manager.fill_input_buffer = fillStream;
        stream->manager.skip_input_data = skipStream;
        stream->manager.resync_to_restart = jpeg_resync_to_restart;
        stream->manager.term_source = endStream;
        stream->manager.bytes_in_buffer = 0;
        stream->manager.next_input_byte = nullptr;
        info.src = &stream->manager;
    } else {
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    }
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 1 && info.num_components != 3) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Straight into the 32-bit layout SDL_gfx zooms in (red, green, blue,
    // opaque alpha in memory), so no converted copy of the decoded photo is
    // made and the fitted pixels are the same bytes as from a 24-bit decode.
    info.out_color_space = JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(divisor);
    jpeg_start_decompress(&info);
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(info.output_width),
                                   static_cast<int>(info.output_height), 32,
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
                                   0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
#else
                                   0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff);
#endif
    if (!surface) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // The alpha bytes are all opaque: the surface blits as one without.
    SDL_SetAlpha(surface, 0, SDL_ALPHA_OPAQUE);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = static_cast<JSAMPROW>(surface->pixels) + info.output_scanline * surface->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

} // namespace

ImageType ImageGate::typeOf(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        return ImageType::Png;
    if (size >= 3 && bytes[0] == kJpegMarker && bytes[1] == kJpegStartOfImage && bytes[2] == kJpegMarker)
        return ImageType::Jpeg;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return ImageType::Bmp;
    return ImageType::Unknown;
}

ImageRefusal ImageGate::inspect(const void* data, std::size_t size, Header& header)
{
    return inspectStart(data, size, size, header);
}

ImageRefusal ImageGate::inspectStart(const void* data, std::size_t available, std::uint64_t fileSize,
                                     Header& header)
{
    header = Header();
    if (!data || available == 0 || fileSize == 0)
        return ImageRefusal::Missing;
    if (fileSize > kMaxFileBytes)
        return ImageRefusal::FileTooLarge;
    available = static_cast<std::size_t>(std::min<std::uint64_t>(available, fileSize));
    const bool complete = available == fileSize;
    header.type = typeOf(data, available);
    const auto* bytes = static_cast<const unsigned char*>(data);
    switch (header.type) {
    case ImageType::Png:
        return inspectPng(bytes, available, complete, header);
    case ImageType::Jpeg:
        return inspectJpeg(bytes, available, complete, header);
    case ImageType::Bmp:
        return inspectBmp(bytes, available, fileSize, header);
    case ImageType::Unknown:
        break;
    }
    return ImageRefusal::UnsupportedType;
}

ImageGate::Result ImageGate::decode(const void* data, std::size_t size, const std::string& name)
{
    Result result = decodeQuietly(data, size);
    if (result.refusal != ImageRefusal::None && result.refusal != ImageRefusal::Missing)
        maintLog(Error, kRefusedMessage, name.c_str(), refusalText(result.refusal));
    return result;
}

ImageGate::Result ImageGate::decodeQuietly(const void* data, std::size_t size)
{
    Result result;
    result.refusal = inspect(data, size, result.header);
    if (result.refusal == ImageRefusal::None) {
        result.surface = decodeWithOwnLoader(result.header.type, data, size);
        // The header was read by hand; a decoder that disagrees with it is
        // not trusted either.
        if (result.surface &&
            (result.surface->w != result.header.width || result.surface->h != result.header.height)) {
            SDL_FreeSurface(result.surface);
            result.surface = nullptr;
        }
        if (!result.surface)
            result.refusal = ImageRefusal::Corrupt;
    }
    return result;
}

ImageRefusal ImageGate::readStart(const std::string& resourceName, std::string& start, std::uint64_t& fileSize,
                                  Header& header, bool quiet)
{
    start.clear();
    header = Header();
    fileSize = ResourceManager::size(resourceName);
    if (fileSize > kMaxFileBytes) {
        if (!quiet)
            maintLog(Error, kFileTooLargeMessage, resourceName.c_str(), refusalText(ImageRefusal::FileTooLarge),
                     static_cast<unsigned long long>(fileSize), static_cast<unsigned long long>(kMaxFileBytes));
        return ImageRefusal::FileTooLarge;
    }
    if (!ResourceManager::readStart(resourceName, start, kHeaderBytes) || start.empty())
        return ImageRefusal::Missing;
    const ImageRefusal refusal = inspectStart(start.data(), start.size(), fileSize, header);
    if (refusal != ImageRefusal::None && !quiet && refusal != ImageRefusal::Missing)
        maintLog(Error, kRefusedMessage, resourceName.c_str(), refusalText(refusal));
    return refusal;
}

ImageGate::Result ImageGate::streamJpegCovering(const std::string& resourceName, std::uint64_t fileSize,
                                                const Header& header, int width, int height)
{
    Result result;
    result.header = header;
    const int divisor = jpegScaleDivisor(header.width, header.height, width, height);
    std::FILE* file = ResourceManager::open(resourceName);
    if (!file) {
        result.refusal = ImageRefusal::Missing;
        return result;
    }
    auto source = std::make_unique<StreamSource>();
    source->file = file;
    source->left = fileSize;
    result.surface = decodeJpegScaled(nullptr, 0, divisor, source.get());
    std::fclose(file);
    if (result.surface && (result.surface->w != jpegScaledSide(header.width, divisor) ||
                           result.surface->h != jpegScaledSide(header.height, divisor))) {
        SDL_FreeSurface(result.surface);
        result.surface = nullptr;
    }
    if (!result.surface)
        result.refusal = ImageRefusal::Corrupt;
    return result;
}

ImageRefusal ImageGate::read(const std::string& resourceName, char*& bytes, std::size_t& size, Header& header,
                             bool quiet)
{
    bytes = nullptr;
    size = 0;
    std::string start;
    std::uint64_t fileSize = 0;
    const ImageRefusal refusal = readStart(resourceName, start, fileSize, header, quiet);
    if (refusal != ImageRefusal::None)
        return refusal;
    char* whole = nullptr;
    const std::uint64_t got = ResourceManager::read(resourceName, whole, kMaxFileBytes);
    if (got == 0)
        return ImageRefusal::Missing;
    bytes = whole;
    size = static_cast<std::size_t>(got);
    return ImageRefusal::None;
}

ImageGate::Result ImageGate::load(const std::string& resourceName)
{
    Result result;
    char* bytes = nullptr;
    std::size_t size = 0;
    result.refusal = read(resourceName, bytes, size, result.header);
    if (result.refusal != ImageRefusal::None)
        return result;
    result = decode(bytes, size, resourceName);
    std::free(bytes);
    return result;
}

int ImageGate::jpegScaledSide(int side, int divisor)
{
    return divisor > 0 ? (side + divisor - 1) / divisor : side;
}

int ImageGate::jpegScaleDivisor(int imageWidth, int imageHeight, int width, int height)
{
    for (int divisor = kLargestJpegDivisor; divisor > 1; divisor /= 2)
        if (jpegScaledSide(imageWidth, divisor) >= width && jpegScaledSide(imageHeight, divisor) >= height)
            return divisor;
    return 1;
}

ImageGate::Result ImageGate::decodeCovering(const void* data, std::size_t size, const std::string& name, int width,
                                            int height)
{
    Result result;
    result.refusal = inspect(data, size, result.header);
    const int divisor = result.refusal == ImageRefusal::None && result.header.type == ImageType::Jpeg
                            ? jpegScaleDivisor(result.header.width, result.header.height, width, height)
                            : 1;
    if (divisor == 1)
        return decode(data, size, name);
    result.surface = decodeJpegScaled(static_cast<const unsigned char*>(data), size, divisor);
    if (result.surface && (result.surface->w != jpegScaledSide(result.header.width, divisor) ||
                           result.surface->h != jpegScaledSide(result.header.height, divisor))) {
        SDL_FreeSurface(result.surface);
        result.surface = nullptr;
        result.refusal = ImageRefusal::Corrupt;
        maintLog(Error, kRefusedMessage, name.c_str(), refusalText(result.refusal));
        return result;
    }
    // libjpeg gave up, or the colours are of a kind only the full decode
    // knows: that decode has the last word.
    if (!result.surface)
        return decode(data, size, name);
    return result;
}

const char* ImageGate::refusalText(ImageRefusal refusal)
{
    switch (refusal) {
    case ImageRefusal::None:
        return "";
    case ImageRefusal::Missing:
        return "the file is missing";
    case ImageRefusal::UnsupportedType:
        return "not a PNG, JPEG or BMP image";
    case ImageRefusal::TooLarge:
        return "the image is too large";
    case ImageRefusal::Corrupt:
        return "the image file is damaged";
    case ImageRefusal::FileTooLarge:
        return "the file is too large";
    }
    return "";
}

bool ImageGate::withinLimits(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}
