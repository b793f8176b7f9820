#pragma once

#include "Graphics/SurfaceFitting.h"

#include <map>
#include <string>

/// The part of each photo the player chose to keep, remembered across runs
/// in one small text file of the player's state (kFileName): one line per
/// photo, "x<TAB>y<TAB>photo width<TAB>photo height<TAB>resource name", the
/// corner of the kept part in the upright photo's pixels. A photo without a
/// line keeps its centre. Reading is defensive: a line that does not parse
/// is skipped with a Warning; writes replace the file atomically.
class CropStore {
public:
    static const char* const kFileName;

    /// The store of the file at path, read at once; a missing file is an
    /// empty store.
    explicit CropStore(const std::string& path);
    /// The store of kFileName in the player's state folder.
    static std::string defaultPath();

    /// The part kept of the named photo, as big as the photo allows with
    /// the aspect of width x height; centred (FitCrop()) when none was
    /// chosen or the photo's size is no longer the one it was chosen for.
    FitCrop find(const std::string& photo, int photoWidth, int photoHeight, int width, int height) const;
    /// Remembers crop for the photo (the default crop or the centred
    /// rectangle forgets it) and writes
    /// the file when that changed anything; false when the write failed.
    bool remember(const std::string& photo, const FitCrop& crop);

private:
    struct Corner {
        int x = 0;
        int y = 0;
        int photoWidth = 0;
        int photoHeight = 0;
    };
    bool write() const;

    std::string path_;
    std::map<std::string, Corner> corners_;
};
