/*
 * Exercises the image gate from both ends: decode and inspect on bytes in memory, and load and
 * loadSurface on packaged resources and files on disk. Most tests run a table of cases, comparing
 * the refusal reason, header or surface size with the expected one, and some also look for the
 * exact line in the log. Inputs come from the image helpers, either encoded from drawn surfaces or
 * damaged at chosen bytes. Surfaces returned by the gate belong to the test, which frees them.
 */
#include "Graphics/ImageGate.h"

#include "DisplayFixture.h"
#include "Graphics/SurfaceUtilities.h"
#include "ImageFiles.h"
#include "MalformedImages.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

using namespace testing_support;

namespace {

class ImageGateTest : public DisplayFixture {};

// One refused input. The label serves both as the failure trace and as the image name passed to
// the gate, so it also appears in the expected log line.
struct RefusalCase {
    const char* label;
    std::string bytes;
    ImageRefusal expected;
};

// Each input is refused at once, with its reason and one Error line, and
// nothing else is decoded. The first rows are the files that froze, crashed
// or flooded the game before the gate.
TEST_F(ImageGateTest, OutsideFilesAreRefusedWithTheirReason)
{
    const std::string png = solidPng(8, 6, rgba(10, 200, 30));
    std::string badIdatCrc = png;
    // Offset 6 from the chunk type skips the four type letters and two data bytes, so one byte of
    // the image data changes while the stored CRC stays as it was.
    badIdatCrc[badIdatCrc.find("IDAT") + 6] ^= 0x55;
    SDL_Surface* image = makeRgbSurface(8, 6);
    const std::string bmp = encodeBmp(image);
    const std::string jpeg = encodeJpeg(image, 90);
    SDL_FreeSurface(image);

    // Neighbouring rows separate the limits: 16385 x 1 has few pixels and fails on its side alone,
    // while 7072 x 7072 has short sides but 50,013,184 pixels. Dropping 12 bytes from the PNG
    // removes exactly its end chunk, which is a length, a type and a CRC of four bytes each. The
    // GIF is given an explicit length because it contains zero bytes.
    const RefusalCase cases[] = {
        {"PNG cut short after its first chunks", truncatedPng(), ImageRefusal::Corrupt},
        {"bKGD with a bad CRC claiming 1.36 GB", pngWithHugeBadChunk(), ImageRefusal::Corrupt},
        {"1 x 40000 PNG", solidPng(1, 40000, rgba(9, 9, 9)), ImageRefusal::TooLarge},
        {"XPM under a picture's name", xpmImage(), ImageRefusal::UnsupportedType},
        {"PNM declaring 3231 x 19931", pnmImage(), ImageRefusal::UnsupportedType},
        {"8000 x 8000 PNG", pngHeaderOnly(8000, 8000), ImageRefusal::TooLarge},
        {"wider than 16384", pngHeaderOnly(16385, 1), ImageRefusal::TooLarge},
        {"50 megapixels and a little", pngHeaderOnly(7072, 7072), ImageRefusal::TooLarge},
        {"zero width", pngHeaderOnly(0, 10), ImageRefusal::Corrupt},
        {"bad CRC in the image data", badIdatCrc, ImageRefusal::Corrupt},
        {"PNG without its end chunk", png.substr(0, png.size() - 12), ImageRefusal::Corrupt},
        {"GIF", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), ImageRefusal::UnsupportedType},
        {"BMP whose rows lie past the end", bmp.substr(0, bmp.size() - 10), ImageRefusal::Corrupt},
        {"BMP with 7 bits per pixel", bmpWithBitsPerPixel(bmp, 7), ImageRefusal::Corrupt},
        {"JPEG cut before its frame header", jpeg.substr(0, 20), ImageRefusal::Corrupt},
        {"JPEG 20000 wide", jpegWithSize(jpeg, 20000, 10), ImageRefusal::TooLarge},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.label);
        ImageGate::Result result = ImageGate::decode(c.bytes.data(), c.bytes.size(), c.label);
        EXPECT_EQ(result.surface, nullptr);
        EXPECT_EQ(result.refusal, c.expected);
        const std::string line = std::string("*Error: Unable to decode image ") + c.label + ": " +
                                 ImageGate::refusalText(c.expected) + "\n";
        const std::string log = logText();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        // The first and last match being the same means the line was logged exactly once. The
        // label in the line keeps one case from matching another's message.
        EXPECT_EQ(log.find(line), log.rfind(line));
        if (result.surface)
            SDL_FreeSurface(result.surface);
    }
}

