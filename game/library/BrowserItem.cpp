#include "game/library/BrowserItem.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "Core/Files/Paths.h"
#include "Core/Files/ResourceManager.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceFitting.h"
#include "Graphics/SurfaceUtilities.h"
#include "game/puzzle/Picture.h"

#include <cctype>
#include <SDL.h>
#include <SDL_rotozoom.h>
#include <boost/format.hpp>

#include <cstddef>
#include <cstdint>

namespace {

const char* const kPlaceholderName = "images\\placeholder.png";
const char* const kBrokenMarkName = "images\\broken.png";
const char* const kCacheFolderFormat = "%s\\browser\\%016x\\";
const char* const kThumbnailFileName = "small.bmp";
const char* const kNameFileName = "name.txt";
const char* const kWriteFailedMessage = "%s - the thumbnail cannot be written: %s";
const double kThumbnailZoom = 0.25;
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

void BrowserItem::makeThumbnail()
{
    if (thumbnail != 0 || !display_)
        return;
    const std::string folder = cacheFolder(name);
    const std::string file = folder + kThumbnailFileName;
    if (!cacheFileValid(file) || isStale(file)) {
        writeCacheFile(folder, file);
        if (ResourceManager::exists(file))
            keepName();
    }
    // The display keeps a failed load registered for good, so a cache file
    // that was not written is not asked for: a later try can still load it.
    thumbnail = ResourceManager::exists(file) ? display_->loadTexture(file) : 0;
    failed = thumbnail == 0;
}

void BrowserItem::releaseThumbnail()
{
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
    std::string words;
    char before = ' ';
    for (const char c : title) {
        const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool afterWord = std::islower(static_cast<unsigned char>(before)) != 0;
        if (c == '_' || c == ' ') {
            if (!words.empty() && words.back() != ' ')
                words += ' ';
        } else {
            if (capital && afterWord)
                words += ' ';
            words += c;
        }
        before = c;
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    return words;
}

std::string BrowserItem::cacheFile(const std::string& pictureName)
{
    return cacheFolder(pictureName) + kThumbnailFileName;
}

int BrowserItem::placeholder()
{
    return placeholderTexture;
}

int BrowserItem::brokenMark()
{
    return brokenMarkTexture;
}

void BrowserItem::keepName() const
{
    const std::string file = nameFile(name);
    if (!zel::writeFileAtomically(zel::resolvePath(file), name + "\n"))
        maintLog(Warning, kNameNotKeptMessage, file.c_str(), name.c_str());
}

bool BrowserItem::cacheFileValid(const std::string& file) const
{
    if (!ResourceManager::exists(file))
        return false;
    ImageGate::Result cached = ImageGate::load(file);
    if (!cached.surface)
        return false;
    int width = 0;
    int height = 0;
    zoomedSize(Picture::kWidth, Picture::kHeight, kThumbnailZoom, kThumbnailZoom, width, height);
    const bool valid = cached.header.type == ImageType::Bmp && cached.surface->w == width &&
                       cached.surface->h == height;
    SDL_FreeSurface(cached.surface);
    return valid;
}

bool BrowserItem::isStale(const std::string& file) const
{
    return ResourceManager::modified(name) > ResourceManager::modified(file);
}

void BrowserItem::writeCacheFile(const std::string& folder, const std::string& file) const
{
    SDL_Surface* picture = loadFittedSurface(name, Picture::kWidth, Picture::kHeight);
    if (!picture)
        return;
    if (SDL_Surface* scaled = zoomWithinLimits(picture, kThumbnailZoom, kThumbnailZoom, SMOOTHING_ON)) {
        FileLayout::current().makeFolder(folder);
        // The BMP is made in memory and written in one piece, so a kill
        // during the write leaves no partial cache file.
        std::string bytes(kBmpHeaderRoom + static_cast<std::size_t>(scaled->pitch) * scaled->h, '\0');
        SDL_RWops* stream = SDL_RWFromMem(&bytes[0], static_cast<int>(bytes.size()));
        const bool encoded = stream && SDL_SaveBMP_RW(scaled, stream, 0) == 0;
        if (encoded)
            bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
        if (stream)
            SDL_FreeRW(stream);
        if (!encoded)
            maintLog(Error, kWriteFailedMessage, file.c_str(), SDL_GetError());
        else if (!zel::writeFileAtomically(zel::resolvePath(file), bytes))
            maintLog(Error, kWriteFailedMessage, file.c_str(), kNotWrittenReason);
        SDL_FreeSurface(scaled);
    }
    SDL_FreeSurface(picture);
}
