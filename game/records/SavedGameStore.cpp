/*
 * Keeps saved games as files whose paths are computed from picture and mode, so save, load and
 * drop need no index. A hash cannot be turned back into a name, so load and sweep compare the
 * decoded picture and mode with what the path stands for. Both go through read, and a file that
 * fails a check is deleted by dropFile, so even these reading calls can change the folder.
 */
#include "game/records/SavedGameStore.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char* const kPlaceSuffix = "-place";
const char* const kSwapSuffix = "-swap";
const char* const kJigsawSuffix = "-jigsaw";
const char* const kDroppedMessage = "%s - saved game dropped: %s";
const char* const kPictureChanged = "its picture changed";
const char* const kPictureVanished = "its picture is gone";
const char* const kFolderFailedMessage = "%s - the folder cannot be made: %s";
const char* const kDeleteFailedMessage = "%s - the saved game cannot be deleted: %s";
const char* const kWrongFile = "it belongs to another picture or mode";

// XORs in each byte, then multiplies, wrapping modulo 2 to the 64th. The result names files on
// disk: with another constant, load would miss the existing saves and sweep would delete them as
// misplaced.
std::uint64_t nameHash(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

} // namespace

const char* const SavedGameStore::kFolderName = "saves";
const char* const SavedGameStore::kExtension = ".save";

SavedGameStore::SavedGameStore(const std::string& folder) : folder_(folder) {}

std::string SavedGameStore::defaultFolder()
{
    return FileLayout::current().stateFile(kFolderName);
}

SavedGame::Mode SavedGameStore::gridMode(bool placeMode)
{
    return placeMode ? SavedGame::Mode::Place : SavedGame::Mode::Swap;
}

std::string SavedGameStore::pathFor(const std::string& picture, SavedGame::Mode mode) const
{
    // Sixteen hex digits and the closing null. Zero padding keeps the length fixed: a hash of 255
    // gives 00000000000000ff.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(nameHash(picture)));
    const char* const suffix = mode == SavedGame::Mode::Jigsaw  ? kJigsawSuffix
                               : mode == SavedGame::Mode::Place ? kPlaceSuffix
                                                                : kSwapSuffix;
    return FileLayout::inFolder(folder_, std::string(hash) + suffix + kExtension);
}

bool SavedGameStore::save(const SavedGame& game, std::string* reason) const
{
    const std::string path = pathFor(game.picture, game.mode());
    int error = 0;
    if (!FileLayout::current().makeFolderFor(path, &error)) {
        maintLog(Error, kFolderFailedMessage, folder_.c_str(), std::strerror(error));
        if (reason)
            *reason = zel::writeFailureInWords(error);
        return false;
    }
    return zel::writeFileAtomically(path, game.encode(), reason);
}

bool SavedGameStore::read(const std::string& path, SavedGame& game) const
{
    std::string bytes;
    // A file that cannot be read stays on disk; only bytes that decode refuses cost the file.
    if (!zel::readWholeFile(path, bytes))
        return false;
    std::string why;
    if (SavedGame::decode(bytes, game, why))
        return true;
    dropFile(path, why);
    return false;
}

// On false, game may already hold decoded fields, as read fills it before the later checks.
bool SavedGameStore::load(const std::string& picture, SavedGame::Mode mode, std::uint64_t fingerprint,
                          SavedGame& game) const
{
    const std::string path = pathFor(picture, mode);
    if (!zel::fileStatus(path).exists || !read(path, game))
        return false;
    if (game.picture != picture || game.mode() != mode) {
        dropFile(path, kWrongFile);
        return false;
    }
    // A picture replaced under the same name keeps the same path, so only the fingerprint reveals
    // the change.
    if (game.fingerprint != fingerprint) {
        dropFile(path, kPictureChanged);
        return false;
    }
    return true;
}

bool SavedGameStore::drop(const std::string& picture, SavedGame::Mode mode) const
{
    const std::string path = pathFor(picture, mode);
    // A file that was already absent counts as success, since the caller only wants it gone.
    if (std::remove(zel::resolvePath(path).c_str()) == 0 || errno == ENOENT)
        return true;
    maintLog(Error, kDeleteFailedMessage, path.c_str(), std::strerror(errno));
    return false;
}

std::vector<SavedGame> SavedGameStore::sweep(const std::function<bool(const std::string&)>& pictureExists) const
{
    std::vector<SavedGame> games;
    for (const std::string& name : zel::listFolder(folder_, std::string("*") + kExtension)) {
        const std::string path = FileLayout::inFolder(folder_, name);
        SavedGame game;
        if (!read(path, game))
            continue;
        // A copy under another file name fails here, so a picture and mode appear at most once in
        // the result.
        if (pathFor(game.picture, game.mode()) != path) {
            dropFile(path, kWrongFile);
            continue;
        }
        // An empty function skips this check and keeps the game.
        if (pictureExists && !pictureExists(game.picture)) {
            dropFile(path, kPictureVanished);
            continue;
        }
        games.push_back(game);
    }
    return games;
}

void SavedGameStore::dropFile(const std::string& path, const std::string& why) const
{
    maintLog(Warning, kDroppedMessage, path.c_str(), why.c_str());
    if (std::remove(zel::resolvePath(path).c_str()) != 0 && errno != ENOENT)
        maintLog(Error, kDeleteFailedMessage, path.c_str(), std::strerror(errno));
}