// Checks inspect at the edge of the pixel limit. 16384 x 3051 is 49,987,584 pixels and passes in
// either orientation; one more row makes 50,003,968 and is refused.
TEST_F(ImageGateTest, HeadersGiveTypeAndSizeWithoutDecoding)
{
    SDL_Surface* small = makeRgbSurface(4, 4);
    // Only a real JPEG's frame header is needed here: jpegWithSize rewrites its 4 x 4 to 640 x
    // 480, and inspect has to report the rewritten size although the image data does not match it.
    const std::string smallJpeg = encodeJpeg(small, 80);
    SDL_FreeSurface(small);
    struct Case {
        std::string bytes;
        ImageType type;
        int width;
        int height;
        ImageRefusal verdict;
    } cases[] = {
        {pngHeaderOnly(16384, 3051), ImageType::Png, 16384, 3051, ImageRefusal::None},
        {pngHeaderOnly(3051, 16384), ImageType::Png, 3051, 16384, ImageRefusal::None},
        {pngHeaderOnly(16384, 3052), ImageType::Png, 0, 0, ImageRefusal::TooLarge},
        {jpegWithSize(smallJpeg, 640, 480), ImageType::Jpeg, 640, 480,
         ImageRefusal::None},
    };
    for (const Case& c : cases) {
        ImageGate::Header header;
        EXPECT_EQ(ImageGate::inspect(c.bytes.data(), c.bytes.size(), header), c.verdict);
        // The type is expected even for a refused header, but the oversized case expects width and
        // height to stay 0.
        EXPECT_EQ(header.type, c.type);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
}

TEST_F(ImageGateTest, EachFormatDecodesByItsOwnLoaderToTheSizeOfItsHeader)
{
    SDL_Surface* image = makeRgbSurface(40, 30);
    // The left half is mostly red and the right half mostly blue, so a decoder that swaps the two
    // channels gives a visibly different pixel.
    fillPixels(image, 0, 0, 20, 30, rgba(200, 30, 40));
    fillPixels(image, 20, 0, 20, 30, rgba(20, 40, 220));
    struct Case {
        const char* name;
        std::string bytes;
        ImageType type;
    } cases[] = {
        {"png", encodePng(image, false), ImageType::Png},
        {"png with alpha", encodePng(image, true), ImageType::Png},
        {"jpeg", encodeJpeg(image, 90), ImageType::Jpeg},
        {"bmp", encodeBmp(image), ImageType::Bmp},
    };
    SDL_FreeSurface(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageGate::Result result = ImageGate::decode(c.bytes.data(), c.bytes.size(), c.name);
        // A fatal check, because the lines below dereference the surface.
        ASSERT_NE(result.surface, nullptr);
        EXPECT_EQ(result.refusal, ImageRefusal::None);
        EXPECT_EQ(result.header.type, c.type);
        EXPECT_EQ(result.surface->w, 40);
        EXPECT_EQ(result.surface->h, 30);
        // Column 35 lies well inside the blue half, away from the boundary at 20 where JPEG
        // compression blends colours. The bounds are loose for the same reason: the source has red
        // 20 and blue 220, and the test accepts red below 60 and blue above 180.
        const Uint32 colour = pixelAt(result.surface, 35, 10);
        EXPECT_LT(colour >> 24, 60u);
        EXPECT_GT((colour >> 8) & 0xff, 180u);
        SDL_FreeSurface(result.surface);
    }
}

TEST_F(ImageGateTest, ResourcesAreReadThroughTheGate)
{
    // The last entry has a .jpg name over XPM bytes, so its expected UnsupportedType shows that
    // the content decides the type, not the extension.
    writePackage({{"images\\ok.png", solidPng(4, 3, rgba(1, 2, 3))},
                  {"images\\short.png", truncatedPng()},
                  {"images\\looks.jpg", xpmImage()}});
    ImageGate::Result ok = ImageGate::load("images\\ok.png");
    ASSERT_NE(ok.surface, nullptr);
    EXPECT_EQ(ok.surface->w, 4);
    SDL_FreeSurface(ok.surface);

    EXPECT_EQ(ImageGate::load("images\\short.png").refusal, ImageRefusal::Corrupt);
    EXPECT_EQ(ImageGate::load("images\\looks.jpg").refusal, ImageRefusal::UnsupportedType);
    EXPECT_EQ(ImageGate::load("images\\none.png").refusal, ImageRefusal::Missing);
    // loadSurface reports a refusal as a null surface, without the reason that ImageGate::load
    // gives.
    EXPECT_EQ(loadSurface("images\\looks.jpg"), nullptr);
    for (ImageRefusal refusal : {ImageRefusal::Missing, ImageRefusal::UnsupportedType,
                                 ImageRefusal::TooLarge, ImageRefusal::Corrupt, ImageRefusal::FileTooLarge})
        EXPECT_STRNE(ImageGate::refusalText(refusal), "");
}

/// A sparse file of size bytes (no disk taken) that starts with start.
void writeSparseFile(const std::string& path, const std::string& start, std::uint64_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(start.data(), 1, start.size(), file), start.size());
    // The written bytes may still sit in the stream's buffer. They are flushed before the length
    // is changed through the descriptor, so that the two ways of writing the file do not overlap.
    std::fflush(file);
    // Extending the file leaves a hole that reads as zeros, so an empty start gives a file of
    // zeros only.
    ASSERT_EQ(::ftruncate(::fileno(file), static_cast<off_t>(size)), 0);
    std::fclose(file);
}

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The piece must not be empty,
// since the search advances by its length.
int occurrences(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// The process's high-water mark, which Linux gives in kilobytes. It never falls when memory is
// freed, so only the difference between two readings says anything about the work between them.
long peakResidentKilobytes()
{
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file is judged by its size, then by its header, before it is read
// whole: none of these is read, so the process's peak memory hardly grows.
TEST_F(ImageGateTest, LargeFilesAreRefusedBySizeOrHeaderWithoutBeingRead)
{
    SDL_Surface* image = makeRgbSurface(8, 6);
    const std::string jpeg = encodeJpeg(image, 90);
    SDL_FreeSurface(image);
    const std::uint64_t megabyte = 1ull << 20;
    struct Case {
        const char* name;
        std::string start;
        std::uint64_t size;
        ImageRefusal expected;
        std::string reason;
    };
    // The first three files exceed 256 MiB (268435456 bytes), limit.png by a single byte. big.jpg
    // holds only zeros yet expects FileTooLarge, which shows that size is judged before content;
    // zeros.jpg has the same content below the limit and is refused for its type. The 200 MiB
    // files pass the size check and must be refused from their first bytes.
    const Case cases[] = {
        {"big.jpg", "", 1900 * megabyte, ImageRefusal::FileTooLarge,
         "the file is too large (1992294400 bytes, at most 268435456)"},
        {"huge.jpg", jpeg, 3072 * megabyte, ImageRefusal::FileTooLarge,
         "the file is too large (3221225472 bytes, at most 268435456)"},
        {"limit.png", solidPng(4, 3, rgba(1, 2, 3)), 256 * megabyte + 1, ImageRefusal::FileTooLarge,
         "the file is too large (268435457 bytes, at most 268435456)"},
        {"wide.jpg", jpegWithSize(jpeg, 20000, 10), 200 * megabyte, ImageRefusal::TooLarge,
         "the image is too large"},
        {"tall.png", pngHeaderOnly(8000, 8000), 200 * megabyte, ImageRefusal::TooLarge, "the image is too large"},
        {"zeros.jpg", "", 200 * megabyte, ImageRefusal::UnsupportedType, "not a PNG, JPEG or BMP image"},
    };
    for (const Case& c : cases)
        writeSparseFile(c.name, c.start, c.size);

    // Taken after the files are written, so that the memory used to prepare them is not counted
    // against the loads.
    const long peakBefore = peakResidentKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageGate::Result result = ImageGate::load(c.name);
        EXPECT_EQ(result.surface, nullptr);
        EXPECT_EQ(result.refusal, c.expected);
        EXPECT_EQ(loadSurface(c.name), nullptr);
        const std::string line = std::string("*Error: Unable to decode image ") + c.name + ": " + c.reason + "\n";
        // Two lines are expected because the file is loaded twice, once by ImageGate::load and
        // once by loadSurface.
        EXPECT_EQ(occurrences(logText(), line), 2) << logText();
        if (result.surface)
            SDL_FreeSurface(result.surface);
    }
    // The allowance of 100 MiB is half the smallest file here, so reading even one whole into new
    // memory would normally exceed it.
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 100 * 1024) << "kilobytes of peak memory taken by the loads";
}

