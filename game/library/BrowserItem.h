#pragma once

#include "Core/Noncopyable.h"

#include <string>

class Display;

/// One picture of the browser. Its thumbnail, the picture fitted to the
/// board as a game fits it and scaled to a quarter (100 x 75), is made on
/// demand and kept on disk as "small.bmp" in a cache folder named by a hash
/// of the picture's name, so that it is scaled only once, whatever the
/// name's length or script; "name.txt" beside it holds the picture's name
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

    /// Writes the cache file from the picture when there is no valid one (on
    /// disk or in a mounted package) or it is stale, then loads it as the
    /// thumbnail texture. A picture that cannot be loaded, scaled or written
    /// leaves no thumbnail and marks the item failed. Does nothing while the
    /// item has a thumbnail.
    void makeThumbnail();
    /// Releases the thumbnail texture, if any. The failed mark stays.
    void releaseThumbnail();
    bool hasThumbnail() const { return thumbnail != 0; }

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
    /// The cache file of a picture: its cache folder and "small.bmp".
    static std::string cacheFile(const std::string& pictureName);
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
    /// The title as the player reads it: words split at underscores and
    /// where a capital follows a small letter ("RedFox_cub" is "Red Fox
    /// cub").
    std::string caption() const;
    /// 0 until makeThumbnail succeeds.
    int thumbnail = 0;
    /// makeThumbnail ran and gave no thumbnail; the browser does not try the
    /// item again.
    bool failed = false;

private:
    /// The cache file exists and decodes as a BMP of the thumbnail's size.
    bool cacheFileValid(const std::string& file) const;
    /// Writes the picture's name into its cache folder's name file.
    void keepName() const;
    /// The picture changed after the cache file was written.
    bool isStale(const std::string& file) const;
    /// Loads, fits, scales and writes the picture's thumbnail to file in folder.
    void writeCacheFile(const std::string& folder, const std::string& file) const;

    /// Where the thumbnail is made and released; not owned.
    Display* display_ = nullptr;
};
