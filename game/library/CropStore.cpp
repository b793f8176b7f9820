/*
 * Remembers which part of each photo the player kept, in a map keyed by photo name that is filled
 * once from a text file. find() answers from the map alone, while remember() changes the map and
 * then has write() put the whole of it back, so a line skipped on reading is gone after the next
 * write. Only the corner and the photo's size are stored; find() works out the rectangle again for
 * the aspect it is asked for.
 */
#include "game/library/CropStore.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <cstdlib>
#include <sstream>

const char* const CropStore::kFileName = "crops.txt";

namespace {

const char kSeparator = '\t';
const char* const kBadLineMessage = "%s, line %d: not a photo's crop; skipped";

/// The whole decimal number text, 0 or more and below INT_MAX; false for
/// anything else.
bool readCount(const std::string& text, int& value)
{
    // Nine digits give at most 999999999, so atoi cannot overflow a 32-bit int. Signs and spaces
    // fail the digit test below.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    value = std::atoi(text.c_str());
    return true;
}

} // namespace

CropStore::CropStore(const std::string& path) : path_(path)
{
    if (!zel::fileStatus(path_).exists)
        return;
    std::string bytes;
    if (!zel::readWholeFile(path_, bytes))
        return;
    std::istringstream lines(bytes);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A file with Windows line ends leaves a carriage return here, which would otherwise
        // become part of the photo's name and defeat the lookup in find().
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::string fields[5];
        std::size_t start = 0;
        bool parsed = true;
        // Cuts at the first four tabs only and leaves the rest as the name, so a name may itself
        // hold a tab.
        for (int field = 0; field < 4 && parsed; ++field) {
            const std::size_t end = line.find(kSeparator, start);
            parsed = end != std::string::npos;
            if (parsed) {
                fields[field] = line.substr(start, end - start);
                start = end + 1;
            }
        }
        Corner corner;
        if (parsed) {
            fields[4] = line.substr(start);
            parsed = readCount(fields[0], corner.x) && readCount(fields[1], corner.y) &&
                     readCount(fields[2], corner.photoWidth) && readCount(fields[3], corner.photoHeight) &&
                     corner.photoWidth > 0 && corner.photoHeight > 0 && !fields[4].empty();
        }
        if (!parsed) {
            maintLog(Warning, kBadLineMessage, path_.c_str(), number);
            continue;
        }
        // When a photo has several lines, the last one counts.
        corners_[fields[4]] = corner;
    }
}

std::string CropStore::defaultPath()
{
    return FileLayout::current().stateFile(kFileName);
}

FitCrop CropStore::find(const std::string& photo, int photoWidth, int photoHeight, int width, int height) const
{
    const auto found = corners_.find(photo);
    if (found == corners_.end() || found->second.photoWidth != photoWidth ||
        found->second.photoHeight != photoHeight)
        return FitCrop();
    return cropAt(photoWidth, photoHeight, width, height, found->second.x, found->second.y);
}

bool CropStore::remember(const std::string& photo, const FitCrop& crop)
{
    // A name that would break its line is never kept.
    if (photo.empty() || photo.find_first_of("\r\n") != std::string::npos)
        return false;
    const auto found = corners_.find(photo);
    // The centred rectangle itself is the centre: kept as a line, it would
    // cut the photo by another path than the default fitting does.
    const bool centre =
        crop.centred() || crop == centredCrop(crop.photoWidth, crop.photoHeight, crop.w, crop.h);
    if (centre) {
        // Nothing was stored for this photo, so there is nothing to forget and the file stays
        // untouched.
        if (found == corners_.end())
            return true;
        corners_.erase(found);
    } else {
        const Corner corner = {crop.x, crop.y, crop.photoWidth, crop.photoHeight};
        if (found != corners_.end() && found->second.x == corner.x && found->second.y == corner.y &&
            found->second.photoWidth == corner.photoWidth && found->second.photoHeight == corner.photoHeight)
            return true;
        corners_[photo] = corner;
    }
    // The map has already changed here, so find() gives the new part in this run even when the
    // write fails.
    return write();
}

bool CropStore::write() const
{
    std::string bytes;
    for (const auto& [photo, corner] : corners_)
        bytes += std::to_string(corner.x) + kSeparator + std::to_string(corner.y) + kSeparator +
                 std::to_string(corner.photoWidth) + kSeparator + std::to_string(corner.photoHeight) + kSeparator +
                 photo + "\n";
    FileLayout::current().makeFolderFor(path_);
    return zel::writeFileAtomically(path_, bytes);
}
