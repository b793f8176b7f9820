#include "game/library/PhotoFolders.h"

#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"
#include "UI/List.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace {

const char* const kSeparator = "\\";
const char* const kEveryName = "*";
const char* const kPhotoExtensions[] = {".jpg", ".jpeg", ".png", ".bmp"};
const char* const kNotAPhotoMessage = "%s - not a regular file, skipped";

unsigned char lowered(char c)
{
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Compares a and b in natural order: negative, zero or positive.
int naturalCompare(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros do not change a number's value.
            std::size_t startA = i, startB = j;
            while (startA + 1 < endA && a[startA] == '0')
                ++startA;
            while (startB + 1 < endB && b[startB] == '0')
                ++startB;
            const std::size_t lengthA = endA - startA, lengthB = endB - startB;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            const int digits = a.compare(startA, lengthA, b, startB, lengthB);
            if (digits != 0)
                return digits;
            i = endA;
            j = endB;
            continue;
        }
        const unsigned char ca = lowered(a[i]), cb = lowered(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    const std::size_t restA = a.size() - i, restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

bool endsWithIgnoringCase(const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size())
        return false;
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                      [](char e, char t) { return lowered(e) == lowered(t); });
}

std::string folderPath(const std::string& folderName)
{
    return playerPicturesFolder() + kSeparator + folderName;
}

/// Hidden entries (".thumbnails", "._IMG_1.jpg" left by other systems) are
/// not the player's photos.
bool isHidden(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

/// The entries with a photo's name that were left out and named in the log,
/// so that each is named once however often its folder is read.
std::set<std::string>& skippedEntries()
{
    static auto* entries = new std::set<std::string>;
    return *entries;
}

/// What one listing of a folder found, kept until the folder changes.
struct FolderListing {
    std::filesystem::file_time_type modified;
    std::filesystem::file_time_type listedAt;
    /// Photo files (a symbolic link to one counts), in natural order.
    std::vector<std::string> photos;
    /// Subfolders that are not hidden.
    std::vector<std::string> folders;
    /// Entries with a photo's name that are neither photo nor folder.
    std::vector<std::string> skipped;
};

/// Listings by absolute folder path; leaked on purpose, like the log.
std::map<std::string, FolderListing>& listings()
{
    static auto* kept = new std::map<std::string, FolderListing>;
    return *kept;
}

int listingCount = 0;

/// A folder's time stamps are coarse: a change in the moment of a listing
/// may leave the modification time as it was, so a listing made that close
/// to it is not trusted.
const std::chrono::seconds kTimeStampSlack{2};

/// The listing of folder, made again only when its modification time
/// changed since (or was too close to the last listing to tell); null when
/// the folder is gone.
const FolderListing* listingOf(const std::string& folder)
{
    const std::string resolved = zel::resolvePath(folder);
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(resolved, error);
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, error);
    auto& kept = listings();
    if (error) {
        kept.erase(path.string());
        return nullptr;
    }
    auto found = kept.find(path.string());
    if (found != kept.end() && found->second.modified == modified &&
        modified + kTimeStampSlack < found->second.listedAt)
        return &found->second;
    ++listingCount;
    FolderListing listing;
    listing.modified = modified;
    listing.listedAt = std::filesystem::file_time_type::clock::now();
    for (const std::string& name : zel::listFolder(folder, kEveryName)) {
        if (isHidden(name))
            continue;
        const std::string entry = folder + kSeparator + name;
        const bool photoName = isPhotoFileName(name);
        if (photoName && zel::isRegularFile(entry))
            listing.photos.push_back(name);
        else if (zel::fileStatus(entry).directory)
            listing.folders.push_back(name);
        else if (photoName)
            listing.skipped.push_back(entry);
    }
    std::sort(listing.photos.begin(), listing.photos.end(), naturalLess);
    std::sort(listing.folders.begin(), listing.folders.end(), naturalLess);
    return &(kept[path.string()] = std::move(listing));
}

/// The names of the photo files in folder, in natural order: regular files
/// only (a symbolic link to one counts), since a FIFO named like a photo
/// would hold up whoever opens it. When report is set, every other entry
/// with a photo's name is named in a Warning line, once per run.
std::vector<std::string> photoFilesOf(const std::string& folder, bool report)
{
    const FolderListing* listing = listingOf(folder);
    if (!listing)
        return {};
    if (report)
        for (const std::string& path : listing->skipped)
            if (skippedEntries().insert(path).second)
                maintLog(Warning, kNotAPhotoMessage, path.c_str());
    return listing->photos;
}

} // namespace

std::string playerPicturesFolder()
{
    return FileLayout::current().picturesFolder();
}

bool isPhotoFileName(const std::string& fileName)
{
    for (const char* extension : kPhotoExtensions)
        if (endsWithIgnoringCase(fileName, extension) && fileName.size() > std::char_traits<char>::length(extension))
            return true;
    return false;
}

bool naturalLess(const std::string& a, const std::string& b)
{
    const int natural = naturalCompare(a, b);
    return natural != 0 ? natural < 0 : a < b;
}

std::vector<std::string> findPhotoFolders()
{
    std::vector<std::string> folders;
    const std::string root = playerPicturesFolder();
    const FolderListing* listing = listingOf(root);
    if (!listing)
        return folders;
    for (const std::string& name : listing->folders)
        if (!photoFilesOf(root + kSeparator + name, false).empty())
            folders.push_back(name);
    return folders;
}

int photoFolderListings()
{
    return listingCount;
}

void addPhotoFolders(List& packageList)
{
    for (const std::string& folder : findPhotoFolders()) {
        const bool listed = std::any_of(packageList.items.begin(), packageList.items.end(), [&](const List::Item& item) {
            return item.data == kPhotoFolderItemData && item.text == folder;
        });
        if (!listed)
            packageList.addItem(kPhotoFolderItemData, folder);
    }
}

std::vector<std::string> loadPhotoFolder(const std::string& folderName)
{
    return loadPhotosIn(folderPath(folderName));
}

std::vector<std::string> loadPhotosIn(const std::string& folder)
{
    std::vector<std::string> files = photoFilesOf(folder, true);
    for (std::string& name : files)
        name = folder + kSeparator + name;
    return files;
}