/// jpeg with count application segments of 65000 bytes before its frame
/// header, as cameras store previews and metadata.
std::string jpegWithBigSegments(const std::string& jpeg, int count)
{
    std::string segments;
    for (int i = 0; i < count; ++i) {
        // The last two bytes are the segment length, 0xFDE8 = 65000. It counts itself but not the
        // marker, so 64998 bytes of filler follow and each segment adds 65002 bytes to the file.
        segments += std::string("\xff\xe1\xfd\xe8", 4);
        segments += std::string(65000 - 2, static_cast<char>('a' + i));
    }
    // The segments go between the two-byte start marker and the rest, which pushes the frame
    // header back by 195006 bytes when count is 3.
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

// Images whose headers or sizes lie beyond the first look still load: the
// first look refuses only what it sees to be wrong.
TEST_F(ImageGateTest, ImagesLongerThanTheFirstLookStillLoad)
{
    SDL_Surface* image = makeRgbSurface(8, 6);
    const std::string jpeg = encodeJpeg(image, 90);
    const std::string bmp = encodeBmp(image);
    SDL_FreeSurface(image);
    SDL_Surface* wide = makeRgbSurface(300, 200);
    const std::string wideBmp = encodeBmp(wide);
    SDL_FreeSurface(wide);
    // These two checks guard the premise of the test: if kHeaderBytes grew past these sizes, the
    // files would fit in the first look and the cases would prove nothing.
    ASSERT_GT(jpegWithBigSegments(jpeg, 3).size(), ImageGate::kHeaderBytes * 2);
    ASSERT_GT(wideBmp.size(), ImageGate::kHeaderBytes);
    struct Case {
        const char* name;
        std::string bytes;
        int width;
    };
    // small.bmp is the contrasting case, a tiny file that must load by the same route.
    const Case cases[] = {
        {"camera.jpg", jpegWithBigSegments(jpeg, 3), 8},
        {"wide.bmp", wideBmp, 300},
        {"small.bmp", bmp, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.bytes);
        ImageGate::Result result = ImageGate::load(c.name);
        ASSERT_NE(result.surface, nullptr);
        EXPECT_EQ(result.surface->w, c.width);
        SDL_FreeSurface(result.surface);
    }
    // Cut short past the first look, the BMP's rows no longer fit the file.
    writeFile("cut.bmp", wideBmp.substr(0, wideBmp.size() - 100));
    EXPECT_EQ(ImageGate::load("cut.bmp").refusal, ImageRefusal::Corrupt);
}

TEST_F(ImageGateTest, ScalingKeepsEverySideBetweenOneAndTheLimit)
{
    struct Case {
        int width;
        int height;
        double zoom;
        int expectedWidth;
        int expectedHeight;
    } cases[] = {
        {400, 300, 0.25, 100, 75},
        {1, 4000, 0.25, 1, 1000},
        {3, 3, 0.0, 1, 1},
        {100, 2, 200.0, 16383, 400},
        {2, 100, 200.0, 400, ImageGate::kMaxSide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SDL_Surface* source = makeRgbSurface(c.width, c.height);
        SDL_Surface* scaled = zoomWithinLimits(source, c.zoom, c.zoom, 1);
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->w, c.expectedWidth);
        EXPECT_EQ(scaled->h, c.expectedHeight);
        // The scaled surface is separate from its source, so both are freed.
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(source);
    }
    // The source itself is one pixel over the limit. It is refused even though a quarter of its
    // height would fit.
    SDL_Surface* tall = makeRgbSurface(1, ImageGate::kMaxSide + 1);
    EXPECT_EQ(zoomWithinLimits(tall, 0.25, 0.25, 1), nullptr);
    SDL_FreeSurface(tall);
}

} // namespace
