#pragma once

#include "game/records/SavedGame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The saved games on disk: one file per picture and mode (place, swap,
/// jigsaw) in one folder, named after a hash of the picture's name (so no
/// name can reach outside the folder) and the mode. Files are written atomically and read with
/// SavedGame::decode; a file that does not decode, or whose picture changed
/// or vanished, is deleted with a Warning line naming why.
class SavedGameStore {
public:
    static const char* const kFolderName;
    static const char* const kExtension;

    /// The store in folder; "." or a relative folder is the working folder's.
    explicit SavedGameStore(const std::string& folder);
    /// The "saves" folder among the game's running state (the working folder
    /// when portable).
    static std::string defaultFolder();

    std::string pathFor(const std::string& picture, SavedGame::Mode mode) const;
    std::string pathFor(const std::string& picture, bool placeMode) const
    {
        return pathFor(picture, gridMode(placeMode));
    }
    /// Keeps game, replacing the earlier one of its picture and mode; false
    /// when it cannot be written, the cause in words then in reason (if given).
    bool save(const SavedGame& game, std::string* reason = nullptr) const;
    /// True when there is a sound saved game of picture in the mode for the
    /// image with fingerprint; an unsound one is dropped.
    bool load(const std::string& picture, SavedGame::Mode mode, std::uint64_t fingerprint,
              SavedGame& game) const;
    bool load(const std::string& picture, bool placeMode, std::uint64_t fingerprint, SavedGame& game) const
    {
        return load(picture, gridMode(placeMode), fingerprint, game);
    }
    /// Deletes the saved game of picture in the mode, if any; false, with an
    /// Error line giving the reason, when it is there and cannot be deleted.
    bool drop(const std::string& picture, SavedGame::Mode mode) const;
    bool drop(const std::string& picture, bool placeMode) const { return drop(picture, gridMode(placeMode)); }
    /// Reads every saved game of the folder; drops those that do not decode
    /// and those whose picture pictureExists denies. The rest, in file name
    /// order.
    std::vector<SavedGame> sweep(const std::function<bool(const std::string&)>& pictureExists) const;

private:
    /// Place mode or swap mode, for the operations that name a grid game's
    /// mode by a flag.
    static SavedGame::Mode gridMode(bool placeMode);
    bool read(const std::string& path, SavedGame& game) const;
    void dropFile(const std::string& path, const std::string& why) const;

    std::string folder_;
};
