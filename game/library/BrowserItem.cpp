#include "game/library/BrowserItem.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "Core/Files/Paths.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/ScaleVariants.h"
#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PicturePackages.h"

#include <algorithm>
#include <cctype>
#include <SDL.h>
#include <SDL_rotozoom.h>
#include <boost/format.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

const char* const kPlaceholderName = "images\\placeholder.png";
const char* const kBrokenMarkName = "images\\broken.png";
const char* const kCacheFolderFormat = "%s\\browser\\%016x\\";
const char* const kThumbnailFileName = "small.bmp";
const char* const kNameFileName = "name.txt";
const char* const kWriteFailedMessage = "%s - the thumbnail cannot be written: %s";
const double kThumbnailZoom = 0.25;
/// A thumbnail is the picture fitted to this many times its size, then
/// scaled down by kThumbnailZoom.
const int kFittedPerThumbnail = 4;
const char* const kNameNotKeptMessage = "%s - the name of %s cannot be written beside its thumbnail";
const char* const kNotWrittenReason = "the file cannot be written";
// Room for the BMP's headers and a palette beyond its pixel rows.
const std::size_t kBmpHeaderRoom = 2048;

int placeholderTexture = 0;
int brokenMarkTexture = 0;
bool placeholderLoaded = false;

/// FNV-1a, 64 bits: a stable hash of the name's bytes, the same in every
/// run and build.
std::uint64_t nameHash(const std::string& name)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

