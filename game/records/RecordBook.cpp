#include "game/records/RecordBook.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Loop/Clock.h"
#include "Core/Files/FileLayout.h"
#include "Core/Files/FileSystem.h"
#include "Core/MaintLog.h"

#include <cctype>
#include <ctime>
#include <map>
#include <sstream>

namespace {

const char* const kHeader = "// Pixaroon records: one section per finished game.\n";
const char* const kSectionFormat = "Record %d";
const char* const kPictureKey = "Picture";
const char* const kModeKey = "Mode";
const char* const kDifficultyKey = "Difficulty";
const char* const kSecondsKey = "Seconds";
const char* const kMovesKey = "Moves";
const char* const kHintHalvesKey = "HintHalves";
const char* const kDateKey = "Date";
const int kMostDifficult = 2;

const char* const kSetAsideMessage = "%s - not a records file, set aside as %s; new records start empty";
const char* const kSetAsideFailedMessage = "%s - not a records file and cannot be set aside; it is ignored";

std::string strip(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// A count written in decimal digits only, at most nine of them.
bool readCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stoi(text);
    return true;
}

bool readRecord(std::map<std::string, std::string>& keys, GameRecord& record)
{
    for (const char* key : {kPictureKey, kModeKey, kDifficultyKey, kSecondsKey, kMovesKey,
                            kHintHalvesKey, kDateKey})
        if (!keys.count(key))
            return false;
    record.picture = keys[kPictureKey];
    record.mode = keys[kModeKey];
    record.date = keys[kDateKey];
    return !record.picture.empty() &&
           (record.mode == RecordBook::kPlaceMode || record.mode == RecordBook::kSwapMode) &&
           readCount(keys[kDifficultyKey], record.difficulty) &&
           record.difficulty <= kMostDifficult && readCount(keys[kSecondsKey], record.seconds) &&
           readCount(keys[kMovesKey], record.moves) &&
           readCount(keys[kHintHalvesKey], record.hintHalves);
}

} // namespace

const char* const RecordBook::kFileName = "records.ini";
const char* const RecordBook::kSetAsideSuffix = ".bad";
const char* const RecordBook::kPlaceMode = "place";
const char* const RecordBook::kSwapMode = "swap";

RecordBook::RecordBook(const std::string& path) : path_(path) {}

std::string RecordBook::defaultPath()
{
    const std::string options = FileLayout::current().optionsFile();
    const std::size_t slash = options.find_last_of('/');
    return slash == std::string::npos ? kFileName : options.substr(0, slash + 1) + kFileName;
}

void RecordBook::load()
{
    records_.clear();
    std::string text;
    if (!zel::fileStatus(path_).exists || !zel::readWholeFile(path_, text))
        return;
    std::vector<GameRecord> read;
    if (parse(text, read)) {
        records_ = read;
        return;
    }
    const std::string setAside = path_ + kSetAsideSuffix;
    if (zel::renameFile(path_, setAside))
        maintLog(Warning, kSetAsideMessage, path_.c_str(), setAside.c_str());
    else
        maintLog(Error, kSetAsideFailedMessage, path_.c_str());
}

bool RecordBook::add(const GameRecord& record)
{
    records_.push_back(record);
    FileLayout::current().makeFolderFor(path_);
    return zel::writeFileAtomically(path_, format(records_));
}

RecordBook::Best RecordBook::best(const std::string& picture, const std::string& mode) const
{
    Best best;
    for (const GameRecord& record : records_) {
        if (record.picture != picture || record.mode != mode)
            continue;
        if (!best.solved) {
            best = Best{true, record.seconds, record.moves};
            continue;
        }
        if (record.seconds < best.seconds)
            best.seconds = record.seconds;
        if (record.moves < best.moves)
            best.moves = record.moves;
    }
    return best;
}

bool RecordBook::parse(const std::string& text, std::vector<GameRecord>& records)
{
    records.clear();
    std::istringstream lines(text);
    std::string line;
    bool inSection = false;
    std::map<std::string, std::string> keys;
    const auto finishSection = [&]() {
        if (!inSection)
            return true;
        GameRecord record;
        if (!readRecord(keys, record))
            return false;
        records.push_back(record);
        keys.clear();
        return true;
    };
    while (std::getline(lines, line)) {
        line = strip(line);
        if (line.empty() || line.compare(0, 2, "//") == 0 || line[0] == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']' || !finishSection())
                return false;
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            return false;
        const std::string key = strip(line.substr(0, equals));
        if (key.empty() || keys.count(key))
            return false;
        keys[key] = strip(line.substr(equals + 1));
    }
    return finishSection();
}

std::string RecordBook::format(const std::vector<GameRecord>& records)
{
    std::ostringstream out;
    out << kHeader;
    int number = 0;
    for (const GameRecord& record : records) {
        char section[32];
        std::snprintf(section, sizeof section, kSectionFormat, ++number);
        out << "\n[" << section << "]\n"
            << kPictureKey << " = " << record.picture << "\n"
            << kModeKey << " = " << record.mode << "\n"
            << kDifficultyKey << " = " << record.difficulty << "\n"
            << kSecondsKey << " = " << record.seconds << "\n"
            << kMovesKey << " = " << record.moves << "\n"
            << kHintHalvesKey << " = " << record.hintHalves << "\n"
            << kDateKey << " = " << record.date << "\n";
    }
    return out.str();
}

std::string RecordBook::today()
{
    const std::time_t now = static_cast<std::time_t>(zel::calendarSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
