#include "game/library/BrowserItem.h"

#include "Core/FileSystem.h"
#include "Core/MaintLog.h"
#include "Core/Paths.h"
#include "Core/ResourceManager.h"
#include "Core/StringTokenizer.h"
#include "Graphics/Display.h"
#include "Graphics/ImageGate.h"
#include "Graphics/SurfaceUtilities.h"

#include <SDL.h>
#include <SDL_rotozoom.h>
#include <boost/format.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kPlaceholderName = "images\\placeholder.png";
const char* const kCacheFolderFormat = "cache\\browser\\%s\\";
const char* const kThumbnailFileName = "small.bmp";
const char* const kNameSeparators = "\\/";
const char* const kWriteFailedMessage = "%s - the thumbnail cannot be written: %s";
const double kThumbnailZoom = 0.25;
const char* const kTemporarySuffix = ".part";

int placeholderTexture = 0;
bool placeholderLoaded = false;

/// One component of a picture name as a folder name that stays where it is.
std::string safeComponent(const std::string& component)
{
    if (component == "." || component == "..") {
        std::string escaped;
        for (std::size_t i = 0; i < component.size(); ++i)
            escaped += "%2E";
        return escaped;
    }
    std::string escaped;
    for (char c : component) {
        if (c == '%')
            escaped += "%25";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

BrowserItem::BrowserItem(const std::string& name) : name(name), title(fileTitle(name))
{
    if (!placeholderLoaded && Display::current) {
        placeholderTexture = Display::current->loadTexture(kPlaceholderName);
        placeholderLoaded = true;
    }
}

BrowserItem::~BrowserItem()
{
    releaseThumbnail();
}

void BrowserItem::makeThumbnail()
{
    Display* display = Display::current;
    if (thumbnail != 0 || !display)
        return;
    const std::string folder = cacheFolder(name);
    const std::string file = folder + kThumbnailFileName;
    if (!cacheFileValid(file))
        writeCacheFile(folder, file);
    thumbnail = display->loadTexture(file);
    failed = thumbnail == 0;
}

void BrowserItem::releaseThumbnail()
{
    if (thumbnail == 0)
        return;
    if (Display::current)
        Display::current->releaseTexture(thumbnail);
    thumbnail = 0;
}

std::string BrowserItem::cacheFolder(const std::string& pictureName)
{
    const StringTokenizer components(pictureName, kNameSeparators);
    std::string safeName;
    for (const std::string& component : components.tokens()) {
        if (!safeName.empty())
            safeName += "\\";
        safeName += safeComponent(component);
    }
    return (boost::format(kCacheFolderFormat) % safeName).str();
}

std::string BrowserItem::cacheFile(const std::string& pictureName)
{
    return cacheFolder(pictureName) + kThumbnailFileName;
}

void BrowserItem::thumbnailSize(int width, int height, int& thumbnailWidth, int& thumbnailHeight)
{
    zoomedSize(width, height, kThumbnailZoom, kThumbnailZoom, thumbnailWidth, thumbnailHeight);
}

bool BrowserItem::cacheFileValid(const std::string& file) const
{
    if (!ResourceManager::exists(file))
        return false;
    ImageGate::Result cached = ImageGate::load(file);
    if (!cached.surface)
        return false;
    const int width = cached.surface->w;
    const int height = cached.surface->h;
    SDL_FreeSurface(cached.surface);
    if (cached.header.type != ImageType::Bmp)
        return false;

    // A picture that is gone leaves its thumbnail as it is.
    char* bytes = nullptr;
    const int size = ResourceManager::exists(name) ? ResourceManager::read(name, bytes) : 0;
    if (size <= 0)
        return true;
    ImageGate::Header picture;
    const ImageRefusal refusal = ImageGate::inspect(bytes, static_cast<std::size_t>(size), picture);
    std::free(bytes);
    if (refusal != ImageRefusal::None)
        return true;
    int expectedWidth = 0;
    int expectedHeight = 0;
    thumbnailSize(picture.width, picture.height, expectedWidth, expectedHeight);
    return width == expectedWidth && height == expectedHeight;
}

int BrowserItem::placeholder()
{
    return placeholderTexture;
}

void BrowserItem::writeCacheFile(const std::string& folder, const std::string& file) const
{
    SDL_Surface* picture = loadSurface(name);
    if (!picture)
        return;
    if (SDL_Surface* scaled = zoomWithinLimits(picture, kThumbnailZoom, kThumbnailZoom, SMOOTHING_ON)) {
        makeDirectories(folder);
        const std::string temporary = file + kTemporarySuffix;
        bool written = false;
        if (SDL_RWops* stream = SDL_RWFromFile(zel::resolvePath(temporary).c_str(), "wb"))
            written = SDL_SaveBMP_RW(scaled, stream, 1) == 0;
        if (!written || !zel::renameFile(temporary, file)) {
            maintLog(Error, kWriteFailedMessage, file.c_str(), SDL_GetError());
            std::remove(zel::resolvePath(temporary).c_str());
        }
        SDL_FreeSurface(scaled);
    }
    SDL_FreeSurface(picture);
}