/// Two workers making the same picture's thumbnail would write the same
/// temporary file; cache files are written one at a time.
std::mutex& cacheWriting()
{
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

/// The named cache file decoded, when it is a BMP of w x h; null otherwise.
SDL_Surface* validCacheFile(const std::string& file, int w, int h)
{
    if (!ResourceManager::exists(file))
        return nullptr;
    char* bytes = nullptr;
    std::size_t size = 0;
    ImageGate::Header header;
    if (ImageGate::read(file, bytes, size, header, true) != ImageRefusal::None)
        return nullptr;
    SDL_Surface* surface = nullptr;
    if (header.type == ImageType::Bmp && header.width == w && header.height == h)
        surface = ImageGate::decode(bytes, size, file).surface;
    std::free(bytes);
    if (surface)
        setTransparentKey(surface);
    return surface;
}

void keepName(const std::string& pictureName)
{
    const std::string file = BrowserItem::nameFile(pictureName);
    if (!zel::writeFileAtomically(zel::resolvePath(file), pictureName + "\n"))
        maintLog(Warning, kNameNotKeptMessage, file.c_str(), pictureName.c_str());
}

/// Loads, fits and scales the picture, writes the thumbnail as a BMP to
/// file and gives the BMP's bytes; empty when any step failed.
std::string writeCacheFile(const std::string& pictureName, int factor, const std::string& file)
{
    const int w = BrowserItem::thumbnailWidth(factor);
    const int h = BrowserItem::thumbnailHeight(factor);
    // A camera's own small copy, when it is large enough, spares decoding
    // the whole photo.
    SDL_Surface* scaled = loadFittedExifThumbnail(pictureName, w, h);
    if (scaled) {
        // Saved as the zoomed copy is saved: every pixel, none keyed out.
        SDL_SetColorKey(scaled, 0, 0);
    } else {
        SDL_Surface* picture = loadFittedSurface(pictureName, w * kFittedPerThumbnail, h * kFittedPerThumbnail);
        if (!picture)
            return {};
        scaled = zoomWithinLimits(picture, kThumbnailZoom, kThumbnailZoom, SMOOTHING_ON);
        SDL_FreeSurface(picture);
    }
    std::string bytes;
    if (scaled) {
        // The BMP is made in memory and written in one piece, so a kill
        // during the write leaves no partial cache file.
        bytes.assign(kBmpHeaderRoom + static_cast<std::size_t>(scaled->pitch) * scaled->h, '\0');
        SDL_RWops* stream = SDL_RWFromMem(&bytes[0], static_cast<int>(bytes.size()));
        const bool encoded = stream && SDL_SaveBMP_RW(scaled, stream, 0) == 0;
        if (encoded)
            bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
        if (stream)
            SDL_FreeRW(stream);
        SDL_FreeSurface(scaled);
        std::lock_guard<std::mutex> oneWriter(cacheWriting());
        FileLayout::current().makeFolder(BrowserItem::cacheFolder(pictureName));
        if (!encoded) {
            maintLog(Error, kWriteFailedMessage, file.c_str(), SDL_GetError());
            bytes.clear();
        } else if (!zel::writeFileAtomically(zel::resolvePath(file), bytes)) {
            maintLog(Error, kWriteFailedMessage, file.c_str(), kNotWrittenReason);
            bytes.clear();
        } else {
            keepName(pictureName);
        }
    }
    return bytes;
}

/// Makes one item's thumbnail pixels on a worker and hands them to the item
/// when delivered.
class ThumbnailJob : public zel::WorkerJob {
public:
    ThumbnailJob(BrowserItem& item, int factor) : item_(item), name_(item.name), factor_(factor) {}
    ~ThumbnailJob() override
    {
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    void run() override
    {
        if (!cancelled())
            surface_ = BrowserItem::thumbnailSurface(name_, factor_);
    }
    void finish() override { item_.takeThumbnail(surface_); }

private:
    BrowserItem& item_;
    const std::string name_;
    const int factor_;
    SDL_Surface* surface_ = nullptr;
};

} // namespace

BrowserItem::BrowserItem(const std::string& name, Display* display)
    : name(name), title(fileTitle(name)), display_(display)
{
    if (!placeholderLoaded && display_) {
        placeholderTexture = display_->loadTexture(kPlaceholderName);
        brokenMarkTexture = display_->loadTexture(kBrokenMarkName);
        placeholderLoaded = true;
    }
}

BrowserItem::~BrowserItem()
{
    releaseThumbnail();
}

int BrowserItem::factor() const
{
    return display_ ? zel::scaleVariantFactor(display_->scale()) : 1;
}

int BrowserItem::thumbnailWidth(int factor)
{
    return PictureBrowser::kThumbnailWidth * std::max(factor, 1);
}

int BrowserItem::thumbnailHeight(int factor)
{
    return PictureBrowser::kThumbnailHeight * std::max(factor, 1);
}

SDL_Surface* BrowserItem::cachedThumbnailSurface(const std::string& pictureName, int factor)
{
    const std::string file = cacheFile(pictureName, factor);
    if (ResourceManager::modified(pictureName) > ResourceManager::modified(file))
        return nullptr;
    return validCacheFile(file, thumbnailWidth(factor), thumbnailHeight(factor));
}

SDL_Surface* BrowserItem::thumbnailSurface(const std::string& pictureName, int factor)
{
    if (SDL_Surface* cached = cachedThumbnailSurface(pictureName, factor))
        return cached;
    const std::string file = cacheFile(pictureName, factor);
    const std::string bytes = writeCacheFile(pictureName, factor, file);
    if (bytes.empty())
        return nullptr;
    // Read back from the bytes written, so the thumbnail is what every later
    // run reads from the file.
    SDL_Surface* surface = ImageGate::decode(bytes.data(), bytes.size(), file).surface;
    if (surface)
        setTransparentKey(surface);
    return surface;
}

void BrowserItem::makeThumbnail()
{
    if (thumbnail != 0 || ticket_ != 0 || !display_)
        return;
    SDL_Surface* surface = thumbnailSurface(name, factor());
    takeThumbnail(surface);
    if (surface)
        SDL_FreeSurface(surface);
}

bool BrowserItem::takeCachedThumbnail()
{
    if (thumbnail != 0)
        return true;
    if (ticket_ != 0 || failed || !display_)
        return false;
    SDL_Surface* cached = cachedThumbnailSurface(name, factor());
    if (!cached)
        return false;
    takeThumbnail(cached);
    SDL_FreeSurface(cached);
    return thumbnail != 0;
}

void BrowserItem::requestThumbnail(zel::WorkerPool& pool)
{
    if (thumbnail != 0 || ticket_ != 0 || failed || !display_)
        return;
    pool_ = &pool;
    ticket_ = pool.submit(std::make_unique<ThumbnailJob>(*this, factor()));
}

void BrowserItem::cancelThumbnail()
{
    if (ticket_ != 0 && pool_)
        pool_->cancel(ticket_);
    ticket_ = 0;
}

void BrowserItem::takeThumbnail(SDL_Surface* surface)
{
    ticket_ = 0;
    if (thumbnail != 0 || !display_)
        return;
    thumbnail = surface ? display_->prepareTexture(surface, cacheFile(name, factor()), factor()) : 0;
    failed = thumbnail == 0;
}

void BrowserItem::releaseThumbnail()
{
    cancelThumbnail();
    if (thumbnail == 0)
        return;
    if (display_)
        display_->releaseTexture(thumbnail);
    thumbnail = 0;
}

std::string BrowserItem::cacheFolder(const std::string& pictureName)
{
    return (boost::format(kCacheFolderFormat) % FileLayout::current().cacheFolder() % nameHash(pictureName)).str();
}

std::string BrowserItem::nameFile(const std::string& pictureName)
{
    return cacheFolder(pictureName) + kNameFileName;
}

std::string BrowserItem::caption() const
{
    return pictureDisplayName(title);
}

std::string BrowserItem::cacheFile(const std::string& pictureName, int factor)
{
    return cacheFolder(pictureName) + zel::scaleVariantName(kThumbnailFileName, factor);
}

int BrowserItem::placeholder()
{
    return placeholderTexture;
}

int BrowserItem::brokenMark()
{
    return brokenMarkTexture;
}
