#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

/// Why the image gate gave no surface; None when it gave one. TooLarge is
/// about the picture's width and height, FileTooLarge about the file.
enum class ImageRefusal { None, Missing, UnsupportedType, TooLarge, Corrupt, FileTooLarge };

/// The image formats the game decodes, told apart by their signatures.
enum class ImageType { Unknown, Png, Jpeg, Bmp };

/// The one way from image bytes to a surface, for every image the game reads
/// (pictures, thumbnails, skins, fonts, photos). Image files come from
/// anywhere, so the gate trusts nothing in them:
/// - the type comes from the file's signature, and only PNG, JPEG and BMP
///   reach a decoder, each its own (never SDL_image's autodetection);
/// - the width and height are read from the header before anything is
///   decoded; an image wider or taller than kMaxSide or larger than
///   kMaxPixels is refused;
/// - a PNG is walked chunk by chunk first: a chunk longer than the data, a
///   file cut short before its end chunk or a bad CRC of an ancillary chunk
///   is refused at once (libpng itself ends the decode at a bad CRC of a
///   critical chunk);
///   a BMP whose pixel rows lie outside the file is refused likewise;
/// - a named resource is read whole only after its size (at most
///   kMaxFileBytes) and its header (read alone, the first kHeaderBytes) pass,
///   so a huge or mislabelled file costs no memory.
/// Every refusal except a missing resource writes one Error line (the
/// resource manager logs a missing one itself). Decoding is safe from any
/// thread: SDL_image's loaders, whose set-up is shared, run one at a time.
class ImageGate {
public:
    static const int kMaxSide = 16384;
    static const long long kMaxPixels = 50000000;
    /// The largest image file read: far above any picture within the pixel
    /// limits, far below what would stall the menu.
    static constexpr std::uint64_t kMaxFileBytes = 256ull << 20;
    /// How much of a file is read to check its header.
    static constexpr std::size_t kHeaderBytes = 64 * 1024;

    struct Header {
        ImageType type = ImageType::Unknown;
        int width = 0;
        int height = 0;
    };

    struct Result {
        /// The decoded image, owned by the caller; null when refused.
        SDL_Surface* surface = nullptr;
        ImageRefusal refusal = ImageRefusal::None;
        /// What the header says, when it could be read.
        Header header;
    };

    /// The type by signature alone; Unknown for anything else.
    static ImageType typeOf(const void* data, std::size_t size);
    /// Reads the type and size from the header and checks the file's
    /// structure without decoding pixels: None, UnsupportedType, TooLarge or
    /// Corrupt. Writes nothing to the log.
    static ImageRefusal inspect(const void* data, std::size_t size, Header& header);
    /// inspect with only the first available bytes of a file of fileSize
    /// bytes: the type, the width and height and what of the structure lies
    /// in those bytes (a BMP's rows against fileSize). None when nothing
    /// there is wrong. Writes nothing to the log.
    static ImageRefusal inspectStart(const void* data, std::size_t available, std::uint64_t fileSize,
                                     Header& header);
    /// Reads the named resource whole into a malloc'ed buffer (freed with
    /// free()) once its size and its header pass: None, or the refusal with
    /// bytes left null. Unless quiet, a refusal writes one line to the log,
    /// as decode does (a missing resource is logged by the resource manager).
    static ImageRefusal read(const std::string& resourceName, char*& bytes, std::size_t& size, Header& header,
                             bool quiet = false);
    /// Inspects, then decodes with the format's own loader. name only names
    /// the image in the log line of a refusal.
    static Result decode(const void* data, std::size_t size, const std::string& name);
    /// decode without the log line of a refusal, for images the caller can
    /// do without.
    static Result decodeQuietly(const void* data, std::size_t size);
    /// Reads the named resource (read) and decodes it; Missing when it does
    /// not exist, is empty or is not a regular file.
    static Result load(const std::string& resourceName);
    /// decode for an image that will be shrunk to cover width x height (as
    /// stored, before any EXIF turn): a JPEG is decoded at the smallest of
    /// the scales 1/8, 1/4 and 1/2 whose size (jpegScaledSide) still covers
    /// both, by libjpeg's scaled decoding, and whole when none does; PNG and
    /// BMP decode whole. The surface may thus be smaller than the header's
    /// size. Safe to call from any thread.
    static Result decodeCovering(const void* data, std::size_t size, const std::string& name, int width,
                                 int height);
    /// The start of the named resource (at most kHeaderBytes) with its size,
    /// checked as read checks it before reading the whole: None, or the
    /// refusal (logged unless quiet, a missing resource never).
    static ImageRefusal readStart(const std::string& resourceName, std::string& start, std::uint64_t& fileSize,
                                  Header& header, bool quiet = false);
    /// A JPEG resource whose start passed readStart, decoded as
    /// decodeCovering decodes it but read from the resource a few kilobytes
    /// at a time, so the file is never held whole; the decode reads at most
    /// fileSize bytes. Corrupt when libjpeg gives up, the colours are of a
    /// kind only the whole decode knows or the size disagrees with the
    /// header; Missing when the resource cannot be opened. Writes nothing to
    /// the log: the caller has the whole decode give the verdict. Any thread.
    static Result streamJpegCovering(const std::string& resourceName, std::uint64_t fileSize,
                                     const Header& header, int width, int height);
    /// The divisor (1, 2, 4 or 8) decodeCovering uses for a JPEG of
    /// imageWidth x imageHeight that has to cover width x height.
    static int jpegScaleDivisor(int imageWidth, int imageHeight, int width, int height);
    /// The side libjpeg gives a side of the stored image decoded at 1/divisor:
    /// rounded up.
    static int jpegScaledSide(int side, int divisor);

    /// A short reason for the player ("the file is missing", ...); empty for
    /// None.
    static const char* refusalText(ImageRefusal refusal);
    /// True when an image of width x height is within the size limits.
    static bool withinLimits(long long width, long long height);
};
