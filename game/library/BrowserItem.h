#pragma once

#include "Core/Noncopyable.h"
#include "Core/Loop/WorkerPool.h"

#include <SDL.h>

#include <string>

class Display;

/// One picture of the browser. Its thumbnail, the picture fitted to four
/// times the thumbnail's size and scaled to a quarter (100 x 75 at the
/// display's factor 1, 200 x 150 at factor 2 and so on: the pixels it is
/// drawn with), is made on demand, on a worker thread or at once, and kept on
/// disk as "small.bmp" ("small@2x.bmp" for factor 2, ...) in a cache folder
/// named by a hash of the picture's name, so that it is scaled only once,
/// whatever the name's length or script; "name.txt" beside it holds the picture's name
/// for whoever looks into the cache. A cache file older than its
/// picture (or the package holding it), or one that does not decode as a BMP
/// of the thumbnail's size, is made again. A cache file is written
/// atomically (zel::writeFileAtomically), so an interrupted write never
/// leaves a partial one.
class BrowserItem : private zel::Noncopyable {
public:
    /// The item makes its thumbnail on display (none without one). The
    /// first item of the process with a display also loads the placeholder
    /// texture there, which is kept for the rest of the process.
    BrowserItem(const std::string& name, Display* display);
    /// Releases the thumbnail when there is one.
    virtual ~BrowserItem();

    /// Makes the thumbnail now (thumbnailSurface, then takeThumbnail). Does
    /// nothing while the item has a thumbnail or waits for one.
    void makeThumbnail();
    /// Asks pool for the thumbnail: a worker runs thumbnailSurface and the
    /// item takes the result when the pool delivers it. Nothing while the
    /// item has a thumbnail, waits for one or has failed.
    void requestThumbnail(zel::WorkerPool& pool);
    /// Drops the request made last, if it has not been delivered.
    void cancelThumbnail();
    bool waitsForThumbnail() const { return ticket_ != 0; }
    /// Takes the thumbnail from a valid cache file at once, decoding it once
    /// (a few hundred microseconds for the small BMP): true when it did or the
    /// item has a thumbnail. False, with nothing done, when there is no valid
    /// cache file or the picture is newer.
    bool takeCachedThumbnail();
    /// Releases the thumbnail texture, if any, and drops a request. The
    /// failed mark stays.
    void releaseThumbnail();
    bool hasThumbnail() const { return thumbnail != 0; }

    /// The device pixels per logical pixel the item's thumbnails are made
    /// for: the scale variant factor of its display (1 without one).
    int factor() const;
    /// The size of a thumbnail at factor, in pixels.
    static int thumbnailWidth(int factor);
    static int thumbnailHeight(int factor);
    /// The thumbnail's pixels of the named picture at factor, read from
    /// its cache file when that is valid (decoded once) or else made from
    /// the picture, written to the cache file and read back as any later
    /// run reads it; keyed with magenta like every loaded image. Null when
    /// the picture cannot be loaded or scaled or the cache file cannot be
    /// written. Touches no item and no display, so any thread may call it.
    static SDL_Surface* thumbnailSurface(const std::string& pictureName, int factor);
    /// The decoded cache file of the named picture at factor when it is
    /// valid and not older than the picture; null otherwise. Any thread.
    static SDL_Surface* cachedThumbnailSurface(const std::string& pictureName, int factor);
    /// Makes the thumbnail texture from surface (which stays the caller's)
    /// at the item's factor, shared under the cache file's name; null marks
    /// the item failed. Ends a request.
    void takeThumbnail(SDL_Surface* surface);

    /// The cache folder of a picture: "browser\\<hash>\\" in the file layout's
    /// cache folder ("cache\\browser\\<hash>\\" when portable), where <hash>
    /// is the 64-bit FNV-1a hash of the name's bytes in 16 lowercase hex
    /// digits. Its length is fixed and it never leads out of the cache
    /// folder. Folders of the earlier naming after the picture's name itself
    /// are not looked at (nor removed).
    static std::string cacheFolder(const std::string& pictureName);
    /// The file in a picture's cache folder that holds the picture's name and
    /// a newline, written with each new cache file.
    static std::string nameFile(const std::string& pictureName);
    /// The cache file of a picture: its cache folder and "small.bmp", or its
    /// variant for factor ("small@2x.bmp").
    static std::string cacheFile(const std::string& pictureName, int factor = 1);
    /// The texture drawn for pictures without a thumbnail; 0 when it could
    /// not be loaded or before the first item was made.
    static int placeholder();
    /// The texture drawn for pictures whose thumbnail could not be made;
    /// loaded with the placeholder.
    static int brokenMark();

    /// The picture's resource name, exactly as the manifest lists it.
    std::string name;
    /// The name's last component without its extension.
    std::string title;
    /// The title as the player reads it (pictureDisplayName): "RedFox_cub"
    /// is "Red Fox cub".
    std::string caption() const;
    /// 0 until makeThumbnail succeeds.
    int thumbnail = 0;
    /// makeThumbnail ran and gave no thumbnail; the browser does not try the
    /// item again.
    bool failed = false;

private:
    /// Where the thumbnail is made and released; not owned.
    Display* display_ = nullptr;
    /// The pool asked last and the ticket of its request; 0 for none.
    zel::WorkerPool* pool_ = nullptr;
    zel::WorkerPool::Ticket ticket_ = 0;
};
